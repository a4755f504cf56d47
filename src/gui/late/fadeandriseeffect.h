#pragma once

#include <QGraphicsEffect>

// Draws its widget faded and lowered: at progress 0 invisible and 15 % of its height down, at
// 1 as laid out. Opacity follows the ease-in curve, the rise the ease-out curve.
class FadeAndRiseEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    static constexpr qreal riseFraction = 0.15;

    using QGraphicsEffect::QGraphicsEffect;
    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }
    QRectF boundingRectFor(const QRectF &sourceRect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    qreal offsetFor(qreal height) const;

    qreal m_progress = 0;
};
