#pragma once

#include <QString>

class Database;
class Router;

void addSigninRoutes(Router &router, Database &database);
void addAttendanceRoutes(Router &router, Database &database);
void addCalendarRoutes(Router &router, Database &database);
void addStatusRoute(Router &router, Database &database);
void addLeaveRoutes(Router &router, Database &database);
void addIpRoute(Router &router);
// The stand-in for the AI verdict service; an empty key refuses every request.
void addAiRoute(Router &router, const QString &apiKey);
