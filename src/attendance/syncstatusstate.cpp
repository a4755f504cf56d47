/*
 * Keeps the count of the signed-in employee's unsynced records and the SYNC NOW state, emitting
 * changed on each change. Recounts run as background work on start, on the timer, after each
 * manager sync completion and when the manager reports being online. SYNC NOW runs the manager's
 * sync, reports it through syncFinished and then recounts.
 */
#include "attendance/syncstatusstate.h"

#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "core/backgroundwork.h"
#include "core/guardedawait.h"
#include "core/proxysignin.h"

#include <QTimer>
#include <algorithm>

SyncStatusState::SyncStatusState(NetworkAwareAttendanceManager &manager, AttendanceDatabase &database,
                                 BackgroundWork &background, std::chrono::milliseconds recountInterval,
                                 QObject *parent)
    : QObject(parent), m_manager(manager), m_database(database), m_background(background),
      m_refreshTimer(new QTimer(this))
{
    m_refreshTimer->setObjectName(QStringLiteral("pendingRecount"));
    m_refreshTimer->setInterval(recountInterval);
}

void SyncStatusState::start()
{
    connect(&m_manager, &NetworkAwareAttendanceManager::lastFailureChanged, this, &SyncStatusState::changed);
    m_manager.addSyncCompletionListener(this, [this](const AttendanceResult &) { recount(); });
    m_manager.addNetworkStatusListener(this, [this](bool online) {
        if (online)
            recount();
    });
    // Counting once before the timer starts gives the banner its first figure without waiting a
    // whole interval.
    recount();
    connect(m_refreshTimer, &QTimer::timeout, this, &SyncStatusState::recount);
    m_refreshTimer->start();
}

void SyncStatusState::recount()
{
    m_background.start(QStringLiteral("Error checking pending records"), checkPendingRecords());
}

QString SyncStatusState::bannerText(int count)
{
    return QStringLiteral("%1 attendance record%2 pending sync").arg(count).arg(count == 1 ? "" : "s");
}

QString SyncStatusState::diagnosticLine() const
{
    const std::optional<ExchangeFailure> failure = m_manager.lastFailure();
    // Empty when nothing is pending, even while a failure is still recorded, and empty when there
    // is no failure.
    return m_pendingCount > 0 && failure ? failure->text() : QString();
}

QCoro::Task<> SyncStatusState::checkPendingRecords()
{
    const QList<AttendanceRecord> waiting = co_await guarded(this, m_database.getUnsyncedRecords());
    // Taps another employee left here are sent without a word to this one.
    m_pendingCount = static_cast<int>(
        std::count_if(waiting.cbegin(), waiting.cend(), [this](const AttendanceRecord &record) {
            // Only the signed-in employee's records count: three waiting records, one of them
            // another employee's, give a count of two.
            return m_manager.isSignedInEmployee(record.employeeId);
        }));
    emit changed();
}

void SyncStatusState::startSync()
{
    m_background.start(QStringLiteral("Error syncing records"), syncNow());
}

QCoro::Task<> SyncStatusState::syncNow()
{
    // A press while a run is going returns at once and starts no second sync.
    if (m_isSyncing)
        co_return;
    // SYNC NOW is the employee's own request: a proxy that wants a sign-in may ask for it.
    const ProxySignIn::EmployeeAction employeeAction = m_manager.proxySignIn().employeeAction();
    m_isSyncing = true;
    emit changed();
    // However the wait ends (an exception too), SYNC NOW comes back.
    const auto done = onScopeExit(this, [this] {
        m_isSyncing = false;
        emit changed();
    });
    const AttendanceResult result = co_await guarded(this, m_manager.syncPendingRecords());
    emit syncFinished(result);
    // The recount finishes before the scope guard clears m_isSyncing, so the button comes back
    // with the count already updated.
    co_await checkPendingRecords();
}
