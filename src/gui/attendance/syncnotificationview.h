#pragma once

class MessageBar;
class Navigator;
struct AttendanceResult;

// showSyncNotification, the widget half: the message bar at the bottom of the screen with
// the result's message, coloured by its status, for 3 seconds. The text and colour come from
// SyncNotification::forResult. Failures are printed, nothing shown.
namespace SyncNotificationView {

void show(Navigator *navigator, const AttendanceResult &result);
void show(MessageBar *bar, const AttendanceResult &result);

} // namespace SyncNotificationView
