#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

// The support log: every line with a time stamp, appended and flushed at once, so what
// happened can be read after the fact, also after a crash. When the next line would take
// the file past its limit it becomes NAME.1 (NAME.1 becomes NAME.2, ...) and the oldest of
// the kept files goes.
class RotatingLogFile
{
public:
    static constexpr qint64 defaultMaxBytes = 1024 * 1024;
    static constexpr int defaultFileCount = 5;
    static inline const QString fileName = QStringLiteral("vorlane.log");

    explicit RotatingLogFile(QString path, qint64 maxBytes = defaultMaxBytes,
                             int fileCount = defaultFileCount);

    // False, with the reason in errorString(), when the file cannot be opened for appending.
    bool open();
    QString errorString() const { return m_file.errorString(); }
    QString path() const { return m_path; }
    void write(const QString &line);

    // NAME for 0, NAME.n for the n-th older file.
    QString pathOf(int generation) const;

    // The last count lines written (the oldest first), from this file and, when it holds fewer,
    // the older ones; works whether or not the file is open.
    QStringList lastLines(int count) const;
    // The time stamp a written line starts with, or nothing when it has none.
    static std::optional<QDateTime> stampOf(const QString &line);

private:
    void rotate();

    QString m_path;
    qint64 m_maxBytes;
    int m_fileCount;
    QFile m_file;
};
