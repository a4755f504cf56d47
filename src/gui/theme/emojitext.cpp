/*
 * Draws emoji with a colour font inside ordinary text. The colour family is searched for once and
 * cached. toRichText() splits plain text into grapheme clusters, wraps each cluster that isEmoji()
 * accepts in a span naming that family and escapes everything else. setText() shows the result on
 * a label as rich text, with the plain text kept as its accessible name.
 */
#include "gui/theme/emojitext.h"

#include <QFontDatabase>
#include <QLabel>
#include <QTextBoundaryFinder>

namespace EmojiText {
namespace {
bool isPictographic(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF)  // pictographs, emoticons, transport, flags
           || (c >= 0x2600 && c <= 0x27BF) // miscellaneous symbols and dingbats
           || (c >= 0x2B05 && c <= 0x2B07) || c == 0x2B1B || c == 0x2B1C || c == 0x2B50 || c == 0x2B55 ||
           c == 0x231A || c == 0x231B || (c >= 0x23E9 && c <= 0x23F3) || (c >= 0x23F8 && c <= 0x23FA);
}

constexpr char16_t presentationSelector = 0xFE0F;
constexpr char16_t keycap = 0x20E3;
} // namespace

QString family()
{
    // Runs once, on the first call: the first installed family of the three candidates wins, or
    // the result is empty.
    static const QString found = [] {
        for (const QString &candidate : {QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"),
                                         QStringLiteral("Apple Color Emoji")}) {
            if (QFontDatabase::hasFamily(candidate))
                return candidate;
        }
        return QString();
    }();
    return found;
}

QFont font(int pixelSize)
{
    QFont emoji;
    if (!family().isEmpty())
        emoji.setFamilies({family()});
    emoji.setPixelSize(pixelSize);
    return emoji;
}

bool isEmoji(QStringView cluster)
{
    if (cluster.isEmpty())
        return false;
    // A selector asks for the emoji form of whatever it follows, as does a keycap.
    if (cluster.contains(QChar(presentationSelector)) || cluster.contains(QChar(keycap)))
        return true;
    // Only the first code point decides, so a joined sequence counts as emoji when it starts with
    // a pictograph.
    return isPictographic(cluster.toUcs4().constFirst());
}

QString toRichText(const QString &plain)
{
    const QString emojiFamily = family();
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, plain);
    qsizetype start = 0;
    // toNextBoundary() returns -1 past the last boundary; each cluster is the text since the
    // previous boundary.
    for (qsizetype end = clusters.toNextBoundary(); end != -1; end = clusters.toNextBoundary()) {
        const QString cluster = plain.mid(start, end - start);
        start = end;
        // A newline becomes <br>; other whitespace is kept by the pre-wrap span.
        if (cluster == u"\n")
            html += QStringLiteral("<br>");
        else if (!emojiFamily.isEmpty() && isEmoji(cluster))
            html +=
                u"<span style=\"font-family:'" + emojiFamily + u"'\">" + cluster.toHtmlEscaped() + u"</span>";
        else
            html += cluster.toHtmlEscaped();
    }
    return html + u"</span>";
}

void setText(QLabel &label, const QString &plain)
{
    label.setTextFormat(Qt::RichText);
    label.setText(toRichText(plain));
    label.setAccessibleName(plain);
}

} // namespace EmojiText
