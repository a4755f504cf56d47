#pragma once

#include <QString>

// The task board's folder holds the browser profile of the employee who used the task board
// last, and a record of whose it is. Another employee gets a new, empty profile folder; a former
// one is removed once no browser of this process can write into it any more.
class ProfileFolders
{
public:
    explicit ProfileFolders(const QString &root);

    QString root() const { return m_root; }
    // The profile folder of employeeId: the recorded one when it is theirs, else a new empty one,
    // recorded as theirs from now on.
    QString folderFor(const QString &employeeId);
    // Removes everything in the task board's folder but the recorded profile and the record.
    void removeFormer() const;

private:
    QString m_root;
};
