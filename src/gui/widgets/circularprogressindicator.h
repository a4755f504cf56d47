/*
 * Declares the spinner widget. Its size is fixed to the diameter given at construction, and its
 * colour starts as the theme's primary but can be changed.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// An endless spinning arc: the app's one "please wait" sign.
class CircularProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit CircularProgressIndicator(QWidget *parent = nullptr, int diameter = 40);
    void setColor(const QColor &color);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    QVariantAnimation *m_rotation;
};
