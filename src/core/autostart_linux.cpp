// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/vorlane.desktop (~/.config when unset),
// which desktop sessions read at sign-in.
#include "core/autostart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Characters after which an argument of Exec must be quoted (the freedesktop desktop entry format).
const QString reservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// One argument as Exec reads it: % doubled (no field codes), quoted when it holds a reserved
// character, with the four characters that quoting escapes escaped.
QString execArgument(QString argument)
{
    argument.replace(u'%', QStringLiteral("%%"));
    const bool plain = std::none_of(argument.cbegin(), argument.cend(),
                                    [](QChar c) { return reservedCharacters.contains(c); });
    if (plain && !argument.isEmpty())
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// A string value of the file: backslashes and control characters escaped, so a path with a
// line break cannot start a key of its own.
QString stringValue(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    return escaped;
}
} // namespace

namespace Autostart {

QString location()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/vorlane.desktop"));
}

bool isEnabled()
{
    return QFile::exists(location());
}

std::optional<QString> enable(const Command &command)
{
    QStringList exec{execArgument(command.program)};
    for (const QString &argument : command.arguments)
        exec.append(execArgument(argument));
    const QString entry = u"[Desktop Entry]\n"
                          u"Type=Application\n"
                          u"Name=Vorlane\n"
                          u"Comment=Employee attendance, started in the tray\n"
                          u"Exec=" +
                          stringValue(exec.join(u' ')) +
                          u"\n"
                          u"Terminal=false\n"
                          u"X-GNOME-Autostart-enabled=true\n";
    const QString path = location();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return u"cannot create the folder " + QFileInfo(path).absolutePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit())
        return u"cannot write " + path + u": " + file.errorString();
    return std::nullopt;
}

std::optional<QString> disable()
{
    QFile file(location());
    if (!file.exists() || file.remove())
        return std::nullopt;
    return u"cannot remove " + file.fileName() + u": " + file.errorString();
}

} // namespace Autostart
