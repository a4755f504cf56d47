/*
 * Holds today's attendance for the calendar page and passes check-in and check-out to the window's
 * Workday, whose signals it relays. Server log lists, the same-day cache, the older per-day tap
 * list and the earlier day's copy all end in entriesUpdated. That hands them to KnownTaps, whose
 * changed() in turn drives entriesChanged and the forgotten check-out search. Each local change
 * bumps a generation counter, so fetchLogs can drop a reply older than one already applied. The
 * days' and the table's panels read the same log list, and both rebuild m_attendanceLogs.
 */
#include "calendar/todayattendance.h"

#include "account/appservices.h"
#include "attendance/networkawareattendancemanager.h"
#include "calendar/calendarkeys.h"
#include "calendar/todaycache.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"
#include "core/settingsstore.h"
#include "workday/knowntaps.h"

#include <QJsonObject>
#include <algorithm>

using Diagnostics::print;

namespace {
// The tap type of a check-out; after storing one, tapStored skips the reload.
const QString timeOut = QStringLiteral("time_out");
} // namespace

TodayAttendance::TodayAttendance(AppServices &services, Workday &workday, const Account &account, QDate today,
                                 QObject *parent)
    : QObject(parent), m_services(services), m_api(services.attendanceApi), m_workday(&workday),
      m_account(account), m_today(today)
{
    workday.attach(this);
    connect(&workday.knownTaps(), &KnownTaps::changed, this, &TodayAttendance::knownTapsChanged);
    connect(&workday, &Workday::changed, this, &TodayAttendance::buttonsChanged);
    connect(&workday, &Workday::messageRequested, this, &TodayAttendance::messageRequested);
    connect(&workday, &Workday::lockRequested, this, &TodayAttendance::lockScreenRequested);
    // Each too-early check-out draws fresh texts for the dialog.
    connect(&workday, &Workday::checkOutTooEarly, this, [this](int remainingSeconds) {
        emit timeOutDialogRequested(TimeOutDialogTexts::draw(), remainingSeconds);
    });
}

TodayAttendance::~TodayAttendance()
{
    // m_workday is a QPointer, so it is null when the window's Workday went first, and detaching
    // is skipped then.
    if (m_workday)
        m_workday->detach(this);
}

AttendanceButtons TodayAttendance::buttons() const
{
    return AttendanceButtons::forState(m_workday->buttonState(), m_workday->running(),
                                       m_workday->isLockPending());
}

void TodayAttendance::readLocalDay()
{
    loadButtonState();
    // The earlier day's copy must be read before the cache is applied, because applyTodayCache
    // calls entriesUpdated, which merges that copy.
    keepEarlierDayCopy();
    applyTodayCache(m_today);
}

void TodayAttendance::startLoading()
{
    loadButtonState();
    keepEarlierDayCopy();
    // The earlier day's copy reaches KnownTaps here, before the local taps are read again.
    entriesUpdated();
    refreshKnownTaps();
}

void TodayAttendance::loadNewDay()
{
    loadButtonState();
    // The day just ended is an earlier day now: how it ended counts for the missed check-out.
    if (!m_serverListRead)
        keepEarlierDayCopy();
    entriesUpdated();
    refreshKnownTaps();
    // The fetch runs in the background, and a failure is reported with this text.
    m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
}

void TodayAttendance::setLoading(bool loading)
{
    // Only the first load hides the page behind the progress indicator: a reload after a tap
    // or a sync keeps what is shown until the new entries arrive.
    if (loading && m_hasLoaded)
        return;
    // m_hasLoaded turns true at the first setLoading(false) and stays true, so after true and
    // false every later true returns early.
    m_hasLoaded = m_hasLoaded || !loading;
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit loadingChanged();
}

QList<LogEntry> TodayAttendance::entriesOn(QDate day) const
{
    return m_workday->knownTaps().entriesOn(day);
}

void TodayAttendance::entriesUpdated()
{
    // Until a server list has been read, the earlier day's copy is sent along with each day's
    // entries, so a check-in left open on that day still counts. After that, only the server's
    // days are sent.
    QList<LogEntry> entries = m_serverListRead ? QList<LogEntry>() : m_earlierDayCopy;
    for (const QList<LogEntry> &day : std::as_const(m_attendanceLogs))
        entries += day;
    // Its changed() signal redraws the page.
    m_workday->knownTaps().setServerEntries(m_account.employeeId, std::move(entries));
}

void TodayAttendance::knownTapsChanged()
{
    emit entriesChanged();
    // Each change of the known taps runs the forgotten check-out search again.
    updateForgottenCheckOut();
}

void TodayAttendance::refreshKnownTaps()
{
    m_services.background.start(QStringLiteral("Error reading the local taps"),
                                m_workday->knownTaps().reloadLocal(m_account.employeeId));
}

void TodayAttendance::keepEarlierDayCopy()
{
    // Offline, the copy is what the server last said of that day: whether it ended checked in.
    const auto copy = TodayCache::readAnyDay(m_services.settings, m_account.employeeId);
    // Only a copy of a day before today is kept. A copy of today, or no copy at all, leaves the
    // list empty.
    m_earlierDayCopy = copy && copy->day < m_today ? copy->entries : QList<LogEntry>();
}

void TodayAttendance::updateForgottenCheckOut()
{
    std::optional<ForgottenCheckOut> found = ForgottenCheckOut::find(m_workday->knownTaps().all());
    const auto dismissed =
        m_services.settings.readString(SettingsKeys::forgottenCheckOutDismissed(m_account.employeeId));
    // A dismissal stores the check-in's timestamp, so it hides only that one; a forgotten
    // check-out with another check-in shows again.
    if (found && dismissed == DateTimeFormat::toTimestampText(found->checkIn))
        found.reset();
    // The signal fires only when the result differs, not on every KnownTaps change.
    if (found == m_forgottenCheckOut)
        return;
    m_forgottenCheckOut = found;
    emit forgottenCheckOutChanged();
}

void TodayAttendance::dismissForgottenCheckOut()
{
    if (!m_forgottenCheckOut)
        return;
    m_services.settings.writeString(SettingsKeys::forgottenCheckOutDismissed(m_account.employeeId),
                                    DateTimeFormat::toTimestampText(m_forgottenCheckOut->checkIn));
    m_forgottenCheckOut.reset();
    emit forgottenCheckOutChanged();
}

bool TodayAttendance::applyTodayCache(QDate today)
{
    // Returns false and changes nothing when nothing is cached for that day. Otherwise that day's
    // entries and record are replaced and pushed on through entriesUpdated.
    const auto cached = TodayCache::read(m_services.settings, m_account.employeeId, today);
    if (!cached)
        return false;
    m_attendanceLogs.insert(today, cached->entries);
    m_attendanceData.insert(today, cached->record);
    entriesUpdated();
    return true;
}

bool TodayAttendance::isStaleLogsReply(int generation)
{
    // A list asked for before a later local change was already applied must not hide it.
    if (generation < m_appliedLogsGeneration)
        return true;
    m_appliedLogsGeneration = generation;
    return false;
}

void TodayAttendance::saveTodayAttendanceDataToPrefs(QDate day)
{
    const auto logs = m_attendanceLogs.constFind(day);
    const auto record = m_attendanceData.constFind(day);
    // A day with no entries or no record passes a null pointer for that part.
    TodayCache::write(m_services.settings, m_account.employeeId, day,
                      logs != m_attendanceLogs.cend() ? &*logs : nullptr,
                      record != m_attendanceData.cend() ? &*record : nullptr);
}

void TodayAttendance::reconcileTapStateWithToday()
{
    // The latest entry in recorded order tells the local state which tap the server holds last,
    // and the buttons reload from it. A day without entries leaves the local state alone.
    QList<LogEntry> today = m_attendanceLogs.value(m_today);
    if (today.isEmpty())
        return;
    sortAsRecorded(today);
    AttendanceLocalState::reconcileFromServer(m_services.settings, m_account.employeeId,
                                              today.last().timestamp, today.last().type);
    loadButtonState();
}

QCoro::Task<> TodayAttendance::fetchAttendanceData()
{
    return fetchLogs(LogsPanel::Days, QStringLiteral("Error fetching attendance data: "));
}

QCoro::Task<> TodayAttendance::fetchTbleAttendanceData()
{
    return fetchLogs(LogsPanel::Table, QStringLiteral("Error fetching tble attendance data: "));
}

QCoro::Task<> TodayAttendance::fetchLogs(LogsPanel panel, QString errorPrefix)
{
    setLoading(true);
    // With no employee id no request is made, and the loading state ends at once.
    if (m_account.employeeId.isEmpty()) {
        setLoading(false);
        co_return;
    }
    // The date comes from the clock, not from m_today.
    const QDate today = Clock::currentDateTime().date();
    // The days' panel shows today's cached entries while the list travels.
    const bool cacheUsed = panel == LogsPanel::Days && applyTodayCache(today);
    // The generation is read before the await, so any local change made while the request runs
    // makes it older.
    const int generation = m_logsGeneration;
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonArray> logs = co_await guarded(this, m_api.getLogs(employeeId));
    // An exception is only printed. A reply that is not accepted, or is stale, leaves every map as
    // it was.
    if (logs.isException())
        print(errorPrefix + logs.error());
    if (logs.accepted() && !isStaleLogsReply(generation)) {
        if (panel == LogsPanel::Days)
            applyDayLogs(*logs.value, today, cacheUsed, errorPrefix);
        else
            applyTableLogs(*logs.value, errorPrefix);
        m_serverListRead = true;
        entriesUpdated();
        if (panel == LogsPanel::Days)
            reconcileTapStateWithToday();
    }
    // The days' verdicts come from the days' list.
    if (panel == LogsPanel::Days)
        emit logListLoaded(logs.accepted());
    setLoading(false);
}

void TodayAttendance::applyDayLogs(const QJsonArray &logs, QDate today, bool cacheUsed,
                                   const QString &errorPrefix)
{
    // Today's cached values are saved before the maps are cleared. They are put back only when the
    // cache was shown, and the server's own list for today then overwrites them.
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
    for (auto [day, entries] : groupByDay(logs, errorPrefix)) {
        sortAsRecorded(entries);
        m_attendanceData.insert(day, DayRecord::fromEntries(entries));
        m_attendanceLogs.insert(day, std::move(entries));
        // Today's fresh entries and record go back to the cache, so the next readLocalDay shows
        // them before the server answers.
        if (day == today)
            saveTodayAttendanceDataToPrefs(today);
    }
}

void TodayAttendance::applyTableLogs(const QJsonArray &logs, const QString &errorPrefix)
{
    // The table's reply rebuilds m_attendanceLogs as well as its own map, but leaves the days'
    // records in m_attendanceData untouched.
    m_tableAttendanceData.clear();
    m_attendanceLogs.clear();
    for (auto [day, entries] : groupByDay(logs, errorPrefix)) {
        sortAsRecorded(entries);
        m_tableAttendanceData.insert(day, DayRecord::fromEntries(entries));
        m_attendanceLogs.insert(day, std::move(entries));
    }
}

QCoro::Task<> TodayAttendance::loadLocalAttendanceData()
{
    const QDate today = Clock::currentDateTime().date();
    const QStringList items =
        m_services.settings.readStringList(SettingsKeys::legacyAttendance(today)).value_or(QStringList());
    if (items.isEmpty())
        co_return;
    QList<LogEntry> entries;
    for (const QString &item : items) {
        // Each item holds the type before the first '|' and the timestamp after it. An item
        // without '|', or with a timestamp that will not parse, is printed and ends the load with
        // nothing applied.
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
    // After sorting, the first check-in gives timeIn and the last check-out gives timeOut. Either
    // stays empty when there is no such tap, and the status is Present regardless.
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
    // These replace whatever the server or the cache held for today.
    m_attendanceLogs.insert(today, entries);
    m_attendanceData.insert(today, record);
    entriesUpdated();
}

void TodayAttendance::loadButtonState()
{
    m_workday->loadButtonState();
}

void TodayAttendance::checkIn()
{
    m_workday->checkIn();
}

void TodayAttendance::checkOut()
{
    m_workday->checkOut();
}

bool TodayAttendance::hasCheckIn(QDate day) const
{
    const QList<LogEntry> entries = entriesOn(day);
    // KnownTaps holds both the server entries from entriesUpdated and the local taps from
    // refreshKnownTaps, so a stored tap counts before the server lists it.
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const LogEntry &entry) { return entry.isCheckIn(); });
}

void TodayAttendance::countdownFinished()
{
    setShowTimeOutConfirmation(true);
}

void TodayAttendance::setShowTimeOutConfirmation(bool show)
{
    m_showTimeOutConfirmation = show;
    // Emits even when the value did not change.
    emit confirmationChanged();
}

void TodayAttendance::stayAfterConfirmation()
{
    setShowTimeOutConfirmation(false);
}

void TodayAttendance::leaveAfterConfirmation()
{
    setShowTimeOutConfirmation(false);
    // The confirmation is hidden before the check-out goes to the Workday.
    checkOut();
}

void TodayAttendance::localChangeMade(bool recordsSent)
{
    if (recordsSent)
        refreshKnownTaps();
    // With recordsSent the local taps are read again. Either way the generation rises, so a log
    // list already in flight is older than any asked for from now on.
    ++m_logsGeneration;
}

QCoro::Task<> TodayAttendance::tapStored(QString type, std::optional<AttendanceResult> result)
{
    // The generation rises first. Then today's older per-day tap list is applied and the table's
    // list is awaited before the notification is sent.
    localChangeMade(false);
    co_await guarded(this, loadLocalAttendanceData());
    co_await guarded(this, fetchTbleAttendanceData());
    if (result)
        emit syncNotificationRequested(*result);
    // After a check-out the lock screen follows: nothing more to load.
    if (type == timeOut)
        co_return;
    // The days' list is fetched again only when the manager reports a connection, and it runs in
    // the background.
    const bool connected = co_await guarded(this, m_services.attendance.isConnected());
    if (connected)
        m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
}

QCoro::Task<> TodayAttendance::syncPendingRecords()
{
    const AttendanceResult result = co_await guarded(this, m_services.attendance.syncPendingRecords());
    // A sync that sent nothing, or gives no count, changes nothing here.
    if (result.syncedCount.value_or(0) <= 0)
        co_return;
    localChangeMade(true);
    // The days' list, then the table's, are awaited in turn before today's last tap is reconciled
    // and the result announced.
    co_await guarded(this, fetchAttendanceData());
    co_await guarded(this, fetchTbleAttendanceData());
    reconcileTapStateWithToday();
    emit syncNotificationRequested(result);
}

void TodayAttendance::recordsSynced(const AttendanceResult &result)
{
    // Only a sync that sent records triggers the reloads.
    if (result.syncedCount.value_or(0) <= 0)
        return;
    // What the server now holds shows without a new tap.
    localChangeMade(true);
    // Both fetches start in the background without being awaited, so either may finish first.
    m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
    m_services.background.start(QStringLiteral("Error fetching tble attendance data"),
                                fetchTbleAttendanceData());
}
