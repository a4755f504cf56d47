#include "gui/widgets/fittingscrollarea.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>

FittingScrollArea::FittingScrollArea(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar took its look while the base class built it, before this was a fitting area;
    // polished again, it takes the thin look the style sheet gives a fitting area's.
    style()->unpolish(verticalScrollBar());
    style()->polish(verticalScrollBar());
    setWidget(content);
    content->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

int FittingScrollArea::heightForWidth(int width) const
{
    const QWidget *content = widget();
    return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
}

QSize FittingScrollArea::sizeHint() const
{
    const QSize content = widget()->sizeHint();
    return {content.width(), heightForWidth(content.width())};
}

bool FittingScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
