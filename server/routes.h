#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Database;
class Router;

void addSigninRoutes(Router &router, Database &database);
void addAttendanceRoutes(Router &router, Database &database);
void addCalendarRoutes(Router &router, Database &database);
// today: the date the summary counts up to.
void addStatusRoute(Router &router, Database &database, std::function<QDate()> today);
void addLeaveRoutes(Router &router, Database &database);
void addIpRoute(Router &router);
// A small stand-in for the task board web application at /tasks.
void addTaskBoardRoute(Router &router);
// The stand-in for the AI verdict service; an empty key refuses every request.
void addAiRoute(Router &router, const QString &apiKey);
