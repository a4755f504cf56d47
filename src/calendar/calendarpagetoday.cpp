// The calendar page's entries: the server's log list, the same-day cache, the older per-day
// tap list, the button state that follows them, the taps the server does not list yet, and the
// check-out forgotten on an earlier day.
#include "account/appservices.h"
#include "calendar/calendarkeys.h"
#include "calendar/calendarpagestate.h"
#include "calendar/todaycache.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"
#include "core/settingsstore.h"
#include "workday/knowntaps.h"

#include <QJsonArray>
#include <QJsonObject>

using Diagnostics::print;

QList<LogEntry> CalendarPageState::todaysEntries() const
{
    // m_today is the page's date, which can lag behind the clock until the next tick.
    return entriesOn(m_today);
}

QList<LogEntry> CalendarPageState::entriesOn(QDate day) const
{
    return m_workday->knownTaps().entriesOn(day);
}

void CalendarPageState::entriesUpdated()
{
    // Until the server list has been read, the earlier-day copy stands in, so a check-in left open
    // on that day still shows. After the read, only the server's days are passed.
    QList<LogEntry> entries = m_serverListRead ? QList<LogEntry>() : m_earlierDayCopy;
    for (const QList<LogEntry> &day : std::as_const(m_attendanceLogs))
        entries += day;
    // Its changed() signal redraws the page.
    m_workday->knownTaps().setServerEntries(m_account.employeeId, std::move(entries));
}

void CalendarPageState::knownTapsChanged()
{
    emit entriesChanged();
    // The forgotten check-out is worked out again from the merged taps on every change.
    updateForgottenCheckOut();
}

void CalendarPageState::refreshKnownTaps()
{
    // The local table is read in the background, and a failure is reported under this message.
    m_services.background.start(QStringLiteral("Error reading the local taps"),
                                m_workday->knownTaps().reloadLocal(m_account.employeeId));
}

void CalendarPageState::keepEarlierDayCopy()
{
    // Offline, the copy is what the server last said of that day: whether it ended checked in.
    const auto copy = TodayCache::readAnyDay(m_services.settings, m_account.employeeId);
    // A copy is kept only if its day is strictly before m_today. For example, yesterday's copy
    // keeps its entries, while today's copy gives an empty list because applyTodayCache applies it
    // instead.
    m_earlierDayCopy = copy && copy->day < m_today ? copy->entries : QList<LogEntry>();
}

void CalendarPageState::updateForgottenCheckOut()
{
    std::optional<ForgottenCheckOut> found = ForgottenCheckOut::find(m_workday->knownTaps().all());
    const auto dismissed =
        m_services.settings.readString(SettingsKeys::forgottenCheckOutDismissed(m_account.employeeId));
    // A dismissal is stored as the check-in's timestamp text, so dismissing one forgotten
    // check-out does not hide a later one.
    if (found && dismissed == DateTimeFormat::toTimestampText(found->checkIn))
        found.reset();
    // An unchanged result emits nothing, which avoids a redraw.
    if (found == m_forgottenCheckOut)
        return;
    m_forgottenCheckOut = found;
    emit forgottenCheckOutChanged();
}

void CalendarPageState::dismissForgottenCheckOut()
{
    if (!m_forgottenCheckOut)
        return;
    // The dismissal is written before the reset because it reads the check-in time from the
    // member.
    m_services.settings.writeString(SettingsKeys::forgottenCheckOutDismissed(m_account.employeeId),
                                    DateTimeFormat::toTimestampText(m_forgottenCheckOut->checkIn));
    m_forgottenCheckOut.reset();
    emit forgottenCheckOutChanged();
}

bool CalendarPageState::applyTodayCache(QDate today)
{
    const auto cached = TodayCache::read(m_services.settings, m_account.employeeId, today);
    // No cache for this employee and day returns false. fetchAttendanceData uses this result to
    // decide whether to restore today's entries after it clears the maps.
    if (!cached)
        return false;
    m_attendanceLogs.insert(today, cached->entries);
    m_attendanceData.insert(today, cached->record);
    entriesUpdated();
    return true;
}

bool CalendarPageState::isStaleLogsReply(int generation)
{
    // A list asked for before a later local change was already applied must not hide it.
    if (generation < m_appliedLogsGeneration)
        return true;
    m_appliedLogsGeneration = generation;
    return false;
}

void CalendarPageState::processLogsForDate(QList<LogEntry> entries, QDate day)
{
    // Entries are sorted before the day record is built, so the record is derived from the ordered
    // list.
    sortAsRecorded(entries);
    m_attendanceData.insert(day, DayRecord::fromEntries(entries));
    m_attendanceLogs.insert(day, std::move(entries));
}

void CalendarPageState::saveTodayAttendanceDataToPrefs(QDate day)
{
    const auto logs = m_attendanceLogs.constFind(day);
    const auto record = m_attendanceData.constFind(day);
    // A day missing from either map is passed as a null pointer rather than as an empty value.
    TodayCache::write(m_services.settings, m_account.employeeId, day,
                      logs != m_attendanceLogs.cend() ? &*logs : nullptr,
                      record != m_attendanceData.cend() ? &*record : nullptr);
}

void CalendarPageState::reconcileTapStateWithToday()
{
    QList<LogEntry> today = m_attendanceLogs.value(m_today);
    // A day with no entries, including a day missing from the map, leaves the local tap state as
    // it is.
    if (today.isEmpty())
        return;
    sortAsRecorded(today);
    // After sorting, the last entry is the latest tap. Its time and type tell the local state how
    // the day stands on the server, and the buttons then follow.
    AttendanceLocalState::reconcileFromServer(m_services.settings, m_account.employeeId,
                                              today.last().timestamp, today.last().type);
    loadButtonState();
}

QCoro::Task<> CalendarPageState::fetchAttendanceData()
{
    const QString prefix = QStringLiteral("Error fetching attendance data: ");
    // Loading is set to true even on the early return, which sets it back to false.
    setLoading(true);
    if (m_account.employeeId.isEmpty()) {
        setLoading(false);
        co_return;
    }
    // The cache key follows the clock's date, not m_today.
    const QDate today = Clock::currentDateTime().date();
    const bool cacheUsed = applyTodayCache(today);
    // The generation is taken before the await and checked after it, so a local change made during
    // the wait wins.
    const int generation = m_logsGeneration;
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonArray> logs = co_await guarded(this, m_api.getLogs(employeeId));
    if (logs.isException())
        print(prefix + logs.error());
    if (logs.accepted() && !isStaleLogsReply(generation)) {
        // Today's cached values are saved before the maps are cleared. They are restored only if
        // the cache was used, and the server's own group for today then replaces them.
        const QList<LogEntry> cachedEntries = m_attendanceLogs.value(today);
        const std::optional<DayRecord> cachedRecord =
            m_attendanceData.contains(today) ? std::optional(m_attendanceData.value(today)) : std::nullopt;
        m_attendanceLogs.clear();
        m_attendanceData.clear();
        if (cacheUsed) {
            m_attendanceLogs.insert(today, cachedEntries);
            if (cachedRecord)
                m_attendanceData.insert(today, *cachedRecord);
        }
        for (const auto &[day, entries] : groupByDay(*logs.value, prefix)) {
            processLogsForDate(entries, day);
            if (day == today)
                saveTodayAttendanceDataToPrefs(today);
        }
        m_serverListRead = true;
        entriesUpdated();
        reconcileTapStateWithToday();
    }
    // The days' verdicts come from this list.
    setLoadFailed(logsSource, !logs.accepted());
    setLoading(false);
}

QCoro::Task<> CalendarPageState::fetchTbleAttendanceData()
{
    const QString prefix = QStringLiteral("Error fetching tble attendance data: ");
    setLoading(true);
    if (m_account.employeeId.isEmpty()) {
        setLoading(false);
        co_return;
    }
    const int generation = m_logsGeneration;
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonArray> logs = co_await guarded(this, m_api.getLogs(employeeId));
    if (logs.isException())
        print(prefix + logs.error());
    if (logs.accepted() && !isStaleLogsReply(generation)) {
        // m_tableAttendanceData is rebuilt from this reply, and m_attendanceLogs is replaced by
        // the same grouping.
        m_tableAttendanceData.clear();
        m_attendanceLogs.clear();
        for (auto [day, entries] : groupByDay(*logs.value, prefix)) {
            sortAsRecorded(entries);
            m_tableAttendanceData.insert(day, DayRecord::fromEntries(entries));
            m_attendanceLogs.insert(day, entries);
        }
        m_serverListRead = true;
        entriesUpdated();
    }
    setLoading(false);
}

QCoro::Task<> CalendarPageState::loadLocalAttendanceData()
{
    const QDate today = Clock::currentDateTime().date();
    // The older list is stored per date. A missing key gives an empty list, and nothing is loaded.
    const QStringList items =
        m_services.settings.readStringList(SettingsKeys::legacyAttendance(today)).value_or(QStringList());
    if (items.isEmpty())
        co_return;
    QList<LogEntry> entries;
    for (const QString &item : items) {
        // Each item has the form "type|timestamp". For example, "time_out|…" gives the type
        // time_out. An item without a bar fails to parse.
        const qsizetype bar = item.indexOf(u'|');
        const auto moment =
            bar < 0 ? std::nullopt : DateTimeFormat::parseTimestamp(QStringView(item).mid(bar + 1));
        // One unreadable item stops the whole load, and nothing from the list is applied.
        if (!moment) {
            print(u"Error loading local attendance data: " + item);
            co_return;
        }
        LogEntry entry;
        entry.type = item.left(bar);
        entry.timestamp = *moment;
        entries.append(entry);
    }
    sortAsRecorded(entries);
    // The record takes the first check-in and the last check-out, and its status is always
    // "Present". For example, taps in at 08:00, out at 12:00, in at 13:00 and out at 17:00 give
    // timeIn 08:00:00 and timeOut 17:00:00.
    const auto firstIn =
        std::find_if(entries.cbegin(), entries.cend(), [](const LogEntry &e) { return e.isCheckIn(); });
    const auto lastOut =
        std::find_if(entries.crbegin(), entries.crend(), [](const LogEntry &e) { return e.isCheckOut(); });
    DayRecord record;
    record.status = QStringLiteral("Present");
    if (firstIn != entries.cend())
        record.timeIn = DateTimeFormat::format(firstIn->timestamp, u"HH:mm:ss");
    if (lastOut != entries.crend())
        record.timeOut = DateTimeFormat::format(lastOut->timestamp, u"HH:mm:ss");
    // This replaces today's entries in both maps.
    m_attendanceLogs.insert(today, entries);
    m_attendanceData.insert(today, record);
    entriesUpdated();
}
