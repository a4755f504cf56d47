/*
 * Keeps one browser profile folder under the root, with an owner.json record naming the employee
 * it belongs to. folderFor reads the record and reuses the recorded folder when the employee
 * matches and the folder still exists. Otherwise it makes a new, randomly named, owner-only folder
 * and records it as theirs. removeFormer deletes every other entry in the root, keeping only the
 * record and the recorded folder.
 */
#include "taskboard/profilefolders.h"

#include "core/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

namespace {

const QString recordName = QStringLiteral("owner.json");
const QString employeeKey = QStringLiteral("employee_id");
const QString folderKey = QStringLiteral("profile");
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

struct Record
{
    QString employeeId;
    QString folder;
};

// Only a name made here counts, so a record edited by hand cannot point out of the folder.
bool isProfileName(const QString &name)
{
    // Sixteen lowercase hex digits, which is exactly what newProfileName produces.
    static const QRegularExpression pattern(QStringLiteral("^profile-[0-9a-f]{16}$"));
    return pattern.match(name).hasMatch();
}

QString newProfileName()
{
    // The random 64-bit value is zero-padded to 16 hex digits, so 0xabc gives
    // profile-0000000000000abc.
    return QStringLiteral("profile-%1")
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

std::optional<Record> readRecord(const QDir &root)
{
    QFile file(root.filePath(recordName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Unreadable or malformed JSON gives an empty object, so both checks below fail and no record
    // is returned.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue employeeId = object.value(employeeKey);
    const QString folder = object.value(folderKey).toString();
    if (!employeeId.isString() || !isProfileName(folder))
        return std::nullopt;
    return Record{employeeId.toString(), folder};
}

bool writeRecord(const QDir &root, const Record &record)
{
    QSaveFile file(root.filePath(recordName));
    const QJsonObject object{{employeeKey, record.employeeId}, {folderKey, record.folder}};
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit())
        return false;
    // The record is left readable and writable by its owner only, and a failure to set that also
    // reports the write as failed.
    return QFile::setPermissions(root.filePath(recordName), QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

ProfileFolders::ProfileFolders(const QString &root) : m_root(root) {}

QString ProfileFolders::folderFor(const QString &employeeId)
{
    const QDir root(m_root);
    const std::optional<Record> recorded = readRecord(root);
    if (recorded && recorded->employeeId == employeeId && root.exists(recorded->folder))
        return root.filePath(recorded->folder);

    // The employee's login to the task board lives in here: for their eyes only.
    QDir().mkpath(m_root);
    QFile::setPermissions(m_root, ownerOnly);
    QString name = newProfileName();
    while (root.exists(name))
        name = newProfileName();
    root.mkdir(name, ownerOnly);
    // Unrecorded, the next start would not know the folder and give the employee another.
    if (!writeRecord(root, {employeeId, name}))
        Diagnostics::print(u"Task board: cannot write " + root.filePath(recordName));
    return root.filePath(name);
}

void ProfileFolders::removeFormer() const
{
    const QDir root(m_root);
    const std::optional<Record> recorded = readRecord(root);
    const auto entries =
        root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Without a valid record, only the record's file name is spared, so every profile folder
        // is removed.
        if (entry.fileName() == recordName || (recorded && entry.fileName() == recorded->folder))
            continue;
        // A symlink to a directory is deleted as a link by QFile::remove instead of being followed
        // and emptied.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}
