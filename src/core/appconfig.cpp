/*
 * Builds the configuration from at most one INI file and then the environment, so an environment
 * variable replaces the file's value for its key. load() picks the file, reads every known key
 * from its [vorlane] group and overlays the VORLANE_<KEY> variables. Only then does it check each
 * address, so a value from either source is checked once. checkAddress() moves an unusable address
 * from m_values into m_refused and adds warnings for questionable ones it keeps; missingKeys(),
 * missingMessage() and missingNotice() read these maps later to explain what is absent.
 */
#include "core/appconfig.h"

#include "core/inigroup.h"
#include "core/ipaddress.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace {
QString normalised(const QString &key, QString value)
{
    value = value.trimmed();
    // Endpoint paths are appended to the base address, so it must not end in a slash.
    if (key == AppConfig::serverBaseUrlKey)
        while (value.endsWith(u'/'))
            value.chop(1);
    return value;
}

// What goes to the address that a stranger on the way could read over plain http, if anything.
QString secretSentTo(const QString &key)
{
    // Only these three keys carry a secret; an empty result means no http warning is given for
    // that key.
    if (key == AppConfig::serverBaseUrlKey)
        return QStringLiteral("the employee's password");
    if (key == AppConfig::aiServiceUrlKey)
        return QStringLiteral("the AI key");
    if (key == AppConfig::taskBoardUrlKey)
        return QStringLiteral("what the employee types into the task board, passwords included,");
    return {};
}

// An address as printed: user names and passwords written into it stay out of the log.
QString shown(const QString &address)
{
    const QUrl url(address);
    // An address QUrl cannot parse is printed unchanged.
    return url.isValid() ? url.toDisplayString(QUrl::RemoveUserInfo) : address;
}
} // namespace

const QStringList &AppConfig::allKeys()
{
    // This order is the order in which missingKeys() reports keys.
    static const QStringList keys{serverBaseUrlKey, taskBoardUrlKey, ipEchoUrl1Key,  ipEchoUrl2Key,
                                  ipEchoUrl3Key,    aiServiceUrlKey, aiServiceKeyKey};
    return keys;
}

const QStringList &AppConfig::addressKeys()
{
    // Every key except the AI key, which is not an address.
    static const QStringList keys{serverBaseUrlKey, taskBoardUrlKey, ipEchoUrl1Key,
                                  ipEchoUrl2Key,    ipEchoUrl3Key,   aiServiceUrlKey};
    return keys;
}

QString AppConfig::environmentName(const QString &key)
{
    // For example server_base_url becomes VORLANE_SERVER_BASE_URL.
    return u"VORLANE_" + key.toUpper();
}

AppConfig AppConfig::load(const Locations &locations, const QProcessEnvironment &environment)
{
    AppConfig config;
    QString explicitFile = locations.explicitFile;
    // --config wins over VORLANE_CONFIG, and an empty variable counts as not given.
    if (explicitFile.isEmpty())
        explicitFile = environment.value(QStringLiteral("VORLANE_CONFIG"));

    if (!explicitFile.isEmpty()) {
        // A named file is the only place searched: when it is unreadable, no folder is tried and
        // only the problem is recorded.
        config.m_searched = {explicitFile};
        if (QFileInfo(explicitFile).isReadable())
            config.m_filePath = explicitFile;
        else
            config.m_fileProblem = u"configuration file " + explicitFile + u" cannot be read";
    } else {
        // The user folder is tried before the program's folder; the first readable file is used
        // and any later one is not read.
        for (const QString &dir : {locations.userConfigDir, locations.executableDir}) {
            if (dir.isEmpty())
                continue;
            const QString candidate = QDir(dir).filePath(fileName);
            config.m_searched.append(candidate);
            if (QFileInfo(candidate).isReadable()) {
                config.m_filePath = candidate;
                break;
            }
        }
    }

    if (!config.m_filePath.isEmpty()) {
        const IniGroup file = IniGroup::read(config.m_filePath, QStringLiteral("vorlane"));
        for (const QString &key : allKeys())
            config.m_values.insert(key, normalised(key, file.values.value(key)));
        if (!file.problem.isEmpty())
            config.m_fileProblem = u"configuration file " + config.m_filePath + u": " + file.problem;
    }

    for (const QString &key : allKeys()) {
        const QString name = environmentName(key);
        // contains() is tested, so a variable that is set but empty overrides the file with an
        // empty value and leaves the key missing.
        if (environment.contains(name))
            config.m_values.insert(key, normalised(key, environment.value(name)));
    }
    // Runs after both sources are merged, so an address is judged whatever its source.
    for (const QString &key : addressKeys())
        config.checkAddress(key);
    return config;
}

void AppConfig::checkAddress(const QString &key)
{
    const QString address = m_values.value(key);
    // An empty value is simply missing, not refused.
    if (address.isEmpty())
        return;
    // Anything else would be read as a server's reply (file:), run (javascript:) or fail on
    // every request: refused once here, so every feature that needs it says it is not configured.
    const QUrl url(address);
    const QString scheme = url.scheme();
    // A refused address leaves m_values, so value() returns empty and missingMessage() explains
    // the refusal.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        m_refused.insert(key, address);
        m_values.remove(key);
        return;
    }
    // Only the server base address is checked for a trailing /api, regardless of case; the value
    // is kept, with a warning.
    if (key == serverBaseUrlKey && url.path().endsWith(u"/api", Qt::CaseInsensitive))
        m_warnings.append(u"Configuration: " + key + u" " + shown(address) +
                          u" ends in /api, likely by mistake: requests go to " + shown(address) +
                          u"/api/login.php and the like; give the address without /api");
    const QString secret = secretSentTo(key);
    // Plain http is warned about only for a key that carries a secret and a host that is not a
    // loopback address; the value is kept either way.
    if (scheme == u"http" && !IpAddress::isLoopback(url.host()) && !secret.isEmpty())
        m_warnings.append(u"Configuration: " + key + u" is an unencrypted http:// address to " + url.host() +
                          u": " + secret + u" travels unencrypted to it; use https://");
}

QStringList AppConfig::ipEchoUrls() const
{
    // Always three items in key order, with an empty one for each unset or refused key.
    return {value(ipEchoUrl1Key), value(ipEchoUrl2Key), value(ipEchoUrl3Key)};
}

QStringList AppConfig::missingKeys() const
{
    QStringList missing;
    for (const QString &key : allKeys())
        if (!has(key))
            missing.append(key);
    return missing;
}

QString AppConfig::missingMessage(const QString &key) const
{
    // A refused key is explained by its address rather than by where it was looked for.
    if (m_refused.contains(key))
        return u"Configuration: " + key + u" is refused: \"" + shown(m_refused.value(key)) +
               u"\" is not an http:// or https:// address with a host";
    // The searched list is empty only when no file was named and neither folder was given.
    const QString files = m_searched.isEmpty() ? QStringLiteral("no configuration file")
                                               : m_searched.join(QStringLiteral(", "));
    return u"Configuration: " + key + u" is not set (looked in " + files + u" under [vorlane], and $" +
           environmentName(key) + u')';
}

QString AppConfig::missingNotice(const QStringList &keys) const
{
    const bool one = keys.size() == 1;
    // One refused key among several switches the wording for the whole list.
    const bool refused = std::any_of(keys.cbegin(), keys.cend(),
                                     [this](const QString &key) { return m_refused.contains(key); });
    QString where = m_filePath;
    // The file actually read is named first; otherwise every searched place, or just the file name
    // when nothing was searched.
    if (where.isEmpty())
        where = m_searched.isEmpty() ? QString(u"a file named " + fileName)
                                     : QString(u"a file at " + m_searched.join(QStringLiteral(" or ")));
    // A single key is named with its exact variable; several get the generic VORLANE_<KEY>
    // pattern.
    const QString variables = one ? u"the environment variable " + environmentName(keys.constFirst())
                                  : QStringLiteral("the environment variables VORLANE_<KEY>");
    QString state = one ? QStringLiteral(" is not set. Set it") : QStringLiteral(" are not set. Set them");
    if (refused)
        state = one ? QStringLiteral(" is not set to an http(s) address. Set it")
                    : QStringLiteral(" are not set, or not to http(s) addresses. Set them");
    return keys.join(QStringLiteral(", ")) + state + u" under [vorlane] in " + where + u", or with " +
           variables + u'.';
}
