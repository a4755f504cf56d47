#pragma once

#include <QHash>
#include <QString>

// The key=value lines of one [group] of an INI file, read as a person wrote them: each value is
// the text after the first '=' with the blanks around it removed. Nothing inside a value is
// special (no quoting, escapes, ',' lists or ';' comments), so an address keeps its ',' and
// ';'. Whole lines starting with ';' or '#' are comments.
struct IniGroup
{
    QHash<QString, QString> values;
    // Empty when the file was read and every line of the group was understood.
    QString problem;

    static IniGroup read(const QString &path, const QString &group);
};
