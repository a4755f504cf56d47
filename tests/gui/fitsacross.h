#pragma once

#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

// What keeps a scroll area's content from fitting across it, or empty when it fits: a
// horizontal scroll range, or a control shown beyond the viewport's left or right edge.
// Decorations that take no input (a card's shadow) may spill over.
inline QString horizontalOverflow(const QScrollArea &scroll)
{
    QStringList faults;
    const QScrollBar *bar = scroll.horizontalScrollBar();
    if (bar->isVisible() || bar->maximum() > 0)
        faults.append(QStringLiteral("horizontal scroll range %1").arg(bar->maximum()));
    const QWidget *viewport = scroll.viewport();
    const QWidget *content = scroll.widget();
    for (const QWidget *child : content->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(content) || child->isWindow() ||
            child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const int left = child->mapTo(viewport, QPoint()).x();
        if (left < 0 || left + child->width() > viewport->width())
            faults.append(QStringLiteral("%1 %2 at %3..%4 of %5")
                              .arg(QString::fromLatin1(child->metaObject()->className()), child->objectName())
                              .arg(left)
                              .arg(left + child->width())
                              .arg(viewport->width()));
    }
    return faults.join(QStringLiteral("; "));
}
