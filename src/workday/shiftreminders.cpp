#include "workday/shiftreminders.h"

#include "account/accountstore.h"
#include "attendance/attendancekeys.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"
#include "core/settingsstore.h"

#include <QTimer>

ShiftReminders::ShiftReminders(SettingsStore &settings, const AccountStore &accounts,
                               BackgroundWork &background, ShiftPlanSource &source,
                               std::chrono::milliseconds checkInterval, QObject *parent)
    : QObject(parent), m_settings(settings), m_accounts(accounts), m_background(background), m_source(source),
      m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("reminderCheck"));
    // Nothing here needs to be on the second: let the system gather the wake-ups.
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    m_timer->setInterval(checkInterval);
    connect(m_timer, &QTimer::timeout, this, &ShiftReminders::check);
}

void ShiftReminders::start()
{
    m_timer->start();
    check();
}

void ShiftReminders::check()
{
    const QDateTime now = Clock::currentDateTime();
    const ReminderFacts facts = ReminderFacts::read(m_settings, m_accounts.employeeId(), now);
    if (facts.employeeId.isEmpty() || !facts.preferences.remindersEnabled)
        return;
    const bool planIsOld = !facts.plan || facts.plan->from != now.date();
    if (planIsOld && !m_fetching && (!m_retryAt.isValid() || now >= m_retryAt))
        m_background.start(QStringLiteral("Error fetching the shift plan"),
                           fetchPlan(facts.employeeId, now.date()));
    for (const Reminder &reminder : ReminderRules::due(facts)) {
        // Marked first: a reminder that cannot be marked still comes once in this process.
        ReminderRules::markShown(m_settings, facts.employeeId, reminder);
        Diagnostics::print(u"Reminder: " + reminder.text);
        emit reminderDue(reminder);
    }
}

QCoro::Task<> ShiftReminders::fetchPlan(QString employeeId, QDate from)
{
    m_fetching = true;
    // However the wait ends (an exception too), a later check may fetch again.
    const auto done = onScopeExit(this, [this] { m_fetching = false; });
    const std::optional<ShiftPlan> plan = co_await guarded(this, m_source.fetch(employeeId, from));
    m_fetching = false;
    if (!plan) {
        m_retryAt = Clock::currentDateTime().addSecs(fetchRetryMinutes * 60);
        Diagnostics::print(u"Shift plan not fetched; reminders go by the one kept; next try at " +
                           DateTimeFormat::format(m_retryAt, u"HH:mm"));
        co_return;
    }
    m_retryAt = QDateTime();
    // The employee may have changed while the request was out.
    if (m_accounts.employeeId() != employeeId)
        co_return;
    plan->write(m_settings, employeeId);
    check();
}
