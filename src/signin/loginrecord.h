#pragma once

#include <QJsonObject>
#include <QString>

// The rows that record_login.php appends to the server's sign-in log.
namespace LoginRecord {

struct Fields
{
    QString employeeId;
    QString userName;
    QString pcName;
    QString ipAddress;
    QString loginStatus;
    QString authMethod;
    QString description;
};

// The login screen's rows: the optional texts are left out when empty.
QJsonObject loginScreenRecord(const Fields &fields, const QString &attemptedCredentials);
// Every other sender always names a description.
QJsonObject record(const Fields &fields);

// "Employee ID: {id}, Password: [ATTEMPTED]": the password itself never goes into a record.
QString attemptedCredentials(const QString &employeeId);

} // namespace LoginRecord
