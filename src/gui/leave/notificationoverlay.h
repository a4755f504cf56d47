#pragma once

#include <QString>
#include <chrono>

class QWidget;

// The orange notice banner with which the leave dialog reports refusals and failures: along the
// bottom of the window, above every page and dialog, one at a time. It ignores the mouse and goes
// by itself after its time; a newer banner replaces it at once and keeps its own full time.
namespace NotificationOverlay {

void showNotification(QWidget *context, const QString &message, std::chrono::milliseconds duration);
void removeNotification(QWidget *context);

} // namespace NotificationOverlay
