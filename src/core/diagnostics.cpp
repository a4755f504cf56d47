#include "core/diagnostics.h"

#include <cstdio>

namespace Diagnostics {
namespace {
Listener &currentListener()
{
    static Listener listener;
    return listener;
}
} // namespace

void print(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    if (const Listener &listener = currentListener())
        listener(line);
}

QString escaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
            result += u"\\n";
            break;
        case u'\r':
            result += u"\\r";
            break;
        case u'\t':
            result += u"\\t";
            break;
        default:
            if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                c.category() == QChar::Separator_Paragraph)
                result += u"\\u" + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
            else
                result += c;
        }
    }
    return result;
}

ScopedListener::ScopedListener(Listener listener)
    : m_previous(std::exchange(currentListener(), std::move(listener)))
{}

ScopedListener::~ScopedListener()
{
    currentListener() = std::move(m_previous);
}

} // namespace Diagnostics
