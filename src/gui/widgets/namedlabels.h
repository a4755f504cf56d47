#pragma once

class QLabel;
class QString;
class QWidget;

// Labels of plain text named for the look the application's style sheet gives them.
namespace NamedLabels {
QLabel *plain(const QString &text, const QString &objectName, QWidget *parent);
// Wrapped at the width it is given.
QLabel *wrapped(const QString &text, const QString &objectName, QWidget *parent);
// Wrapped and centred: a line of a dialog's card.
QLabel *centred(const QString &text, const QString &objectName, QWidget *parent);
} // namespace NamedLabels
