#pragma once

#include "attendance/attendanceresult.h"
#include "workday/dayglance.h"

#include <QObject>

struct AppServices;
class QTimer;
class SyncStatusState;
class Workday;

// The tray's logic: the day at a glance, kept current (on every change of the workday, a count
// of the waiting records on each change and every minute, which also moves "so far" on), and
// what its menu does: the tap that applies, through the Workday, and "Sync Now".
class TrayState : public QObject
{
    Q_OBJECT

public:
    TrayState(AppServices &services, Workday &workday, QObject *parent = nullptr);

    // Counts at once and then every minute.
    void start();
    const DayGlance &glance() const { return m_glance; }
    // The glance again from what is known (no counting).
    void refresh();
    // Counts the waiting records again, then refreshes.
    void recount();
    // Check In or Check Out, whichever applies and is allowed.
    void tap();
    void syncNow();

signals:
    void changed();
    // "Sync Now" ended: show its result.
    void syncFinished(const AttendanceResult &result);

private:
    AppServices &m_services;
    Workday &m_workday;
    SyncStatusState *m_sync;
    QTimer *m_clock;
    DayGlance m_glance;
};
