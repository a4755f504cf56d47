#include "core/controlcharacters.h"

namespace {
// Separators end a line in some terminals and viewers; bidirectional controls reorder what
// follows them, so text can be made to read as something else.
bool breaksOrDisguisesALine(char16_t c)
{
    return c == u'\u2028' || c == u'\u2029' || c == u'\u061C' || c == u'\u200E' || c == u'\u200F' ||
           (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

QString hex(char16_t c, int digits)
{
    return QStringLiteral("%1").arg(static_cast<uint>(c), digits, 16, QLatin1Char('0'));
}
} // namespace

QString escapeControlCharacters(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (c == u'\n')
            escaped += u"\\n";
        else if (c == u'\r')
            escaped += u"\\r";
        else if (c == u'\t')
            escaped += u"\\t";
        else if (character.category() == QChar::Other_Control)
            escaped += u"\\x" + hex(c, 2);
        else if (breaksOrDisguisesALine(c))
            escaped += u"\\u" + hex(c, 4);
        else
            escaped += character;
    }
    return escaped;
}
