/*
 * Reads one INI group into a hash. The file must open and decode as UTF-8 or only problem is set.
 * The lines are then scanned in order, tracking whether the latest [header] names the group, and
 * each key=value line inside it is stored.
 */
#include "core/inigroup.h"

#include <QFile>
#include <QStringDecoder>

IniGroup IniGroup::read(const QString &path, const QString &group)
{
    IniGroup result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = file.errorString();
        return result;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError()) {
        result.problem = QStringLiteral("the file is not UTF-8 text");
        return result;
    }

    bool inGroup = false;
    const QStringList lines = text.split(u'\n');
    // Counting from 1 gives the line number a person sees; trimmed() also drops a '\r' left by
    // Windows line ends.
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inGroup = line.sliced(1, line.size() - 2).trimmed() == group;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // A line without '=', or starting with it, is reported and skipped, and reading goes on,
        // so problem names the last such line.
        if (equals <= 0) {
            result.problem = QStringLiteral("line %1 is not key=value").arg(number);
            continue;
        }
        // A repeated key keeps its last value, and a header for the group appearing again adds to
        // the same hash.
        result.values.insert(line.first(equals).trimmed(), line.sliced(equals + 1).trimmed());
    }
    return result;
}
