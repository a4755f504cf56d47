#pragma once

#include "httpmessage.h"

class Database;

// POST /__control/calendar: replaces parts of one employee's calendar data (the day lists, the
// leave balance, the attendance summary). Either every part is taken or, with a 400, none.
HttpReply setCalendarData(Database &database, const HttpRequest &request);
