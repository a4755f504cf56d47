/*
 * Turns one set of sign-in log fields into the JSON body a sender posts, in that sender's member
 * order. Each JSON name is paired with a member pointer, so each order is a single list of these
 * pairs.
 */
#include "signin/loginrecord.h"

#include <initializer_list>
#include <utility>

namespace LoginRecord {

namespace {
using Member = std::pair<QLatin1StringView, QString Fields::*>;
constexpr Member employeeId{"employee_id", &Fields::employeeId};
constexpr Member userName{"user_name", &Fields::userName};
constexpr Member pcName{"pc_name", &Fields::pcName};
constexpr Member ipAddress{"ip_address", &Fields::ipAddress};
constexpr Member loginStatus{"login_status", &Fields::loginStatus};
constexpr Member authMethod{"auth_method", &Fields::authMethod};
constexpr Member description{"description", &Fields::description};

// Members go in the list's order, and each listed one is written even when its text is empty.
OrderedJsonObject inOrder(const Fields &fields, std::initializer_list<Member> members)
{
    OrderedJsonObject body;
    for (const auto &[name, field] : members)
        body.insert(name, fields.*field);
    return body;
}
} // namespace

OrderedJsonObject record(const Fields &fields)
{
    return inOrder(fields, {employeeId, userName, loginStatus, authMethod, description, pcName, ipAddress});
}

OrderedJsonObject loginScreenRecord(const Fields &fields, const QString &attemptedCredentials)
{
    // attempted_credentials and description follow auth_method and are added only when non-empty.
    OrderedJsonObject body =
        inOrder(fields, {employeeId, userName, pcName, ipAddress, loginStatus, authMethod});
    if (!attemptedCredentials.isEmpty())
        body.insert(QStringLiteral("attempted_credentials"), attemptedCredentials);
    if (!fields.description.isEmpty())
        body.insert(QStringLiteral("description"), fields.description);
    return body;
}

QString attemptedCredentials(const QString &employeeId)
{
    // An ID of "E12" gives "Employee ID: E12, Password: [ATTEMPTED]".
    return QStringLiteral("Employee ID: %1, Password: [ATTEMPTED]").arg(employeeId);
}

} // namespace LoginRecord
