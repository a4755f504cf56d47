/*
 * Launches the built program as a separate process against a local development server and a
 * temporary folder, and checks what it does at start: the first screen it reaches, what it prints,
 * the window size in a screenshot, the permissions of what it keeps, its single-instance socket
 * and its notice about an earlier run that did not close. launch() builds the environment and
 * command line every test shares; start() and waitFor() run the program to its end within a
 * 60-second limit. initTestCase starts the server and writes the configuration that the other
 * tests read, and one test removes it and writes it back.
 */
#include "devserver.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Starts the real program and checks what a newcomer would see first.
class TestAppStart : public QObject
{
    Q_OBJECT

private:
    // exitCode stays −1 when the process did not exit normally (crashed or killed), so such a run
    // never passes a check for 0.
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
        // Every URL points at the local server, so nothing leaves the machine; the key is a marker
        // the login check searches the output for, to prove the configuration is not echoed.
        file.write(
            QStringLiteral("[vorlane]\nserver_base_url=%1\ntask_board_url=%1/tasks\nip_echo_url_1=%1/ip\n"
                           "ip_echo_url_2=%1/ip\nip_echo_url_3=%1/ip\nai_service_url=%1\n"
                           "ai_service_key=test-key-not-to-be-printed\n")
                .arg(base)
                .toUtf8());
    }

    // Starts the app; probe is VORLANE_EXIT_AFTER_FIRST_SCREEN ("" keeps it running).
    void launch(QProcess &app, const QStringList &launcher, const QString &platform, const QString &probe,
                const QString &dataDir, QProcess::ProcessChannelMode channels = QProcess::MergedChannels,
                const QString &settingsFile = {}, const QProcessEnvironment &extra = {},
                const QStringList &options = {})
    {
        // extra goes in first, so the platform, probe and config home set below win over any entry
        // of the same name in it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("VORLANE_EXIT_AFTER_FIRST_SCREEN"), probe);
        // The config home points into the temporary folder, so a default lookup cannot find the
        // developer's own configuration.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("xdg")));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(channels);
        // The config, settings file and data folder are always passed; each platform gets its own
        // default settings file, so offscreen and xcb runs share no state.
        const QStringList arguments{QStringLiteral(VORLANE_APP_PATH),
                                    QStringLiteral("--config"),
                                    m_dir.filePath(QStringLiteral("vorlane.conf")),
                                    QStringLiteral("--settings-file"),
                                    settingsFile.isEmpty() ? m_dir.filePath(platform + u"-settings.ini")
                                                           : settingsFile,
                                    QStringLiteral("--data-dir"),
                                    dataDir};
        // The launcher comes first: with {xvfb-run, -a, ...} the wrapper is started and the
        // program becomes one of its arguments.
        const QStringList command = launcher + arguments + options;
        app.start(command.first(), command.mid(1));
    }

    static Run waitFor(QProcess &app)
    {
        // On timeout the process is killed, then waited for again with the default limit so its
        // status can be read.
        if (!app.waitForFinished(60000)) {
            app.kill();
            app.waitForFinished();
        }
        // readAll reads the current channel, which holds both streams when they are merged.
        return {app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1,
                QString::fromUtf8(app.readAll())};
    }

    Run start(const QStringList &launcher, const QString &platform, const QString &png,
              const QString &dataDir = {})
    {
        QProcess app;
        // An empty dataDir means the shared "data" folder.
        launch(app, launcher, platform, png,
               dataDir.isEmpty() ? m_dir.filePath(QStringLiteral("data")) : dataDir);
        return waitFor(app);
    }

    static void verifyShowsLoginScreen(const Run &run, const QString &png, const QSize &screen)
    {
        // Exit code 0 with a probe means the program quit by itself after its first screen;
        // "employeeId: null" says nobody was signed in.
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("employeeId: null")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("first screen painted: loginPage")),
                 qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("test-key-not-to-be-printed")), qPrintable(run.output));
        // A complete configuration prints no configuration line; the missing-configuration test
        // shows that line does appear when one is due.
        QVERIFY2(!run.output.contains(QStringLiteral("Configuration:")), qPrintable(run.output));
        const QImage shot(png);
        QVERIFY(!shot.isNull());
        // As large as the screen allows, up to the preferred size, never beyond the screen.
        QVERIFY2(shot.width() >= 600 && shot.height() >= 500,
                 qPrintable(u"%1x%2"_s.arg(shot.width()).arg(shot.height())));
        QVERIFY(shot.width() <= std::min(1100, screen.width()) &&
                shot.height() <= std::min(760, screen.height()));
    }

    // The folder and everything in it, at any depth.
    static QStringList everythingIn(const QString &folder)
    {
        // The folder itself is listed, so its own permissions are checked too.
        QStringList paths{folder};
        // Hidden and System entries are included, so dot files and sockets are not missed.
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            paths.append(entries.next());
        return paths;
    }

    // Those of the paths that others may read, write or enter.
    static QStringList openToOthers(const QStringList &paths)
    {
        // Any group or other bit counts as open; only owner bits are allowed.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QStringList open;
        for (const QString &path : paths) {
            if (QFileInfo(path).permissions() & others)
                open.append(path);
        }
        return open;
    }

    // Sends the bytes to the running start's socket: what it answered once it closed the
    // connection, or nothing when it keeps the connection open.
    static std::optional<QByteArray> talkTo(const QString &socketPath, const QByteArray &sent)
    {
        // The zeroed address leaves the copied path terminated as long as it is shorter than
        // sun_path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::copy(path.begin(), path.end(), address.sun_path);
        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Closes the socket on every return below.
        const auto closePeer = qScopeGuard([peer] { ::close(peer); });
        // A failed connect returns nothing, which callers turn into "kept open", so it can never
        // pass as an empty answer.
        if (::connect(peer, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            return std::nullopt;
        // Cut short where the other side stops reading: what it took so far is what counts.
        for (qsizetype offset = 0; offset < sent.size();) {
            const ssize_t count =
                ::send(peer, sent.constData() + offset, size_t(sent.size() - offset), MSG_NOSIGNAL);
            if (count <= 0)
                break;
            offset += count;
        }
        QByteArray received;
        for (;;) {
            pollfd watched{peer, POLLIN, 0};
            // No data within 30 seconds, or a poll error, counts as a connection kept open.
            if (::poll(&watched, 1, 30000) <= 0)
                return std::nullopt;
            char buffer[256];
            const ssize_t count = ::recv(peer, buffer, sizeof buffer, 0);
            // recv returns 0 on an orderly close: the bytes collected so far, possibly none, are
            // the answer; an error ends the same way.
            if (count <= 0)
                return received;
            received.append(buffer, count);
        }
    }

    DevServer m_server;
    QTemporaryDir m_dir;

private slots:
    // QtTest runs initTestCase before every other slot, whatever the declaration order, so the
    // server and configuration exist here.
    void taskBoardModuleIsFoundOutsideTheProgram()
    {
        // Loaded on the first visit from lib/vorlane/ beside the program's folder, where the
        // install puts it too; the program itself does not name the web engine among its
        // libraries, so no start pays for it.
        const QFileInfo program(QStringLiteral(VORLANE_APP_PATH));
        // cleanPath resolves the "..", so the expected text matches a program that prints the path
        // already resolved.
        const QString module =
            QDir::cleanPath(program.dir().filePath(u"../lib/vorlane/vorlane-taskboard.so"_s));
        const Run run =
            start({}, QStringLiteral("offscreen"), QStringLiteral("1"), m_dir.filePath(u"module"_s));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(u"Task board module: " + module + u'\n'), qPrintable(run.output));
        QFile binary(program.filePath());
        QVERIFY(binary.open(QIODevice::ReadOnly));
        // The whole binary is searched for the library's name; linking it would leave that name
        // among its dynamic dependencies.
        QVERIFY(!binary.readAll().contains("libQt6WebEngine"));
    }

    void initTestCase()
    {
        // The server's output goes into the failure message, so a failed start shows why.
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        writeConfig(m_dir.filePath(QStringLiteral("vorlane.conf")));
    }

    void headlessStartShowsLoginScreenAndQuits()
    {
        const QString png = m_dir.filePath(QStringLiteral("offscreen.png"));
        // The offscreen platform has one 800x800 screen.
        verifyShowsLoginScreen(start({}, QStringLiteral("offscreen"), png), png, QSize(800, 800));
    }

    void realWindowUnderXvfb()
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        // Machines without the tool report this test as skipped rather than failed.
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed");
        const QString png = m_dir.filePath(QStringLiteral("xvfb.png"));
        // -a picks a free display number; -s passes the server a 1280x1024 screen, matching the
        // bounds checked.
        verifyShowsLoginScreen(start({xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
                                      QStringLiteral("-screen 0 1280x1024x24")},
                                     QStringLiteral("xcb"), png),
                               png, QSize(1280, 1024));
    }

    void missingConfigurationIsReportedAndAppStillOpens()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("vorlane.conf")));
        const Run run = start({}, QStringLiteral("offscreen"), QStringLiteral("1"));
        // Written back straight after the run and before any check, so a failing check cannot
        // leave later tests without configuration.
        writeConfig(m_dir.filePath(QStringLiteral("vorlane.conf")));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("Configuration: server_base_url is not set")),
                 qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("first screen painted: loginPage")),
                 qPrintable(run.output));
    }

    void aStartToTheLockScreenIsProbedToo()
    {
        // A known employee without a session: the lock screen, whose own area is all covered.
        const QString settingsFile = m_dir.filePath(u"lock-settings.ini"_s);
        QFile settings(settingsFile);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // An employee id with no session data is what leads to the lock page.
        settings.write("[General]\nemployee_id=1001\n");
        settings.close();
        QProcess app;
        // Its own data folder, so no state from other tests reaches this start.
        launch(app, {}, u"offscreen"_s, u"1"_s, m_dir.filePath(u"lock-data"_s), QProcess::MergedChannels,
               settingsFile);
        const Run run = waitFor(app);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(u"first screen painted: lockPage"_s), qPrintable(run.output));
    }

    void minimizedWithoutATrayStartsMinimized()
    {
        // Offscreen has no tray: the window starts minimized, and the first screen is chosen
        // without waiting for a paint that a minimized window may never get.
        QProcess app;
        launch(app, {}, QStringLiteral("offscreen"), QStringLiteral("1"), m_dir.filePath(u"minimized"_s),
               QProcess::MergedChannels, {}, {}, {u"--minimized"_s});
        const Run run = waitFor(app);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(u"first screen opened out of sight: loginPage (window minimized)"_s),
                 qPrintable(run.output));
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("help") << u"--help"_s
                              << QStringList{u"--config FILE"_s,
                                             u"$VORLANE_CONFIG"_s,
                                             u"xdg/Vorlane/vorlane.conf"_s,
                                             u"VORLANE_SERVER_BASE_URL"_s,
                                             u"VORLANE_AI_SERVICE_KEY"_s,
                                             u"vorlane.log"_s,
                                             u"--data-dir"_s,
                                             u"--minimized"_s};
        QTest::newRow("version") << u"--version"_s << QStringList{u"Vorlane " VORLANE_VERSION ""_s};
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, expected);
        // Nothing that could reach a window system.
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these removed a start that reached for a window system would fail, so exit code 0
        // shows the option is handled before one is needed.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("xdg")));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(VORLANE_APP_PATH), {option});
        const Run run = waitFor(app);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        for (const QString &text : expected)
            QVERIFY2(run.output.contains(text), qPrintable(run.output));
    }

    void noThreadStartsBeforeTheApplicationObject()
    {
        // The first thread that reaches Qt becomes its main thread: one started before the
        // application object may take that place ("QApplication was not created in the main()
        // thread"). The watch is preloaded into the app and says when a thread starts too early.
        QProcess app;
        QProcessEnvironment preload;
        // Passed as extra, so it reaches the program alongside the usual variables.
        preload.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(THREAD_WATCH_PATH));
        launch(app, {}, QStringLiteral("offscreen"), QStringLiteral("1"), m_dir.filePath(u"threads"_s),
               QProcess::MergedChannels, {}, preload);
        const Run run = waitFor(app);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // Proves the watch was loaded; without this line the missing warning below would prove
        // nothing.
        QVERIFY2(run.output.contains(u"thread watch: on"_s), qPrintable(run.output));
        QVERIFY2(run.output.contains(u"first screen painted: loginPage"_s), qPrintable(run.output));
        QVERIFY2(!run.output.contains(u"before the application object"_s), qPrintable(run.output));
    }

    void whatTheAppKeepsIsTheUsersAlone()
    {
        // Neither level exists yet, so the program must create both.
        const QString dataDir = m_dir.filePath(u"private/data"_s); // made by the app
        // The settings file's folder is the user's own, left as the user has it.
        const QString settingsDir = m_dir.filePath(u"private-settings"_s);
        const QString settingsFile = settingsDir + u"/settings.ini"_s;
        // Owner may do all, group and others may read and enter; the last check confirms the run
        // leaves these bits as they were.
        const QFileDevice::Permissions openFolder =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QDir().mkpath(settingsDir));
        QVERIFY(QFile::setPermissions(settingsDir, openFolder));
        // Everything under the data folder, but only the files of the settings folder, not the
        // folder itself.
        const auto kept = [&] {
            QStringList paths = everythingIn(dataDir);
            for (const QString &name : QDir(settingsDir).entryList(QDir::Files | QDir::Hidden | QDir::System))
                paths.append(QDir(settingsDir).filePath(name));
            return paths;
        };
        const auto startApp = [&] {
            QProcess app;
            launch(app, {}, QStringLiteral("offscreen"), QStringLiteral("1"), dataDir,
                   QProcess::MergedChannels, settingsFile);
            return waitFor(app);
        };

        const Run first = startApp();
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QVERIFY(QFile::exists(QDir(dataDir).filePath(u"vorlane.log"_s)));
        QCOMPARE(openToOthers(kept()), QStringList());
        // The first run creates everything closed, so there is nothing to tighten and no message.
        QVERIFY(!first.output.contains(u"Made readable by this user only"_s));

        // Left open to others by an earlier version: tightened at the next start, said in one line.
        QFile settings(settingsFile);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nemployee_id=\n"); // no employee: the store is cleared, so written
        settings.close();
        const QStringList loose{dataDir,
                                dataDir + u"/vorlane.log"_s,
                                dataDir + u"/vorlane.log.1"_s,
                                dataDir + u"/attendance.db"_s,
                                dataDir + u"/attendance.db-wal"_s,
                                settingsFile};
        // Opening for append creates any missing file, such as the rotated log or the WAL file, so
        // all six paths exist before read bits are added.
        for (const QString &path : loose) {
            QFile file(path);
            if (!QFileInfo(path).isDir())
                QVERIFY(file.open(QIODevice::Append));
            QVERIFY(
                file.setPermissions(file.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // Confirms the second run has something to tighten.
        QCOMPARE(openToOthers(loose), loose);
        const Run second = startApp();
        QVERIFY2(second.exitCode == 0, qPrintable(second.output));
        QVERIFY2(second.output.contains(u"first screen painted: loginPage"_s), qPrintable(second.output));
        QCOMPARE(openToOthers(kept()), QStringList());
        // One line covers all six paths, and the loop below checks that each is named in the
        // output.
        QCOMPARE(second.output.count(u"Made readable by this user only"_s), 1);
        for (const QString &path : loose)
            QVERIFY2(second.output.contains(path), qPrintable(path));
        // Only the user's own folder keeps its open bits.
        QCOMPARE(QFileInfo(settingsDir).permissions() & openFolder, openFolder);
    }

    void whatIsNotTheRequestActivatesNothing()
    {
        const QString dataDir = m_dir.filePath(u"peers"_s);
        QProcess first;
        QString firstOutput;
        // QTRY loops spin the event loop, so this lambda collects output while they wait.
        connect(&first, &QProcess::readyRead, this,
                [&] { firstOutput += QString::fromUtf8(first.readAll()); });
        // An empty probe keeps the first start running.
        launch(first, {}, QStringLiteral("offscreen"), {}, dataDir);
        // Kills it on every way out, failed checks included.
        const auto stopFirst = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished();
        });
        QTRY_VERIFY2_WITH_TIMEOUT(firstOutput.contains(u"employeeId: null"_s), qPrintable(firstOutput),
                                  30000);
        const QString socketPath = QDir(dataDir).filePath(u"vorlane.socket"_s);
        QVERIFY(QFileInfo::exists(socketPath));
        // The socket itself must be owner-only.
        QCOMPARE(openToOthers({socketPath}), QStringList());

        // Each is answered with nothing and its connection closed, a flood after 64 bytes.
        const QList<QByteArray> unanswered{"hello\nactivate\n", "activate \n", QByteArray(1 << 20, 'a')};
        for (const QByteArray &sent : unanswered)
            QCOMPARE(talkTo(socketPath, sent).value_or("kept open"), QByteArray());
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY2(!firstOutput.contains(u"A second start asked"_s), qPrintable(firstOutput));
        // Still listening, and the request alone is answered.
        QCOMPARE(talkTo(socketPath, "activate\n").value_or("kept open"), QByteArray("activated\n"));
        QTRY_VERIFY2_WITH_TIMEOUT(firstOutput.contains(u"A second start asked"_s), qPrintable(firstOutput),
                                  30000);
    }

    void secondStartBringsTheFirstToTheFrontAndLeaves()
    {
        const QString dataDir = m_dir.filePath(QStringLiteral("single"));
        QProcess first;
        QString firstOutput;
        connect(&first, &QProcess::readyRead, this,
                [&] { firstOutput += QString::fromUtf8(first.readAll()); });
        launch(first, {}, QStringLiteral("offscreen"), {}, dataDir);
        // Routed to its first screen: the event loop runs and later starts are listened for.
        QTRY_VERIFY2_WITH_TIMEOUT(firstOutput.contains(u"employeeId: null"_s), qPrintable(firstOutput),
                                  30000);

        // What it prints itself, on standard output; the toolkit's own warnings go elsewhere.
        QProcess secondStart;
        // Separate channels keep the toolkit's warnings on standard error out of the exact compare
        // below.
        launch(secondStart, {}, QStringLiteral("offscreen"), QStringLiteral("1"), dataDir,
               QProcess::SeparateChannels);
        QVERIFY(secondStart.waitForFinished(60000));
        const Run second{secondStart.exitCode(), QString::fromUtf8(secondStart.readAllStandardOutput())};
        QVERIFY2(second.exitCode == 0, qPrintable(second.output));
        QVERIFY2(second.output.trimmed() == u"Vorlane is already running: brought its window to the front"_s,
                 qPrintable(second.output));
        QTRY_VERIFY2_WITH_TIMEOUT(firstOutput.contains(u"A second start asked for the window"_s),
                                  qPrintable(firstOutput), 30000);
        QCOMPARE(first.state(), QProcess::Running);

        // Killed, it leaves its lock and socket behind: the next start takes them over.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(QDir(dataDir).filePath(u"vorlane.lock"_s)));
        QFile log(QDir(dataDir).filePath(u"vorlane.log"_s));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The first space-separated field of the log's last line: the stamp the next start must
        // report.
        const QString lastStamp =
            QString::fromUtf8(log.readAll()).trimmed().split(u'\n').last().section(u' ', 0, 0);
        log.close();
        const Run next = start({}, QStringLiteral("offscreen"), QStringLiteral("1"), dataDir);
        QVERIFY2(next.exitCode == 0, qPrintable(next.output));
        QVERIFY2(next.output.contains(u"first screen painted: loginPage"_s), qPrintable(next.output));
        QVERIFY(!next.output.contains(u"already running"_s));
        // The log tells of the run that did not close, and when it last wrote.
        QVERIFY(!firstOutput.contains(u"ended without closing"_s));
        QVERIFY2(next.output.contains(u"The previous run ended without closing"_s), qPrintable(next.output));
        QVERIFY2(next.output.contains(u"the last line it wrote to the log is from "_s + lastStamp),
                 qPrintable(lastStamp + u'\n' + next.output));
        // That run closed: the one after has nothing to tell.
        const Run after = start({}, QStringLiteral("offscreen"), QStringLiteral("1"), dataDir);
        QVERIFY2(!after.output.contains(u"ended without closing"_s), qPrintable(after.output));
    }
};

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_appstart.moc"
