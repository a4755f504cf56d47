#include "core/appconfig.h"

#include "core/inigroup.h"

#include <QDir>
#include <QFileInfo>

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
} // namespace

const QStringList &AppConfig::allKeys()
{
    static const QStringList keys{serverBaseUrlKey, taskBoardUrlKey, ipEchoUrl1Key,  ipEchoUrl2Key,
                                  ipEchoUrl3Key,    aiServiceUrlKey, aiServiceKeyKey};
    return keys;
}

QString AppConfig::environmentName(const QString &key)
{
    return u"VORLANE_" + key.toUpper();
}

AppConfig AppConfig::load(const Locations &locations, const QProcessEnvironment &environment)
{
    AppConfig config;
    QString explicitFile = locations.explicitFile;
    if (explicitFile.isEmpty())
        explicitFile = environment.value(QStringLiteral("VORLANE_CONFIG"));

    if (!explicitFile.isEmpty()) {
        config.m_searched = {explicitFile};
        if (QFileInfo(explicitFile).isReadable())
            config.m_filePath = explicitFile;
        else
            config.m_fileProblem = u"configuration file " + explicitFile + u" cannot be read";
    } else {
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
        if (environment.contains(name))
            config.m_values.insert(key, normalised(key, environment.value(name)));
    }
    return config;
}

QStringList AppConfig::ipEchoUrls() const
{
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
    const QString files = m_searched.isEmpty() ? QStringLiteral("no configuration file")
                                               : m_searched.join(QStringLiteral(", "));
    return u"Configuration: " + key + u" is not set (looked in " + files + u" under [vorlane], and $" +
           environmentName(key) + u')';
}

QString AppConfig::missingNotice(const QStringList &keys) const
{
    const bool one = keys.size() == 1;
    QString where = m_filePath;
    if (where.isEmpty())
        where = m_searched.isEmpty() ? QString(u"a file named " + fileName)
                                     : QString(u"a file at " + m_searched.join(QStringLiteral(" or ")));
    const QString variables = one ? u"the environment variable " + environmentName(keys.constFirst())
                                  : QStringLiteral("the environment variables VORLANE_<KEY>");
    return keys.join(QStringLiteral(", ")) + (one ? u" is not set. Set it" : u" are not set. Set them") +
           u" under [vorlane] in " + where + u", or with " + variables + u'.';
}
