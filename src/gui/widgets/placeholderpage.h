#pragma once

#include <QWidget>

// A plain, titled page for a screen that is not built yet.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(const QString &objectName, const QString &title, QWidget *parent = nullptr);
};
