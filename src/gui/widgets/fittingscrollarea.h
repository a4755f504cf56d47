#pragma once

#include <QScrollArea>

// A borderless, transparent scroll area as tall as its content wants to be: placed in a card of
// limited height it scrolls only when the content does not fit. A control that takes the focus
// is scrolled into view.
class FittingScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    FittingScrollArea(QWidget *content, QWidget *parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
