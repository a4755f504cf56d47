#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Local wall-clock timestamps as the client sends them: "yyyy-MM-ddTHH:mm:ss.zzz", optionally
// with three more fraction digits; a space instead of T and shorter forms are accepted too.
std::optional<QDateTime> parseTimestamp(const QString &text);
QString timestampText(const QDateTime &moment);
// "09:05:00 AM", the display form get_logs.php sends.
QString formattedTime(const QDateTime &moment);
std::optional<QDate> parseDate(const QString &text);
QString dateText(QDate date);
