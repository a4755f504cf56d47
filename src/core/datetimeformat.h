#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Dates and times as the app writes and reads them: LDML patterns in English (United
// States), and the ISO 8601 timestamp text of the attendance table and the settings caches.
namespace DateTimeFormat {

// Formats with an LDML pattern: y, M (1-4), d, E (1-4), H, h, m, s, a and 'quoted text'.
QString format(const QDateTime &moment, QStringView ldmlPattern);
QString format(QDate day, QStringView ldmlPattern);

// Parses a text written with the given LDML pattern (numeric fields only, as on the wire).
std::optional<QDate> parseDate(const QString &text, QStringView ldmlPattern);

// Local wall-clock time without a zone: "2026-12-15T08:03:07.120", with three more digits
// only when the microsecond part is not zero (QDateTime keeps whole milliseconds).
QString toTimestampText(const QDateTime &localMoment);

// Reads an ISO 8601 date or date-time; without a zone it is local time, with "Z" or an
// offset it is converted to local time. Fractions beyond milliseconds are truncated.
std::optional<QDateTime> parseTimestamp(QStringView text);

} // namespace DateTimeFormat
