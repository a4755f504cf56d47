#pragma once

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>

// Work that must finish even when the window closes, such as a sign-in log record sent as
// the employee leaves: the app waits for it, up to a limit, before it quits.
class PendingWork : public QObject
{
    Q_OBJECT

public:
    static PendingWork &instance();

    template <typename T> void track(QCoro::Task<T> task)
    {
        ++m_count;
        finishTracked(std::move(task));
    }

    int count() const { return m_count; }
    // Calls then() once nothing is pending any more, or when the limit has passed.
    void whenDone(std::chrono::milliseconds limit, std::function<void()> then);

signals:
    void allDone();

private:
    template <typename T> QCoro::Task<> finishTracked(QCoro::Task<T> task)
    {
        co_await task;
        if (--m_count == 0)
            emit allDone();
    }

    int m_count = 0;
};
