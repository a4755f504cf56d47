#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

// The Material Icons font, by icon name ("wifi_off", "logout" ...), read at first use. Without
// the font an icon is blank, and one line says so.
namespace MaterialIcons {

QPixmap pixmap(const QString &name, const QColor &color, int size);
QIcon icon(const QString &name, const QColor &color, int size = 20);

} // namespace MaterialIcons

// A label showing one icon; the accessible name says what it means.
class IconLabel : public QLabel
{
    Q_OBJECT

public:
    IconLabel(const QString &name, const QColor &color, int size, QWidget *parent = nullptr);
    void setIcon(const QString &name, const QColor &color);

private:
    int m_size;
};
