/*
 * Counts detached coroutine tasks so a caller can wait for them: start() raises the count and
 * launches run(), which reports any exception except OwnerGone, lowers the count and emits
 * allDone() at zero. whenDone() calls back at once when idle, else on allDone() or at the time
 * limit, whichever comes first.
 */
#include "core/backgroundwork.h"

#include "core/guardedawait.h"

#include <QTimer>
#include <memory>

void BackgroundWork::start(QString errorContext, QCoro::Task<> task)
{
    ++m_count;
    // run() catches everything, so nothing is lost by not keeping its task.
    (void)run(std::move(errorContext), std::move(task));
}

QCoro::Task<> BackgroundWork::run(QString errorContext, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const OwnerGone &) {
        // Its owner went meanwhile: nothing failed.
    } catch (...) {
        Diagnostics::print(errorContext + u": " + exceptionText(std::current_exception()));
    }
    if (--m_count == 0)
        emit allDone();
}

void BackgroundWork::whenDone(std::chrono::milliseconds limit, std::function<void()> then)
{
    if (m_count == 0) {
        then();
        return;
    }
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    // The shared holder is emptied on the first call, so the later of the signal and the timer
    // does nothing.
    const auto fire = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    connect(this, &BackgroundWork::allDone, this, fire, Qt::SingleShotConnection);
    QTimer::singleShot(limit, this, fire);
}
