#include "gui/widgets/card.h"

#include <QGraphicsDropShadowEffect>

Card::Card(const QString &objectName, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setStyleSheet(u'#' + objectName + u" { background: white; border-radius: 16px; }");
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
}
