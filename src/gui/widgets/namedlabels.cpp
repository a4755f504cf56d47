/*
 * Builds labels that always show their text as plain text, so markup appears literally, and whose
 * object name selects the look the style sheet gives them. wrapped() and centred() build a
 * WrappedLabel.
 */
#include "gui/widgets/namedlabels.h"

#include "gui/widgets/wrappedlabel.h"

#include <QLabel>

namespace NamedLabels {
QLabel *plain(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *wrapped(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new WrappedLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *centred(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *label = wrapped(text, objectName, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace NamedLabels
