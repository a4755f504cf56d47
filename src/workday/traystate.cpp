/*
 * Keeps the tray's one-glance summary of the working day in step with the Workday, the signed-in
 * account, the sync counter and a coarse clock, and turns the tray menu's actions back into
 * Workday calls. Every connected signal ends in refresh(), which rebuilds DayGlance::Facts from
 * what is already known, or in recount(), which first has SyncStatusState count the waiting
 * records again. refresh() emits changed() only when the new glance differs from the stored one,
 * so bursts of signals cause no redundant redraws. The constructor refreshes once; counting and
 * the periodic timer begin only with start().
 */
#include "workday/traystate.h"

#include "account/accountstore.h"
#include "account/appservices.h"
#include "attendance/attendancekeys.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/syncstatusstate.h"
#include "core/clock.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "workday/knowntaps.h"
#include "workday/workday.h"

#include <QTimer>

TrayState::TrayState(AppServices &services, Workday &workday, QObject *parent)
    : QObject(parent), m_services(services), m_workday(workday),
      m_sync(new SyncStatusState(services.attendance, services.database, services.background,
                                 services.timings.desktopTick, this)),
      m_clock(new QTimer(this))
{
    m_clock->setObjectName(QStringLiteral("trayClock"));
    m_clock->setTimerType(Qt::VeryCoarseTimer);
    m_clock->setInterval(services.timings.desktopTick);
    connect(m_clock, &QTimer::timeout, this, &TrayState::recount);
    connect(&workday, &Workday::changed, this, &TrayState::refresh);
    connect(&workday.knownTaps(), &KnownTaps::changed, this, &TrayState::refresh);
    // A stored tap may wait to be sent.
    connect(&workday, &Workday::recorded, this, &TrayState::recount);
    connect(&services.attendance, &NetworkAwareAttendanceManager::onlineChanged, this, &TrayState::recount);
    connect(m_sync, &SyncStatusState::changed, this, &TrayState::refresh);
    connect(m_sync, &SyncStatusState::syncFinished, this, &TrayState::syncFinished);
    refresh();
}

void TrayState::start()
{
    recount();
    m_clock->start();
}

void TrayState::refresh()
{
    const SettingsStore &settings = m_services.settings;
    const QString employeeId = m_services.accounts.employeeId();
    DayGlance::Facts facts;
    facts.now = Clock::currentDateTime();
    facts.signedIn = !employeeId.isEmpty();
    facts.unlocked = m_workday.hasView();
    // Without the page the workday's state may be an old one: the day's memory tells.
    facts.buttons = facts.unlocked || !facts.signedIn ? m_workday.buttonState()
                                                      : AttendanceLocalState::readState(settings, employeeId);
    facts.running = m_workday.running();
    facts.lockPending = m_workday.isLockPending();
    facts.lastTapToday = m_workday.lastTapToday();
    // KnownTaps may still hold another employee's taps after a change of account; checkedInSince
    // is taken only when its owner matches the signed-in id, otherwise it keeps its default.
    if (const KnownTaps &known = m_workday.knownTaps(); known.employeeId() == employeeId)
        facts.checkedInSince = known.checkedInSince();
    facts.waiting = m_sync->pendingCount();
    const DayGlance glance = DayGlance::of(facts);
    if (glance == m_glance)
        return;
    m_glance = glance;
    emit changed();
}

void TrayState::recount()
{
    m_sync->recount();
    refresh();
}

void TrayState::tap()
{
    // A disabled tap is dropped here as well, so a stale menu click cannot reach the Workday.
    if (!m_glance.tapEnabled)
        return;
    if (m_glance.tap == DayGlance::Tap::CheckIn)
        m_workday.checkIn();
    else
        m_workday.checkOut();
}

void TrayState::syncNow()
{
    m_sync->startSync();
}
