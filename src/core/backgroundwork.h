#pragma once

#include "core/diagnostics.h"
#include "core/exceptiontext.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

// The one way to start work that nobody waits for (a connection change, a timer tick, a
// sign-in log record sent as the employee leaves). Each task is awaited here: an exception
// is printed as one diagnostic line instead of vanishing inside a dropped task, the task
// counts as pending work so a closing app can let it finish, and a continuation runs only
// while its owner still exists.
class BackgroundWork : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // errorContext names the work in the diagnostic line "{errorContext}: {error}". A task
    // started on an object guards its waits (core/guardedawait.h); one that ended because its
    // owner went is not printed.
    void start(QString errorContext, QCoro::Task<> task);

    template <typename T> void start(QString errorContext, QCoro::Task<T> task)
    {
        start(std::move(errorContext), discardResult(std::move(task)));
    }

    // then(result) runs after the task, unless the owner has gone meanwhile.
    template <typename T, typename Then>
    void start(QObject *owner, QString errorContext, QCoro::Task<T> task, Then then)
    {
        start(std::move(errorContext), continueWith(QPointer<QObject>(owner), std::move(task),
                                                    std::function<void(T)>(std::move(then))));
    }

    // Tasks started and not yet finished.
    int count() const { return m_count; }
    // Calls then() once nothing is pending any more, or when the limit has passed.
    void whenDone(std::chrono::milliseconds limit, std::function<void()> then);

signals:
    void allDone();

private:
    template <typename T> static QCoro::Task<> discardResult(QCoro::Task<T> task)
    {
        co_await std::move(task);
    }

    template <typename T>
    static QCoro::Task<> continueWith(QPointer<QObject> owner, QCoro::Task<T> task,
                                      std::function<void(T)> then)
    {
        T result = co_await std::move(task);
        if (owner)
            then(std::move(result));
    }

    QCoro::Task<> run(QString errorContext, QCoro::Task<> task);

    int m_count = 0;
};
