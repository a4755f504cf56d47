#pragma once

#include <QVariantMap>

class MessageBar;
class Navigator;

// showSyncNotification, the widget half: the message bar at the bottom of the
// screen with the result's message, coloured by its status, for 3 seconds. The text and colour
// come from SyncNotification::forResult (vorlane_core). Failures are printed, nothing shown.
namespace SyncNotificationView {

void show(Navigator *navigator, const QVariantMap &result);
void show(MessageBar *bar, const QVariantMap &result);

} // namespace SyncNotificationView
