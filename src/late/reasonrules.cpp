#include "late/reasonrules.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
constexpr qsizetype shortestReason = 10;
constexpr qsizetype fewestWords = 3;
constexpr qsizetype longestPieceWithoutVowel = 6;

// "\s" of the reason rules: the ECMAScript white space and line terminators, listed, since
// PCRE's own \s and \v differ from it (U+0085 in, U+FEFF out).
const QRegularExpression &whiteSpaceRun()
{
    static const QRegularExpression run(QStringLiteral(
        "[\\t\\n\\x0b\\f\\r \\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}\\x{205f}"
        "\\x{3000}\\x{feff}]+"));
    return run;
}

bool isWhiteSpace(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

bool isLineTerminator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

bool hasVowel(const QString &piece)
{
    for (const QChar c : piece) {
        if (QStringView(u"aeiouAEIOU").contains(c))
            return true;
    }
    return false;
}

// "^(.)\1+$" read on UTF-16 code units: one unit, not a line terminator, two times or more and
// nothing else. PCRE would read a surrogate pair as one character; code units keep "😀😀" apart
// from "aa" the way the rule has always counted.
bool isOneUnitRepeated(const QString &text)
{
    if (text.size() < 2 || isLineTerminator(text.front()))
        return false;
    return std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return c == text.front(); });
}
} // namespace

namespace ReasonRules {

std::optional<QString> basicValidation(const QString &text)
{
    if (text.size() < shortestReason)
        return QStringLiteral("Please write a proper reason (at least 10 characters).");
    if (trimmed(text).split(whiteSpaceRun()).size() < fewestWords)
        return QStringLiteral("Please write a complete sentence, not just a single word.");
    // Only the space character separates here: a word broken by a line break stays one piece.
    for (const QString &piece : text.split(u' ')) {
        if (piece.size() > longestPieceWithoutVowel && !hasVowel(piece))
            return QStringLiteral("Please write a meaningful reason, not random characters.");
    }
    if (isOneUnitRepeated(QString(text).remove(u' ')))
        return QStringLiteral("Please write a meaningful reason.");
    return std::nullopt;
}

QString trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhiteSpace(text[start]))
        ++start;
    while (end > start && isWhiteSpace(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

} // namespace ReasonRules
