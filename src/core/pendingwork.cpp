/*
 * A process-wide count of tracked tasks; whenDone runs its callback once, at allDone or at the
 * limit, whichever comes first.
 */
#include "pendingwork.h"

#include <QTimer>
#include <memory>

PendingWork &PendingWork::instance()
{
    static PendingWork work;
    return work;
}

void PendingWork::whenDone(std::chrono::milliseconds limit, std::function<void()> then)
{
    if (m_count == 0) {
        then();
        return;
    }
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    const auto fire = [once] {
        // Clearing the callback makes the later trigger do nothing.
        if (*once)
            std::exchange(*once, nullptr)();
    };
    connect(this, &PendingWork::allDone, this, fire, Qt::SingleShotConnection);
    QTimer::singleShot(limit, this, fire);
}
