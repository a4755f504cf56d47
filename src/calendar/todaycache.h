#pragma once

#include "workday/logentry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class SettingsStore;

// The same-day copy of today's entries and day record in the settings store, so today shows at
// once after a restart and while offline.
namespace TodayCache {

struct Contents
{
    QDate day;
    QList<LogEntry> entries;
    DayRecord record;
};

// The cached entries and record when the cache belongs to the given day; nothing otherwise.
// What does not decode is skipped, each with one diagnostic line.
std::optional<Contents> read(const SettingsStore &settings, const QString &employeeId, QDate today);
// The same for whichever day the cache belongs to.
std::optional<Contents> readAnyDay(const SettingsStore &settings, const QString &employeeId);

// The day's text, then the entries and the record when given, members in the stored order.
void write(SettingsStore &settings, const QString &employeeId, QDate day, const QList<LogEntry> *entries,
           const DayRecord *record);

// The stored texts, exposed for their exact form.
QString dayText(QDate day);
QString entriesText(const QList<LogEntry> &entries);
QString recordText(const DayRecord &record);

} // namespace TodayCache
