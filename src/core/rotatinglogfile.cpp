#include "core/rotatinglogfile.h"

#include "core/clock.h"

#include <algorithm>

RotatingLogFile::RotatingLogFile(QString path, qint64 maxBytes, int fileCount)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_fileCount(std::max(1, fileCount)), m_file(m_path)
{}

bool RotatingLogFile::open()
{
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

QString RotatingLogFile::pathOf(int generation) const
{
    return generation == 0 ? m_path : m_path + u'.' + QString::number(generation);
}

void RotatingLogFile::write(const QString &line)
{
    if (!m_file.isOpen())
        return;
    // Local time with its offset, so lines from before and after a clock change still order.
    const QDateTime now = Clock::currentDateTime();
    const QString stamp = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
    const QByteArray entry = (stamp + u' ' + line + u'\n').toUtf8();
    if (m_file.size() > 0 && m_file.size() + entry.size() > m_maxBytes)
        rotate();
    m_file.write(entry);
    m_file.flush();
}

void RotatingLogFile::rotate()
{
    m_file.close();
    QFile::remove(pathOf(m_fileCount - 1));
    for (int generation = m_fileCount - 2; generation >= 0; --generation)
        QFile::rename(pathOf(generation), pathOf(generation + 1));
    // Nothing to do but carry on without the file when it cannot be made again.
    (void)open();
}

namespace {
// The last count non-empty lines of a file, read from its end in growing blocks: a start asks
// for one line, and the file may hold a megabyte.
QStringList lastLinesOf(QFile &file, int count)
{
    const qint64 size = file.size();
    for (qint64 block = 4096;; block *= 4) {
        const qint64 from = std::max<qint64>(0, size - block);
        if (!file.seek(from))
            return {};
        QList<QByteArray> parts = file.read(size - from).split('\n');
        if (from > 0)
            parts.removeFirst(); // may start mid-line
        parts.removeIf([](const QByteArray &part) { return part.isEmpty() || part == "\r"; });
        if (parts.size() >= count || from == 0) {
            QStringList lines;
            for (qsizetype i = std::max<qsizetype>(0, parts.size() - count); i < parts.size(); ++i)
                lines.append(QString::fromUtf8(parts[i].endsWith('\r') ? parts[i].chopped(1) : parts[i]));
            return lines;
        }
    }
}
} // namespace

QStringList RotatingLogFile::lastLines(int count) const
{
    QStringList lines;
    for (int generation = 0; generation < m_fileCount && lines.size() < count; ++generation) {
        QFile file(pathOf(generation));
        if (!file.open(QIODevice::ReadOnly))
            break;
        lines = lastLinesOf(file, count - static_cast<int>(lines.size())) + lines;
    }
    return lines;
}

std::optional<QDateTime> RotatingLogFile::stampOf(const QString &line)
{
    const QDateTime stamp = QDateTime::fromString(line.section(u' ', 0, 0), Qt::ISODateWithMs);
    if (!stamp.isValid())
        return std::nullopt;
    return stamp;
}
