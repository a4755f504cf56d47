// The calendar page's entries: the server's log list, the same-day cache, the older per-day
// tap list, and the button state that follows them.
#include "calendar/calendarkeys.h"
#include "calendar/calendarpagestate.h"
#include "calendar/todaycache.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/settingsstore.h"
#include "signin/appservices.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

using Diagnostics::print;

QList<LogEntry> CalendarPageState::todaysEntries() const
{
    QList<LogEntry> entries = m_attendanceLogs.value(m_today);
    sortAsRecorded(entries);
    return entries;
}

bool CalendarPageState::applyTodayCache(QDate today)
{
    const auto cached = TodayCache::read(m_services.settings, m_employeeId, today);
    if (!cached)
        return false;
    m_attendanceLogs.insert(today, cached->entries);
    m_attendanceData.insert(today, cached->record);
    emit entriesChanged();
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
    sortAsRecorded(entries);
    m_attendanceData.insert(day, DayRecord::fromEntries(entries));
    m_attendanceLogs.insert(day, std::move(entries));
}

void CalendarPageState::saveTodayAttendanceDataToPrefs(QDate day)
{
    const auto logs = m_attendanceLogs.constFind(day);
    const auto record = m_attendanceData.constFind(day);
    TodayCache::write(m_services.settings, m_employeeId, day,
                      logs != m_attendanceLogs.cend() ? &*logs : nullptr,
                      record != m_attendanceData.cend() ? &*record : nullptr);
}

void CalendarPageState::reconcileTapStateWithToday()
{
    QList<LogEntry> today = m_attendanceLogs.value(m_today);
    if (today.isEmpty())
        return;
    sortAsRecorded(today);
    AttendanceLocalState::reconcileFromServer(m_services.settings, m_employeeId, today.last().timestamp,
                                              today.last().type);
    loadButtonState();
}

QCoro::Task<> CalendarPageState::fetchAttendanceData()
{
    const QString prefix = QStringLiteral("Error fetching attendance data: ");
    QPointer<CalendarPageState> self(this);
    setLoading(true);
    if (m_employeeId.isEmpty()) {
        setLoading(false);
        co_return;
    }
    const QDate today = Clock::currentDateTime().date();
    const bool cacheUsed = applyTodayCache(today);
    const int generation = m_logsGeneration;
    const QString employeeId = m_employeeId;
    const ApiResult<QJsonArray> logs = co_await m_api.getLogs(employeeId);
    if (!self)
        co_return;
    if (logs.isException())
        print(prefix + logs.error());
    if (logs.accepted() && !isStaleLogsReply(generation)) {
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
        emit entriesChanged();
        reconcileTapStateWithToday();
    }
    // The days' verdicts come from this list.
    setLoadFailed(logsSource, !logs.accepted());
    setLoading(false);
}

QCoro::Task<> CalendarPageState::fetchTbleAttendanceData()
{
    const QString prefix = QStringLiteral("Error fetching tble attendance data: ");
    QPointer<CalendarPageState> self(this);
    setLoading(true);
    if (m_employeeId.isEmpty()) {
        setLoading(false);
        co_return;
    }
    const int generation = m_logsGeneration;
    const QString employeeId = m_employeeId;
    const ApiResult<QJsonArray> logs = co_await m_api.getLogs(employeeId);
    if (!self)
        co_return;
    if (logs.isException())
        print(prefix + logs.error());
    if (logs.accepted() && !isStaleLogsReply(generation)) {
        m_tableAttendanceData.clear();
        m_attendanceLogs.clear();
        for (auto [day, entries] : groupByDay(*logs.value, prefix)) {
            sortAsRecorded(entries);
            m_tableAttendanceData.insert(day, DayRecord::fromEntries(entries));
            m_attendanceLogs.insert(day, entries);
        }
        emit entriesChanged();
    }
    setLoading(false);
}

QCoro::Task<> CalendarPageState::loadLocalAttendanceData()
{
    const QDate today = Clock::currentDateTime().date();
    const QStringList items =
        m_services.settings.readStringList(SettingsKeys::legacyAttendance(today)).value_or(QStringList());
    if (items.isEmpty())
        co_return;
    QList<LogEntry> entries;
    for (const QString &item : items) {
        const qsizetype bar = item.indexOf(u'|');
        const auto moment =
            bar < 0 ? std::nullopt : DateTimeFormat::parseTimestamp(QStringView(item).mid(bar + 1));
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
    const auto firstIn =
        std::find_if(entries.cbegin(), entries.cend(), [](const LogEntry &e) { return e.isCheckIn(); });
    const auto lastOut = std::find_if(entries.crbegin(), entries.crend(),
                                      [](const LogEntry &e) { return e.type == QLatin1String("time_out"); });
    DayRecord record;
    record.status = QStringLiteral("Present");
    if (firstIn != entries.cend())
        record.timeIn = DateTimeFormat::format(firstIn->timestamp, u"HH:mm:ss");
    if (lastOut != entries.crend())
        record.timeOut = DateTimeFormat::format(lastOut->timestamp, u"HH:mm:ss");
    m_attendanceLogs.insert(today, entries);
    m_attendanceData.insert(today, record);
    emit entriesChanged();
}
