#pragma once

#include <QWidget>

class IconLabel;
class QLabel;

// "Remaining: {n} days" after a check icon, or, with none left or less, in the warning style
// after a warning icon. The leave panel and the leave dialog show it alike.
class RemainingLeaveLine : public QWidget
{
    Q_OBJECT

public:
    // textName: the object name of the text, by which tests and tools find it.
    RemainingLeaveLine(const QString &textName, QWidget *parent);
    void setRemaining(int days);
    bool isWarning() const { return m_warning; }

private:
    IconLabel *m_icon;
    QLabel *m_text;
    bool m_warning = false;
};
