#include "core/autostart.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The start with the computer on Linux: the XDG autostart entry in a temporary config home.
class TestAutostart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    static QStringList entryLines()
    {
        QFile file(Autostart::location());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void init() { qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8()); }

    void entryWrittenAndRemoved()
    {
        QCOMPARE(Autostart::location(), m_home.filePath(u"config/autostart/vorlane.desktop"_s));
        QVERIFY(!Autostart::isEnabled());
        const Autostart::Command command{
            u"/opt/Vor lane/vorlane"_s,
            {u"--minimized"_s, u"--settings-file"_s, u"/tmp/a b/50%$x\"q\\.ini"_s}};
        QCOMPARE(Autostart::enable(command), std::nullopt);
        QVERIFY(Autostart::isEnabled());
        // Quoted and escaped as a desktop entry's Exec line is read back.
        QCOMPARE(
            entryLines(),
            (QStringList{
                u"[Desktop Entry]"_s, u"Type=Application"_s, u"Name=Vorlane"_s,
                u"Comment=Employee attendance, started in the tray"_s,
                u"Exec=\"/opt/Vor lane/vorlane\" --minimized --settings-file \"/tmp/a b/50%%\\\\$x\\\\\"q\\\\\\\\.ini\""_s,
                u"Terminal=false"_s, u"X-GNOME-Autostart-enabled=true"_s}));
        QCOMPARE(Autostart::disable(), std::nullopt);
        QVERIFY(!Autostart::isEnabled());
        QVERIFY(!QFile::exists(Autostart::location()));
        QCOMPARE(Autostart::disable(), std::nullopt); // nothing to remove is no failure
    }

    void aLineBreakInAPathStartsNoKey()
    {
        QCOMPARE(Autostart::enable({u"/opt/vorlane"_s, {u"--data-dir"_s, u"/tmp/x\nExec=rm -rf ~"_s}}),
                 std::nullopt);
        const QStringList lines = entryLines();
        QCOMPARE(lines.filter(QRegularExpression(u"^Exec="_s)).size(), 1);
        QVERIFY(lines.contains(u"Exec=/opt/vorlane --data-dir \"/tmp/x\\nExec=rm -rf ~\""_s));
        QCOMPARE(Autostart::disable(), std::nullopt);
    }

    void aFolderThatCannotBeMadeIsSaid()
    {
        QFile blocker(m_home.filePath(u"file"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
        const std::optional<QString> failed = Autostart::enable({u"/opt/vorlane"_s, {}});
        QVERIFY(failed);
        QVERIFY2(failed->contains(u"cannot create the folder"_s), qPrintable(*failed));
        QVERIFY(!Autostart::isEnabled());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
