/*
 * Builds a page whose object name and title are given, with a large bold heading and a fixed note,
 * both centred vertically by stretches above and below.
 */
#include "gui/widgets/placeholderpage.h"

#include "gui/theme/apptheme.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    QFont font = heading->font();
    // Twice the label's inherited point size.
    font.setPointSizeF(font.pointSizeF() * 2);
    font.setBold(true);
    heading->setFont(font);
    // The colour is read from the theme once, as it is at construction.
    heading->setStyleSheet(u"color: " + AppTheme::current().primary.name() + u';');

    auto *note = new QLabel(tr("This screen is not available in this build yet."), this);
    note->setStyleSheet(u"color: " + AppTheme::current().onSurfaceVariant.name() + u';');

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    layout->addStretch();
}
