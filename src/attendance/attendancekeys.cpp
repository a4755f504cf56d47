/*
 * Composes per-employee, per-day settings keys from a prefix, a field, the employee id, an
 * underscore and the day as yyyyMMdd.
 */
#include "attendance/attendancekeys.h"

#include "core/datetimeformat.h"

namespace SettingsKeys {
namespace {
QString attState(QStringView field, const QString &employee, QDate day)
{
    // Each field text ends in its own underscore, so none is added before the employee.
    return u"att_state_" + field + employee + u'_' + dayKeyText(day);
}
} // namespace

QString dayKeyText(QDate day)
{
    return DateTimeFormat::format(day, u"yyyyMMdd");
}

QString attStateLastType(const QString &employee, QDate day)
{
    return attState(u"last_type_", employee, day);
}

QString attStateLastTs(const QString &employee, QDate day)
{
    return attState(u"last_ts_", employee, day);
}

} // namespace SettingsKeys
