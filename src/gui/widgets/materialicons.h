#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

// The Material Icons font, drawn by ligature ("wifi_off", "logout" ...). loadFont() once at
// start; without the font the icons come out as their names, and one line says so.
namespace MaterialIcons {

bool loadFont();
QFont font(int pixelSize);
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
