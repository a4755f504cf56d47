#pragma once

#include <QLabel>

// One line of plain text cut with an ellipsis at its end when its room is too narrow, so that
// its start always shows; drawn in its alignment. It asks for no more room than a few letters,
// so a long text never widens what holds it. Assistive technology reads the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    // The text as drawn at the label's width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
