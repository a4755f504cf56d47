#include "devserver.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Starts the real program and checks what a newcomer would see first.
class TestAppStart : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        int exitCode = -1;
        QString output;
    };

    void writeConfig(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString base = m_server.baseUrl();
        file.write(
            QStringLiteral("[vorlane]\nserver_base_url=%1\ntask_board_url=%1/tasks\nip_echo_url_1=%1/ip\n"
                           "ip_echo_url_2=%1/ip\nip_echo_url_3=%1/ip\nai_service_url=%1\n"
                           "ai_service_key=test-key-not-to-be-printed\n")
                .arg(base)
                .toUtf8());
    }

    Run start(const QStringList &launcher, const QString &platform, const QString &png)
    {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("VORLANE_EXIT_AFTER_FIRST_SCREEN"), png);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("xdg")));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList arguments{QStringLiteral(VORLANE_APP_PATH),
                                    QStringLiteral("--config"),
                                    m_dir.filePath(QStringLiteral("vorlane.conf")),
                                    QStringLiteral("--settings-file"),
                                    m_dir.filePath(platform + u"-settings.ini"),
                                    QStringLiteral("--data-dir"),
                                    m_dir.filePath(QStringLiteral("data"))};
        const QStringList command = launcher + arguments;
        app.start(command.first(), command.mid(1));
        if (!app.waitForFinished(60000)) {
            app.kill();
            app.waitForFinished();
        }
        return {app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1,
                QString::fromUtf8(app.readAll())};
    }

    static void verifyShowsLoginScreen(const Run &run, const QString &png)
    {
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("employeeId: null")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("first screen painted: loginPage")),
                 qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("test-key-not-to-be-printed")), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("Configuration:")), qPrintable(run.output));
        const QImage shot(png);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 800 && shot.height() >= 600);
    }

    DevServer m_server;
    QTemporaryDir m_dir;

private slots:
    void taskBoardModuleLiesBesideAndOutsideTheProgram()
    {
        // Loaded on the first visit from beside the program; the program itself does not name
        // the web engine among its libraries, so no start pays for it.
        const QFileInfo program(QStringLiteral(VORLANE_APP_PATH));
        QVERIFY(QFileInfo::exists(program.dir().filePath(QStringLiteral("vorlane-taskboard.so"))));
        QFile binary(program.filePath());
        QVERIFY(binary.open(QIODevice::ReadOnly));
        QVERIFY(!binary.readAll().contains("libQt6WebEngine"));
    }

    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        writeConfig(m_dir.filePath(QStringLiteral("vorlane.conf")));
    }

    void headlessStartShowsLoginScreenAndQuits()
    {
        const QString png = m_dir.filePath(QStringLiteral("offscreen.png"));
        verifyShowsLoginScreen(start({}, QStringLiteral("offscreen"), png), png);
    }

    void realWindowUnderXvfb()
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed");
        const QString png = m_dir.filePath(QStringLiteral("xvfb.png"));
        verifyShowsLoginScreen(start({xvfbRun, QStringLiteral("-a")}, QStringLiteral("xcb"), png), png);
    }

    void missingConfigurationIsReportedAndAppStillOpens()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("vorlane.conf")));
        const Run run = start({}, QStringLiteral("offscreen"), QStringLiteral("1"));
        writeConfig(m_dir.filePath(QStringLiteral("vorlane.conf")));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("Configuration: server_base_url is not set")),
                 qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("first screen painted: loginPage")),
                 qPrintable(run.output));
    }
};

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_appstart.moc"
