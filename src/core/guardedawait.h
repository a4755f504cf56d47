#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QScopeGuard>
#include <exception>
#include <optional>
#include <utility>

// Ends a coroutine whose owner was destroyed while it waited. It is no failure, so it is not a
// std::exception: it unwinds the coroutine (its locals are destroyed, nothing after the wait
// runs) and, in turn, every coroutine awaiting it, up to one that nobody awaits, whose task
// drops it (BackgroundWork drops it without a word). A catch (...) around a guarded wait lets
// it through first: `catch (const OwnerGone &) { throw; }`.
class OwnerGone
{
};

// co_await guarded(this, task): the task's result while owner still exists when the wait ends,
// else OwnerGone. The task's own exception comes through only while the owner exists, so
// neither the code after the wait nor a catch block around it ever meets a destroyed owner.
// The coroutine is unwound rather than its frame destroyed: QCoro's task owns that frame and
// resumes whoever awaits it. The owner comes as a plain pointer, watched from the coroutine's
// first line (it starts at once): no temporary with a destructor in the caller's co_await
// operand (GCC 12 mishandles those).
inline QCoro::Task<> guarded(const QObject *owner, QCoro::Task<> task)
{
    const QPointer<const QObject> watched(owner);
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!watched)
        throw OwnerGone{};
    if (failure)
        std::rethrow_exception(failure);
}

namespace GuardedAwait {
// Where guarded() keeps a task's result while it checks the owner.
template <typename T> QCoro::Task<> keepResult(std::optional<T> *result, QCoro::Task<T> task)
{
    result->emplace(co_await task);
}
} // namespace GuardedAwait

template <typename T> QCoro::Task<T> guarded(const QObject *owner, QCoro::Task<T> task)
{
    std::optional<T> result;
    co_await guarded(owner, GuardedAwait::keepResult(&result, std::move(task)));
    co_return std::move(*result);
}

// Runs f as the scope ends, however it ends (an exception, OwnerGone), unless owner is gone.
template <typename F> auto onScopeExit(const QObject *owner, F f)
{
    return qScopeGuard([watched = QPointer<const QObject>(owner), f = std::move(f)] {
        if (watched)
            f();
    });
}
