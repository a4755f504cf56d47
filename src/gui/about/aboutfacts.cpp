/*
 * Collects the facts shown in the About dialog and copied for support, turns them into labelled
 * rows and plain "Label: value" text, and builds the diagnostics text with known secret values
 * filtered out. gather reads the build macros, the config, the settings store and the data folder
 * in one pass. The waiting-records count stays unset until setWaitingRecords is called, and until
 * then rows shows "counting...". diagnosticsText joins text() with the given log lines and passes
 * the whole result, facts included, through SecretFilter with the list that secrets builds.
 */
#include "gui/about/aboutfacts.h"

#include "account/appservices.h"
#include "core/appconfig.h"
#include "core/httpclient.h"
#include "core/rotatinglogfile.h"
#include "core/secretfilter.h"
#include "core/settingsstore.h"
#include "signin/signinkeys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QSysInfo>

namespace {
// Each part is chosen at compile time: NDEBUG decides release or debug, and the first compiler
// macro found names the compiler. Clang is tested before GCC because Clang also defines __GNUC__.
QString buildDescription()
{
#ifdef NDEBUG
    const QString kind = QStringLiteral("release build");
#else
    const QString kind = QStringLiteral("debug build");
#endif
#if defined(__clang__)
    const QString compiler = u"Clang " + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    const QString compiler = u"GCC " + QStringLiteral(__VERSION__);
#elif defined(_MSC_VER)
    const QString compiler = u"MSVC " + QString::number(_MSC_VER);
#else
    const QString compiler = QStringLiteral("an unknown compiler");
#endif
    return kind + u", " + compiler + u", " + QSysInfo::buildCpuArchitecture() + u", built with Qt " +
           QStringLiteral(QT_VERSION_STR);
}

// There are three outcomes. No stored value gives "never". A value that does not parse as an ISO
// 8601 date is shown exactly as stored. A valid one is converted to local time and printed with
// the fixed pattern, so a UTC timestamp reads in the user's own clock.
QString lastSyncText(const SettingsStore &settings)
{
    const std::optional<QString> stored = settings.readString(SettingsKeys::lastSuccessfulSync);
    if (!stored)
        return QStringLiteral("never");
    const QDateTime when = QDateTime::fromString(*stored, Qt::ISODate);
    if (!when.isValid())
        return *stored;
    return QLocale().toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

AboutFacts AboutFacts::gather(const AppServices &services)
{
    AboutFacts facts;
    // An empty application version falls back to the VORLANE_VERSION macro fixed at build time.
    facts.m_version = QCoreApplication::applicationVersion().isEmpty()
                          ? QStringLiteral(VORLANE_VERSION)
                          : QCoreApplication::applicationVersion();
    facts.m_build = buildDescription();
    facts.m_qtVersion = QString::fromLatin1(qVersion());
    facts.m_operatingSystem = QSysInfo::prettyProductName() + u" (" + QSysInfo::kernelType() + u' ' +
                              QSysInfo::kernelVersion() + u')';
    // An empty path means no configuration file was found. The places that were searched still
    // fill the "Looked for in" row.
    facts.m_configFile =
        services.config.filePath().isEmpty() ? QStringLiteral("none found") : services.config.filePath();
    facts.m_configPlaces = services.config.searchedFiles();
    facts.m_dataFolder = QDir::toNativeSeparators(services.dataDir);
    // The log path is the data folder joined with RotatingLogFile::fileName, in native separators,
    // like the data folder above it.
    facts.m_logFile = QDir::toNativeSeparators(QDir(services.dataDir).filePath(RotatingLogFile::fileName));
    facts.m_serverAddress = services.config.serverBaseUrl().isEmpty() ? QStringLiteral("not configured")
                                                                      : services.config.serverBaseUrl();
    facts.m_lastSuccessfulSync = lastSyncText(services.settings);
    return facts;
}

QList<AboutFacts::Row> AboutFacts::rows() const
{
    // The places are joined with newlines so the dialog can show one per line. text() flattens
    // them again for the clipboard.
    const QString places = m_configPlaces.isEmpty() ? QStringLiteral("nowhere") : m_configPlaces.join(u'\n');
    return {{QStringLiteral("Version"), u"Vorlane " + m_version},
            {QStringLiteral("Build"), m_build},
            {QStringLiteral("Qt"), m_qtVersion},
            {QStringLiteral("Operating system"), m_operatingSystem},
            {QStringLiteral("Configuration file"), m_configFile},
            {QStringLiteral("Looked for in"), places},
            {QStringLiteral("Data folder"), m_dataFolder},
            {QStringLiteral("Log file"), m_logFile},
            {QStringLiteral("Server address"), m_serverAddress},
            {QStringLiteral("Records waiting to be sent"),
             m_waitingRecords ? QString::number(*m_waitingRecords) : QStringLiteral("counting...")},
            {QStringLiteral("Last successful sync"), m_lastSuccessfulSync}};
}

QString AboutFacts::text() const
{
    QStringList lines;
    // Newlines inside a value become ", " so each row stays on one line: two searched places a and
    // b give "Looked for in: a, b".
    for (const Row &row : rows())
        lines.append(row.label + u": " + QString(row.value).replace(u'\n', QStringLiteral(", ")));
    return lines.join(u'\n');
}

QStringList AboutFacts::secrets(const AppServices &services)
{
    // The AI key comes first. Each of the three settings values that is absent reads as a null
    // string.
    QStringList secrets{services.config.aiServiceKey()};
    for (const QString &key :
         {SettingsKeys::sessionToken, SettingsKeys::passwordHash, SettingsKeys::legacyPassword})
        secrets.append(services.settings.readString(key).value_or(QString()));
    if (const auto proxy = services.http.proxySignIn().credentials())
        secrets << proxy->user << proxy->password;
    // Drops the empty entries left by absent values and an unset key or proxy, so only real values
    // reach the filter.
    secrets.removeAll(QString());
    return secrets;
}

QString AboutFacts::diagnosticsText(const AboutFacts &facts, const QStringList &logLines,
                                    const QStringList &secrets)
{
    // The heading counts the lines actually passed in, which can be fewer than logLinesCopied.
    const QString text = facts.text() + u"\n\nThe last " + QString::number(logLines.size()) +
                         u" lines of the log:\n" + logLines.join(u'\n') + u'\n';
    // The whole text is filtered, not only the log part, so a secret that turns up inside a fact
    // is removed as well.
    return SecretFilter::apply(text, secrets);
}
