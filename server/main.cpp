/*
 * Parses the command line, opens the SQLite store, optionally seeds demo data, registers every
 * route on one Router and serves them over HTTP, and optionally HTTPS, from a single
 * DevHttpServer. All option checks run before the database is opened. Each failure prints a
 * message on stderr and ends the process with status 1. The stdout lines (the listening URLs, then
 * the demo accounts) are flushed one at a time, so a process reading them learns the bound port as
 * soon as it is known.
 */
#include "database.h"
#include "devhttpserver.h"
#include "router.h"
#include "routes.h"
#include "seed.h"
#include "testcontrol.h"
#include "timestamps.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <cstdio>
#include <memory>
#include <sodium.h>

namespace {

// Always returns 1, so main can write "return fail(...)".
int fail(const QString &message)
{
    std::fprintf(stderr, "vorlane-devserver: %s\n", qPrintable(message));
    return 1;
}

// Flushes after every line, because stdout going to a pipe would otherwise be held in a buffer.
void printLine(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The server side of TLS from a PEM certificate and its unencrypted PEM key (RSA or EC).
std::optional<QSslConfiguration> tlsConfiguration(const QString &certificatePath, const QString &keyPath,
                                                  QString *error)
{
    // The certificate file may hold a whole chain; an empty result means the file is missing or
    // holds no PEM certificate.
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certificatePath);
    if (chain.isEmpty()) {
        *error = QStringLiteral("no PEM certificate in \"%1\"").arg(certificatePath);
        return std::nullopt;
    }
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the key \"%1\"").arg(keyPath);
        return std::nullopt;
    }
    const QByteArray pem = keyFile.readAll();
    // The key type is not known in advance, so EC is tried first and RSA second. A
    // passphrase-protected key fails both attempts.
    QSslKey key(pem, QSsl::Ec);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Rsa);
    if (key.isNull()) {
        *error = QStringLiteral("no unencrypted PEM key (EC or RSA) in \"%1\"").arg(keyPath);
        return std::nullopt;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    // Clients are not asked for certificates.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorlane-devserver"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORLANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference attendance server for Vorlane"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption dbOption(
        QStringLiteral("db"), QStringLiteral("SQLite file (default: in memory)."), QStringLiteral("FILE"));
    const QCommandLineOption seedOption(QStringLiteral("seed-demo"),
                                        QStringLiteral("Add demo employees and data."));
    const QCommandLineOption controlOption(
        QStringLiteral("test-control"), QStringLiteral("Enable the /__control/ endpoints (loopback only)."));
    const QCommandLineOption aiKeyOption(
        QStringLiteral("ai-key"),
        QStringLiteral("Key expected by /v1/messages (default: $VORLANE_DEVSERVER_AI_KEY)."),
        QStringLiteral("KEY"));
    const QCommandLineOption todayOption(
        QStringLiteral("today"),
        QStringLiteral("The date the demo data and the summaries count as today (default: the system date)."),
        QStringLiteral("yyyy-MM-dd"));
    const QCommandLineOption tlsCertOption(
        QStringLiteral("tls-cert"),
        QStringLiteral("PEM certificate: also serve HTTPS, on --tls-port (with --tls-key)."),
        QStringLiteral("FILE"));
    const QCommandLineOption tlsKeyOption(QStringLiteral("tls-key"),
                                          QStringLiteral("Unencrypted PEM key of --tls-cert."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption tlsPortOption(QStringLiteral("tls-port"),
                                           QStringLiteral("HTTPS port; 0 picks a free one (default)."),
                                           QStringLiteral("N"), QStringLiteral("0"));
    parser.addOptions({hostOption, portOption, dbOption, seedOption, controlOption, aiKeyOption, todayOption,
                       tlsCertOption, tlsKeyOption, tlsPortOption});
    parser.process(app);

    const QString host = parser.value(hostOption);
    // localhost is mapped by hand because QHostAddress parses only numeric addresses; any other
    // text that does not parse is refused.
    const QHostAddress address =
        host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
    if (address.isNull())
        return fail(QStringLiteral("--host needs an IP address or localhost, not \"%1\"").arg(host));
    bool portOk = false;
    // Both ports accept 0, which lets the system pick one; the printed lines then show the real
    // port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("--port needs a number from 0 to 65535"));
    const uint tlsPort = parser.value(tlsPortOption).toUInt(&portOk);
    if (!portOk || tlsPort > 65535)
        return fail(QStringLiteral("--tls-port needs a number from 0 to 65535"));
    // Giving only one of the two is an error; giving neither means HTTP only.
    if (parser.isSet(tlsCertOption) != parser.isSet(tlsKeyOption))
        return fail(QStringLiteral("--tls-cert and --tls-key go together"));
    const bool testControl = parser.isSet(controlOption);
    // The check is made on the listen address, so control endpoints can only be reached through
    // loopback.
    if (testControl && !address.isLoopback())
        return fail(QStringLiteral("--test-control is only allowed on a loopback address"));
    const std::optional<QDate> fixedToday =
        parser.isSet(todayOption) ? parseDate(parser.value(todayOption)) : std::nullopt;
    if (parser.isSet(todayOption) && !fixedToday)
        return fail(QStringLiteral("--today needs a date as yyyy-MM-dd"));
    // Evaluated on every call, so without --today the date follows the system clock while the
    // server keeps running.
    const auto today = [fixedToday] { return fixedToday.value_or(QDate::currentDate()); };
    // Done before the database, seeding and routes, so libsodium is ready before any password is
    // hashed or checked.
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium could not be initialised"));

    Database database;
    QString error;
    const QString dbPath = parser.value(dbOption);
    if (!database.open(dbPath, &error))
        return fail(QStringLiteral("cannot use database \"%1\": %2").arg(dbPath, error));
    // seedDemo returns the lines to print after the listening URLs, or nullopt when writing
    // failed.
    std::optional<QStringList> demoAccounts;
    if (parser.isSet(seedOption)) {
        demoAccounts = seedDemo(database, today());
        if (!demoAccounts)
            return fail(QStringLiteral("could not write the demo data"));
    }

    Router router;
    // Handlers keep references to database, and the server keeps one to router; both live in main
    // until exec returns.
    addSigninRoutes(router, database);
    addAttendanceRoutes(router, database);
    addCalendarRoutes(router, database);
    addStatusRoute(router, database, today);
    addLeaveRoutes(router, database);
    addIpRoute(router);
    addTaskBoardRoute(router);
    // A key given on the command line takes precedence over the environment variable.
    addAiRoute(router, parser.isSet(aiKeyOption) ? parser.value(aiKeyOption)
                                                 : qEnvironmentVariable("VORLANE_DEVSERVER_AI_KEY"));

    // Without --test-control the server gets a null control and skips request logging, faults and
    // the control paths.
    const std::unique_ptr<TestControl> control =
        testControl ? std::make_unique<TestControl>(database) : nullptr;
    DevHttpServer server(router, control.get());
    // The range check above makes this narrowing cast exact.
    const quint16 boundPort = server.listenOn(address, static_cast<quint16>(port), &error);
    if (boundPort == 0)
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(host).arg(port).arg(error));

    quint16 boundTlsPort = 0;
    // HTTPS is a second listener on the same server, so both ports share the routes, the control
    // endpoints and the faults.
    if (parser.isSet(tlsCertOption)) {
        const std::optional<QSslConfiguration> tls =
            tlsConfiguration(parser.value(tlsCertOption), parser.value(tlsKeyOption), &error);
        if (!tls)
            return fail(error);
        boundTlsPort = server.listenOn(address, static_cast<quint16>(tlsPort), &error, tls);
        if (boundTlsPort == 0)
            return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(host).arg(tlsPort).arg(error));
    }

    const QString shownHost = address.protocol() == QAbstractSocket::IPv6Protocol
                                  ? QStringLiteral("[%1]").arg(address.toString())
                                  : address.toString();
    printLine(QStringLiteral("listening on http://%1:%2").arg(shownHost).arg(boundPort));
    if (boundTlsPort != 0)
        printLine(QStringLiteral("listening on https://%1:%2").arg(shownHost).arg(boundTlsPort));
    if (demoAccounts) {
        for (const QString &line : *demoAccounts)
            printLine(line);
    }
    return QCoreApplication::exec();
}
