#pragma once

#include <QString>
#include <QStringView>

// The text with every character that could break or disguise a printed line written as an
// escape: line breaks and other control characters as \n, \r, \t or \xNN, line and paragraph
// separators and bidirectional controls as \uNNNN. Everything else (emoji included) is kept.
QString escapeControlCharacters(QStringView text);
