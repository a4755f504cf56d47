#pragma once

#include <QIcon>
#include <QLineEdit>

// A text field with an outline, an optional leading icon and a name that sits inside it
// while it is empty and floats up onto its top border once it has the caret or text, so a
// filled field still says what it holds. The name is the field's accessible name too.
class FloatingLabelField : public QLineEdit
{
    Q_OBJECT

public:
    explicit FloatingLabelField(const QString &label, const QIcon &leadingIcon = {},
                                QWidget *parent = nullptr);
    QString label() const { return m_label; }
    // The name sits on the border (the field has the caret or text).
    bool isLabelFloating() const;
    // Keeps room at the trailing end for a button placed there.
    void reserveTrailingRoom(int width);
    // The outlined box, below the room kept for the floating name.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_label;
    QIcon m_icon;
};
