#pragma once

#include <QFrame>

// A white, rounded panel with a soft shadow: the form cards of the sign-in screens.
class Card : public QFrame
{
    Q_OBJECT

public:
    explicit Card(const QString &objectName, QWidget *parent = nullptr);
};
