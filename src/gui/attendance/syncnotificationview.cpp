/*
 * Shows an AttendanceResult's sync notification on a navigator or a message bar through one shared
 * template. The text and severity come from SyncNotification::forResult, and the current theme
 * turns the severity into a colour. A null target is printed and skipped. Exceptions of every type
 * land in the single catch-all, are described through exceptionText and printed, so none escape.
 */
#include "gui/attendance/syncnotificationview.h"

#include "attendance/syncnotification.h"
#include "core/diagnostics.h"
#include "core/exceptiontext.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/messagebar.h"

#include <QColor>

namespace {
template <typename Target> void showOn(Target *target, const AttendanceResult &result)
{
    try {
        if (!target) {
            Diagnostics::print(QStringLiteral("Error showing sync notification: no screen to show it on"));
            return;
        }
        const SyncNotification notification = SyncNotification::forResult(result);
        // The colour is looked up in whichever theme is current, so the same severity follows a
        // theme change.
        target->showMessage(notification.text, AppTheme::current().severity(notification.severity),
                            SyncNotification::durationMs);
    } catch (...) {
        Diagnostics::print(u"Error showing sync notification: " + exceptionText(std::current_exception()));
    }
}
} // namespace

namespace SyncNotificationView {

void show(Navigator *navigator, const AttendanceResult &result)
{
    showOn(navigator, result);
}

void show(MessageBar *bar, const AttendanceResult &result)
{
    showOn(bar, result);
}

} // namespace SyncNotificationView
