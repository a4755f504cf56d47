// The per-user Run value of the registry, which Windows starts at sign-in.
#include "core/autostart.h"

#include <QDir>
#include <QSettings>

namespace {
const QString runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString valueName = QStringLiteral("Vorlane");

// One argument as the C runtime splits a command line: quoted, with the backslashes before a
// quote (and before the closing one) doubled and the quote escaped.
QString commandLineArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    return quoted + QString(backslashes * 2, u'\\') + u'"';
}
} // namespace

namespace Autostart {

QString location()
{
    return runKey + u'\\' + valueName;
}

bool isEnabled()
{
    const QSettings run(runKey, QSettings::NativeFormat);
    return run.contains(valueName);
}

std::optional<QString> enable(const Command &command)
{
    QStringList line{commandLineArgument(QDir::toNativeSeparators(command.program))};
    for (const QString &argument : command.arguments)
        line.append(commandLineArgument(argument));
    QSettings run(runKey, QSettings::NativeFormat);
    run.setValue(valueName, line.join(u' '));
    run.sync();
    if (run.status() != QSettings::NoError)
        return u"cannot write " + location();
    return std::nullopt;
}

std::optional<QString> disable()
{
    QSettings run(runKey, QSettings::NativeFormat);
    run.remove(valueName);
    run.sync();
    if (run.status() != QSettings::NoError)
        return u"cannot remove " + location();
    return std::nullopt;
}

} // namespace Autostart
