/*
 * Shows a sync result on a navigator or a message bar through one template, since both targets are
 * used only through showMessage. The text and the ARGB colour come from
 * SyncNotification::forResult. A null target, or an exception of any type, is printed through
 * Diagnostics and nothing is shown, so a failed notification never reaches the caller.
 */
#include "syncnotification.h"

#include "diagnostics.h"
#include "networkawareattendancemanager.h"
#include "shell/navigator.h"
#include "widgets/messagebar.h"

#include <QColor>
#include <exception>

namespace {
template <typename Target> void showOn(Target *target, const QVariantMap &result)
{
    try {
        if (!target) {
            Diagnostics::print(QStringLiteral("Error showing sync notification: no screen to show it on"));
            return;
        }
        const SyncNotification notification = SyncNotification::forResult(result);
        // The colour arrives as a packed ARGB integer and is turned into a QColor with its alpha
        // kept.
        target->showMessage(notification.text, QColor::fromRgba(notification.argb),
                            SyncNotification::durationMs);
    } catch (const std::exception &error) {
        Diagnostics::print(QStringLiteral("Error showing sync notification: ") +
                           QString::fromUtf8(error.what()));
    } catch (...) {
        Diagnostics::print(QStringLiteral("Error showing sync notification: unknown error"));
    }
}
} // namespace

namespace SyncNotificationView {

void show(Navigator *navigator, const QVariantMap &result)
{
    showOn(navigator, result);
}

void show(MessageBar *bar, const QVariantMap &result)
{
    showOn(bar, result);
}

} // namespace SyncNotificationView
