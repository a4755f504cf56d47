#pragma once

#include <QPushButton>
#include <QWidget>

class IconLabel;
class QLabel;
class QVBoxLayout;

// The pieces of the leave request form.
namespace LeaveForm {

// A translucent white rounded box, without a border, with an icon before its content.
QWidget *fieldBox(const QString &name, const QString &icon, QVBoxLayout *content, QWidget *parent);
// A small caption above a field.
QLabel *caption(const QString &text, QWidget *parent);
// The red message under a field; hidden while empty.
QLabel *fieldError(const QString &name, QWidget *parent);

} // namespace LeaveForm

// "Vacation Starts" / "Vacation Ends": a box that shows a day, or a grey invitation, and opens
// the date picker.
class DateBox : public QPushButton
{
    Q_OBJECT

public:
    DateBox(const QString &name, const QString &caption, QWidget *parent);
    void showDay(const QString &icon, const QColor &iconColor, const QString &text, bool placeholder);

private:
    IconLabel *m_icon;
    QLabel *m_text;
};

// The range of the picked days: light blue while it agrees with the typed number, orange when not.
class RangeBox : public QWidget
{
    Q_OBJECT

public:
    explicit RangeBox(QWidget *parent);
    void showRange(const QString &text, bool mismatch);

private:
    IconLabel *m_icon;
    QLabel *m_text;
};
