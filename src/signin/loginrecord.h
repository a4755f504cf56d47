#pragma once

#include "core/orderedjsonobject.h"

#include <QString>

// The rows that record_login.php appends to the server's sign-in log, with their members in
// the order each sender writes them.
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

// The login screen's rows: device first, then the outcome; the optional texts are left out
// when empty.
OrderedJsonObject loginScreenRecord(const Fields &fields, const QString &attemptedCredentials);
// Every other sender (lock screen, logout, offline queue): the outcome first, then the device,
// and always a description.
OrderedJsonObject record(const Fields &fields);

// "Employee ID: {id}, Password: [ATTEMPTED]": the password itself never goes into a record.
QString attemptedCredentials(const QString &employeeId);

} // namespace LoginRecord
