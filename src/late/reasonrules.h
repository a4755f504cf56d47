#pragma once

#include <QString>
#include <optional>

// The four local rules a late-arrival reason must pass before the AI service is asked.
// Lengths are UTF-16 code units, as the employee's field counts them.
namespace ReasonRules {

// The first rule the trimmed reason breaks, as the message to show; nothing when it passes.
std::optional<QString> basicValidation(const QString &text);

// Leading and trailing white space removed: QString's white space and the byte order mark.
QString trimmed(const QString &text);

} // namespace ReasonRules
