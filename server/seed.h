#pragma once

#include <QDate>
#include <QStringList>

class Database;

// Two demo employees with a believable last and current month around today. Does nothing when
// they already exist. Returns the demo accounts as lines to print, or nothing on failure.
std::optional<QStringList> seedDemo(Database &database, QDate today);
