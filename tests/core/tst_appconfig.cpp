#include "core/appconfig.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAppConfig : public QObject
{
    Q_OBJECT

private:
    QString writeConfig(const QString &dir, const QString &body)
    {
        QDir().mkpath(dir);
        const QString path = QDir(dir).filePath(QStringLiteral("vorlane.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(body.toUtf8());
        return path;
    }

    static QString fullConfig(const QString &base)
    {
        return u"[vorlane]\nserver_base_url=" + base +
               u"\ntask_board_url=http://127.0.0.1:1/board\nip_echo_url_1=http://127.0.0.1:1/ip\n"
               u"ip_echo_url_2=http://127.0.0.1:1/ip\nip_echo_url_3=http://127.0.0.1:1/ip\n"
               u"ai_service_url=http://127.0.0.1:1\nai_service_key=k-123\n";
    }

private slots:
    void lookupOrder_data()
    {
        QTest::addColumn<bool>("explicitFile");
        QTest::addColumn<bool>("environmentFile");
        QTest::addColumn<bool>("userFile");
        QTest::addColumn<bool>("besideExecutable");
        QTest::addColumn<QString>("expectedBase");
        QTest::newRow("--config wins over all") << true << true << true << true << "http://explicit";
        QTest::newRow("VORLANE_CONFIG next") << false << true << true << true << "http://environment";
        QTest::newRow("user config folder next") << false << false << true << true << "http://user";
        QTest::newRow("beside the executable last") << false << false << false << true << "http://beside";
        QTest::newRow("none found") << false << false << false << false << "";
    }

    void lookupOrder()
    {
        QFETCH(bool, explicitFile);
        QFETCH(bool, environmentFile);
        QFETCH(bool, userFile);
        QFETCH(bool, besideExecutable);
        QFETCH(QString, expectedBase);

        QTemporaryDir root;
        AppConfig::Locations locations{.explicitFile = {},
                                       .userConfigDir = root.filePath(QStringLiteral("user")),
                                       .executableDir = root.filePath(QStringLiteral("bin"))};
        QProcessEnvironment environment;
        if (explicitFile)
            locations.explicitFile = writeConfig(root.filePath(QStringLiteral("explicit")),
                                                 fullConfig(QStringLiteral("http://explicit")));
        if (environmentFile)
            environment.insert(QStringLiteral("VORLANE_CONFIG"),
                               writeConfig(root.filePath(QStringLiteral("env")),
                                           fullConfig(QStringLiteral("http://environment"))));
        if (userFile)
            writeConfig(locations.userConfigDir, fullConfig(QStringLiteral("http://user")));
        if (besideExecutable)
            writeConfig(locations.executableDir, fullConfig(QStringLiteral("http://beside")));

        const AppConfig config = AppConfig::load(locations, environment);
        QCOMPARE(config.serverBaseUrl(), expectedBase);
        QCOMPARE(config.missingKeys().isEmpty(), !expectedBase.isEmpty());
    }

    void environmentOverridesEachKey()
    {
        QTemporaryDir root;
        const QString file = writeConfig(root.path(), fullConfig(QStringLiteral("http://file/")));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("VORLANE_AI_SERVICE_KEY"), QStringLiteral("from-env"));
        environment.insert(QStringLiteral("VORLANE_IP_ECHO_URL_2"), QStringLiteral("http://127.0.0.1:2/ip"));
        const AppConfig config =
            AppConfig::load({.explicitFile = file, .userConfigDir = {}, .executableDir = {}}, environment);
        QCOMPARE(config.aiServiceKey(), QStringLiteral("from-env"));
        QCOMPARE(config.ipEchoUrls(), QStringList({QStringLiteral("http://127.0.0.1:1/ip"),
                                                   QStringLiteral("http://127.0.0.1:2/ip"),
                                                   QStringLiteral("http://127.0.0.1:1/ip")}));
        // Endpoint paths are appended, so a trailing slash would double up.
        QCOMPARE(config.serverBaseUrl(), QStringLiteral("http://file"));
    }

    void missingValueNamesKeyAndWhereItWasLookedFor()
    {
        QTemporaryDir root;
        const QString file =
            writeConfig(root.path(),
                        QStringLiteral("[vorlane]\nserver_base_url=http://x\nai_service_key=secret-value\n"));
        const AppConfig config =
            AppConfig::load({.explicitFile = file, .userConfigDir = {}, .executableDir = {}}, {});
        QVERIFY(config.missingKeys().contains(QStringLiteral("task_board_url")));
        QVERIFY(!config.missingKeys().contains(QStringLiteral("ai_service_key")));
        const QString message = config.missingMessage(QStringLiteral("task_board_url"));
        QVERIFY2(message.contains(QStringLiteral("task_board_url")), qPrintable(message));
        QVERIFY2(message.contains(file), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("VORLANE_TASK_BOARD_URL")), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("secret-value")));
    }

    void noticeSaysWhichValuesAndWhereToSetThem_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one key, file read")
            << true << QStringList{"server_base_url"}
            << QStringList{"server_base_url is not set. Set it under [vorlane] in ",
                           "/user/vorlane.conf, or with the environment "
                           "variable VORLANE_SERVER_BASE_URL."};
        QTest::newRow("no file")
            << false << QStringList{"server_base_url", "task_board_url"}
            << QStringList{
                   "server_base_url, task_board_url are not set. Set them under [vorlane] in a file at ",
                   "/user/vorlane.conf or ",
                   "/exe/vorlane.conf, or with the environment variables VORLANE_<KEY>."};
    }

    void noticeSaysWhichValuesAndWhereToSetThem()
    {
        QFETCH(bool, fileExists);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, expected);
        QTemporaryDir root;
        if (fileExists)
            writeConfig(root.filePath(QStringLiteral("user")),
                        QStringLiteral("[vorlane]\nai_service_key=k-1\n"));
        const AppConfig config = AppConfig::load({.explicitFile = {},
                                                  .userConfigDir = root.filePath(QStringLiteral("user")),
                                                  .executableDir = root.filePath(QStringLiteral("exe"))},
                                                 {});
        const QString notice = config.missingNotice(keys);
        QCOMPARE(notice.startsWith(expected.constFirst()), true);
        qsizetype at = 0;
        for (const QString &part : expected) {
            at = notice.indexOf(part, at);
            QVERIFY2(at >= 0, qPrintable(notice + u" lacks " + part));
        }
        QVERIFY(notice.endsWith(expected.constLast()));
        QVERIFY(!notice.contains(QStringLiteral("k-1")));
    }

    void valuesAreTheRawTextAfterTheEqualsSign_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma") << "ip_echo_url_1=https://echo.example/?format=text,plain"
                               << "ip_echo_url_1"
                               << "https://echo.example/?format=text,plain";
        QTest::newRow("semicolon") << "task_board_url=https://board.example/app;jsessionid=abc"
                                   << "task_board_url"
                                   << "https://board.example/app;jsessionid=abc";
        QTest::newRow("equals signs and a hash") << "ai_service_url=https://ai.example/?a=b&c=d#e"
                                                 << "ai_service_url"
                                                 << "https://ai.example/?a=b&c=d#e";
        QTest::newRow("blanks around") << "  ai_service_key =   k-1 2  "
                                       << "ai_service_key"
                                       << "k-1 2";
        QTest::newRow("quotes as written") << "ai_service_key=\"k;1\""
                                           << "ai_service_key"
                                           << "\"k;1\"";
        QTest::newRow("percent and backslash") << "ai_service_key=a%20b\\c"
                                               << "ai_service_key"
                                               << "a%20b\\c";
        QTest::newRow("comment line") << "; ai_service_key=commented"
                                      << "ai_service_key"
                                      << "";
    }

    void valuesAreTheRawTextAfterTheEqualsSign()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString file = writeConfig(
            root.path(), u"[other]\nai_service_key=from-another-group\n[vorlane]\r\n"_s + line + u"\r\n"_s);
        const AppConfig config =
            AppConfig::load({.explicitFile = file, .userConfigDir = {}, .executableDir = {}}, {});
        QCOMPARE(config.value(key), expected);
        QCOMPARE(config.fileProblem(), QString());
    }

    void lineThatIsNotKeyValueIsReported()
    {
        QTemporaryDir root;
        const QString file =
            writeConfig(root.path(), QStringLiteral("[vorlane]\nserver_base_url=http://x\nnot a setting\n"));
        const AppConfig config =
            AppConfig::load({.explicitFile = file, .userConfigDir = {}, .executableDir = {}}, {});
        QCOMPARE(config.serverBaseUrl(), QStringLiteral("http://x"));
        QVERIFY2(config.fileProblem().contains(QStringLiteral("line 3")), qPrintable(config.fileProblem()));
    }

    void addressesAreCheckedAtStart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("line"); // the one line printed about it, "" for none
        const QString notHttp = u"\" is not an http:// or https:// address with a host"_s;
        QTest::newRow("https") << u"server_base_url"_s << u"https://att.example"_s << false << u""_s;
        QTest::newRow("https in capitals")
            << u"server_base_url"_s << u"HTTPS://Att.Example"_s << false << u""_s;
        QTest::newRow("http to 127.0.0.1")
            << u"server_base_url"_s << u"http://127.0.0.1:8080"_s << false << u""_s;
        QTest::newRow("http to localhost")
            << u"ai_service_url"_s << u"http://localhost:9"_s << false << u""_s;
        QTest::newRow("http to ::1") << u"task_board_url"_s << u"http://[::1]:8080/tasks"_s << false << u""_s;
        QTest::newRow("file") << u"server_base_url"_s << u"file:///srv/replies"_s << true
                              << u"Configuration: server_base_url is refused: \"file:///srv/replies"_s +
                                     notHttp;
        QTest::newRow("javascript") << u"task_board_url"_s << u"javascript:alert(1)"_s << true
                                    << u"task_board_url is refused: \"javascript:alert(1)"_s + notHttp;
        QTest::newRow("no scheme") << u"ip_echo_url_1"_s << u"echo.example/ip"_s << true
                                   << u"ip_echo_url_1 is refused"_s;
        QTest::newRow("host and port only")
            << u"server_base_url"_s << u"localhost:8080"_s << true << u"server_base_url is refused"_s;
        QTest::newRow("no host") << u"ai_service_url"_s << u"http:///v1"_s << true
                                 << u"ai_service_url is refused"_s;
        QTest::newRow("ftp, password not printed")
            << u"ip_echo_url_2"_s << u"ftp://me:hunter2@echo.example"_s << true
            << u"ip_echo_url_2 is refused: \"ftp://echo.example"_s + notHttp;
        QTest::newRow("base ending in /api") << u"server_base_url"_s << u"https://att.example/api/"_s << false
                                             << u"Configuration: server_base_url https://att.example/api "
                                                u"ends in /api, likely by mistake: requests "
                                                u"go to https://att.example/api/api/login.php"_s;
        QTest::newRow("http server elsewhere")
            << u"server_base_url"_s << u"http://att.example"_s << false
            << u"Configuration: server_base_url is an unencrypted http:// address to att.example: the "
               u"employee's password travels unencrypted to it; use https://"_s;
        QTest::newRow("http AI service elsewhere")
            << u"ai_service_url"_s << u"http://me:pw@10.1.2.3:8080"_s << false
            << u"ai_service_url is an unencrypted http:// address to 10.1.2.3: the AI key travels unencrypted"_s;
        QTest::newRow("http task board elsewhere") << u"task_board_url"_s << u"http://board.example/app"_s
                                                   << false << u"passwords included, travels unencrypted"_s;
        // The public address carries no secret.
        QTest::newRow("http IP echo elsewhere")
            << u"ip_echo_url_3"_s << u"http://echo.example"_s << false << u""_s;
    }

    void addressesAreCheckedAtStart()
    {
        QFETCH(QString, key);
        QFETCH(QString, address);
        QFETCH(bool, refused);
        QFETCH(QString, line);
        QProcessEnvironment environment;
        environment.insert(AppConfig::environmentName(key), address);
        const AppConfig config = AppConfig::load({}, environment);

        QStringList lines = config.warnings();
        if (refused)
            lines.append(config.missingMessage(key));
        QCOMPARE(lines.size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty())
            QVERIFY2(lines[0].contains(line), qPrintable(lines[0]));
        QVERIFY(!lines.join(u'\n').contains(u"hunter2"_s) && !lines.join(u'\n').contains(u"pw@"_s));
        // A refused address is not used: what needs it says it is not configured.
        QCOMPARE(config.missingKeys().contains(key), refused);
        QCOMPARE(config.has(key), !refused);
        if (refused)
            QVERIFY(
                config.missingNotice({key}).startsWith(key + u" is not set to an http(s) address. Set it"));
    }

    void unreadableExplicitFileIsReported()
    {
        const AppConfig config = AppConfig::load({.explicitFile = QStringLiteral("/nonexistent/vorlane.conf"),
                                                  .userConfigDir = {},
                                                  .executableDir = {}},
                                                 {});
        QVERIFY(config.fileProblem().contains(QStringLiteral("/nonexistent/vorlane.conf")));
        QCOMPARE(config.missingKeys().size(), AppConfig::allKeys().size());
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
