#pragma once

#include <QFont>
#include <QString>

class QLabel;

// Emoji drawn in colour. The text fonts carry monochrome look-alikes of some emoji (☕, ⚡,
// the ♀ of a joined sequence) that would win over the colour font, so every emoji is
// drawn with the colour font explicitly.
namespace EmojiText {

// The colour emoji family of this system, or empty when it has none.
QString family();
// The colour emoji font at a pixel size, for painting emoji by themselves.
QFont font(int pixelSize);
// Whether one grapheme cluster (a whole joined sequence) is an emoji.
bool isEmoji(QStringView cluster);
// The plain text as rich text: escaped, blanks kept, each emoji in the colour font.
QString toRichText(const QString &plain);
// Shows the plain text on the label that way; a screen reader reads the plain text.
void setText(QLabel &label, const QString &plain);

} // namespace EmojiText
