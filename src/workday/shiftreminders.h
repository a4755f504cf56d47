#pragma once

#include "workday/reminderrules.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>

class AccountStore;
class BackgroundWork;
class QTimer;
class SettingsStore;
class ShiftPlanSource;

// The shift reminders: every so often (a minute at most) the rules are asked over the local
// clock and state, and each reminder due is marked shown for its day and then told. The day's
// shift plan is fetched once a day and kept; until a fetch succeeds (offline) the kept one
// serves, and a failed fetch is tried again a while later.
class ShiftReminders : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 fetchRetryMinutes = 15;

    ShiftReminders(SettingsStore &settings, const AccountStore &accounts, BackgroundWork &background,
                   ShiftPlanSource &source, std::chrono::milliseconds checkInterval,
                   QObject *parent = nullptr);

    // Checks now and then on the interval.
    void start();
    // Tells what is due now, and fetches the plan when today's is not kept.
    void check();
    bool isFetching() const { return m_fetching; }

signals:
    void reminderDue(const Reminder &reminder);

private:
    QCoro::Task<> fetchPlan(QString employeeId, QDate from);

    SettingsStore &m_settings;
    const AccountStore &m_accounts;
    BackgroundWork &m_background;
    ShiftPlanSource &m_source;
    QTimer *m_timer;
    bool m_fetching = false;
    // After a failed fetch: no new one before this.
    QDateTime m_retryAt;
};
