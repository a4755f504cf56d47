#pragma once

#include <QFrame>
#include <QPointer>

class CardShadow;

// A white, rounded panel with a soft shadow: the form cards of the sign-in screens. The
// shadow is a sibling painted from a small cached image, not a graphics effect, which would
// render and blur the whole card again at every repaint (each blink of a caret in it).
class Card : public QFrame
{
    Q_OBJECT

public:
    explicit Card(const QString &objectName, QWidget *parent = nullptr);
    ~Card() override;

protected:
    bool event(QEvent *event) override;

private:
    QPointer<CardShadow> m_shadow;
};
