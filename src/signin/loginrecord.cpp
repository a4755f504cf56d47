#include "signin/loginrecord.h"

namespace LoginRecord {

QJsonObject record(const Fields &fields)
{
    return {{"employee_id", fields.employeeId},   {"user_name", fields.userName},
            {"login_status", fields.loginStatus}, {"auth_method", fields.authMethod},
            {"description", fields.description},  {"pc_name", fields.pcName},
            {"ip_address", fields.ipAddress}};
}

QJsonObject loginScreenRecord(const Fields &fields, const QString &attemptedCredentials)
{
    QJsonObject body = record(fields);
    if (fields.description.isEmpty())
        body.remove(QStringLiteral("description"));
    if (!attemptedCredentials.isEmpty())
        body.insert(QStringLiteral("attempted_credentials"), attemptedCredentials);
    return body;
}

QString attemptedCredentials(const QString &employeeId)
{
    return QStringLiteral("Employee ID: %1, Password: [ATTEMPTED]").arg(employeeId);
}

} // namespace LoginRecord
