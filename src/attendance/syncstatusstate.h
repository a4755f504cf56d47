#pragma once

#include "attendance/attendanceresult.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>

class AttendanceDatabase;
class BackgroundWork;
class NetworkAwareAttendanceManager;
class QTimer;

// The sync banner's logic: how many of the signed-in employee's records wait for the server,
// counted again every so often, after each automatic sync run and when the connection comes
// back; and "SYNC NOW".
class SyncStatusState : public QObject
{
    Q_OBJECT

public:
    SyncStatusState(NetworkAwareAttendanceManager &manager, AttendanceDatabase &database,
                    BackgroundWork &background, std::chrono::milliseconds recountInterval,
                    QObject *parent = nullptr);

    // Listens to the manager, counts at once and then on the timer.
    void start();
    int pendingCount() const { return m_pendingCount; }
    bool isSyncing() const { return m_isSyncing; }
    // "{count} attendance record{s} pending sync"
    static QString bannerText(int count);
    // The line under it: why the records wait (the latest failure, in the employee's words), or "".
    QString diagnosticLine() const;

    QCoro::Task<> checkPendingRecords();
    // checkPendingRecords() without a waiter.
    void recount();
    QCoro::Task<> syncNow();
    // "SYNC NOW": syncNow() without a waiter.
    void startSync();

signals:
    void changed();
    // The banner's own run ended: show its result.
    void syncFinished(const AttendanceResult &result);

private:
    NetworkAwareAttendanceManager &m_manager;
    AttendanceDatabase &m_database;
    BackgroundWork &m_background;
    QTimer *m_refreshTimer;
    int m_pendingCount = 0;
    bool m_isSyncing = false;
};
