// A separate process for the settings store tests: writes or reads one key, so a test can
// check what survives a restart or a kill.
//   settingsprobe FILE write KIND KEY VALUE [--wait]   (KIND: text, bool, int, list; list VALUE is
//   |-separated) settingsprobe FILE read KIND KEY                     prints the value or "<none>"
#include "core/settingsstore.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 5)
        return 2;
    SettingsStore store(args[1]);
    const QString &action = args[2];
    const QString &kind = args[3];
    const QString &key = args[4];
    QTextStream out(stdout);

    if (action == u"write") {
        const QString value = args.value(5);
        bool ok = false;
        if (kind == u"text")
            ok = store.writeString(key, value);
        else if (kind == u"bool")
            ok = store.writeBool(key, value == u"true");
        else if (kind == u"int")
            ok = store.writeInt(key, value.toLongLong());
        else if (kind == u"list")
            ok = store.writeStringList(key, value.isEmpty() ? QStringList() : value.split(u'|'));
        out << (ok ? "written" : "failed") << Qt::endl;
        if (args.contains(QStringLiteral("--wait")))
            pause(); // the test kills us here
        return ok ? 0 : 1;
    }

    std::optional<QString> shown;
    if (kind == u"text") {
        shown = store.readString(key);
    } else if (kind == u"bool") {
        if (const auto value = store.readBool(key))
            shown = QString::fromLatin1(*value ? "true" : "false");
    } else if (kind == u"int") {
        if (const auto value = store.readInt(key))
            shown = QString::number(*value);
    } else if (kind == u"list") {
        if (const auto value = store.readStringList(key))
            shown = u'[' + value->join(u'|') + u']';
    }
    out << shown.value_or(QStringLiteral("<none>")) << Qt::endl;
    return 0;
}
