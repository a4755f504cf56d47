/*
 * Tests ProfileFolders on real files under a temporary folder, without a browser. The cases build
 * ProfileFolders objects on the same root, often fresh ones that behave as after a restart, and
 * check several things: the folder folderFor returns, its owner-only permissions, what
 * removeFormer leaves, and that an owner.json record naming a place outside the root is not
 * followed. writeFile and contents create files and list the tree.
 */
#include "taskboard/profilefolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString employeeA = QStringLiteral("1001");
const QString employeeB = QStringLiteral("2002");

// Creates any missing parent folders first, and returns true only when the whole content was
// written.
bool writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Everything below dir, as relative paths.
QStringList contents(const QString &dir)
{
    QStringList found;
    const QDir root(dir);
    // Hidden entries are included and sorted by name, so the result can be compared with a fixed
    // list.
    for (const QFileInfo &entry :
         root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        found.append(entry.fileName());
        if (entry.isDir()) {
            // A folder is listed before its contents, as in "a" and then "a/b".
            for (const QString &inner : contents(entry.filePath()))
                found.append(entry.fileName() + u'/' + inner);
        }
    }
    return found;
}

} // namespace

// Which browser profile folder belongs to whom: files only, no browser.
class ProfileFoldersTest : public QObject
{
    Q_OBJECT

private slots:
    // The root is a subfolder that does not exist yet, so ProfileFolders has to create it.
    void init() { m_root = QDir(m_dir.path()).filePath(QStringLiteral("taskboard")); }
    // Removes the temporary folder itself, so each test starts with nothing in it.
    void cleanup() { QDir(m_dir.path()).removeRecursively(); }

    void eachEmployeeGetsAFolderOfTheirOwn()
    {
        ProfileFolders folders(m_root);
        const QString first = folders.folderFor(employeeA);
        QVERIFY(QDir(first).exists());
        // The folder sits directly in the root.
        QCOMPARE(QFileInfo(first).dir().absolutePath(), QFileInfo(m_root).absoluteFilePath());
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        // Both the root and the profile folder carry only owner and user permission bits.
        QCOMPARE(QFile::permissions(m_root), ownerOnly);
        QCOMPARE(QFile::permissions(first), ownerOnly);
        QVERIFY(writeFile(QDir(first).filePath(QStringLiteral("Cookies"))));

        // The same employee, later in the run and after a restart, keeps it.
        QCOMPARE(folders.folderFor(employeeA), first);
        // A fresh object behaves as after a restart: the choice is read back from disk.
        QCOMPARE(ProfileFolders(m_root).folderFor(employeeA), first);

        // Another employee gets a new, empty one, and so does the first when they come back.
        const QString second = ProfileFolders(m_root).folderFor(employeeB);
        QVERIFY(second != first);
        QCOMPARE(contents(second), QStringList());
        // B's folder was chosen through another object, yet the first object returns it too, so
        // the choice is not kept per object.
        QCOMPARE(folders.folderFor(employeeB), second);
        // A, coming back after B, gets a third folder: the earlier one is not reused.
        const QString third = ProfileFolders(m_root).folderFor(employeeA);
        QVERIFY(third != first && third != second);
        QCOMPARE(contents(third), QStringList());
    }

    void removesWhatFormerEmployeesLeft()
    {
        ProfileFolders folders(m_root);
        const QString former = folders.folderFor(employeeA);
        // Fills the former employee's folder so its removal can be seen.
        QVERIFY(writeFile(QDir(former).filePath(QStringLiteral("Local Storage/leveldb/000003.log"))));
        // The one profile of every employee in earlier versions, straight in the folder.
        for (const char *name :
             {"Cookies", "Cookies-journal", "Local Storage/leveldb/CURRENT", "cache/index"})
            QVERIFY(writeFile(QDir(m_root).filePath(QLatin1String(name))));
        // B becomes the current employee, which makes A's folder a former one.
        const QString current = folders.folderFor(employeeB);
        QVERIFY(writeFile(QDir(current).filePath(QStringLiteral("Cookies"))));

        ProfileFolders(m_root).removeFormer();
        const QString currentName = QFileInfo(current).fileName();
        // Only the record and B's folder with its file remain: A's folder and the loose files of
        // the old layout are gone.
        QCOMPARE(contents(m_root), QStringList({u"owner.json"_qs, currentName, currentName + u"/Cookies"}));
        // Cleaning up does not change whose folder is current.
        QCOMPARE(ProfileFolders(m_root).folderFor(employeeB), current);
    }

    void recordThatNamesAnotherPlaceIsNotFollowed_data()
    {
        QTest::addColumn<QByteArray>("record");
        // Each row writes a record that points at the root's parent, a sibling outside it, or an
        // absolute path, or one that is not JSON at all.
        QTest::newRow("parent folder") << QByteArray(R"({"employee_id":"1001","profile":".."})");
        QTest::newRow("outside") << QByteArray(R"({"employee_id":"1001","profile":"../outside"})");
        QTest::newRow("absolute") << QByteArray(R"({"employee_id":"1001","profile":"/tmp"})");
        QTest::newRow("not a record") << QByteArray("profile-0123456789abcdef");
    }

    void recordThatNamesAnotherPlaceIsNotFollowed()
    {
        QFETCH(QByteArray, record);
        // A file outside the root that no cleanup may touch.
        const QString outside = QDir(m_dir.path()).filePath(QStringLiteral("outside/kept"));
        QVERIFY(writeFile(outside));
        QVERIFY(writeFile(QDir(m_root).filePath(QStringLiteral("owner.json")), record));

        ProfileFolders folders(m_root);
        const QString folder = folders.folderFor(employeeA);
        // Whatever the record says, the folder is a new one directly in the root with the
        // "profile-" prefix.
        QCOMPARE(QFileInfo(folder).dir().absolutePath(), QFileInfo(m_root).absoluteFilePath());
        QVERIFY(QFileInfo(folder).fileName().startsWith(u"profile-"));
        folders.removeFormer();
        // The outside file survives removeFormer.
        QVERIFY(QFile::exists(outside));
        // A restart then finds the same folder for A, so the record no longer points elsewhere.
        QCOMPARE(ProfileFolders(m_root).folderFor(employeeA), folder);
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
};

QTEST_GUILESS_MAIN(ProfileFoldersTest)
#include "tst_profilefolders.moc"
