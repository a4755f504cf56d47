#pragma once

#include <QWidget>

// The background of the full screens (sign-in, calendar): the primary colour at 5 % fading to white.
class GradientBackground : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
