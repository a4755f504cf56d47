#pragma once

#include <QColor>
#include <QWidget>

class IconLabel;
class QLabel;
class QTimer;

// A coloured bar along the bottom of the window that shows one message for a while.
// A new message replaces the one shown. The window keeps the bar's height free of content.
class MessageBar : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBar(QWidget *parent);
    // icon: a Material icon name drawn in white before the text, or empty for none.
    void showMessage(const QString &text, const QColor &background, int durationMs, const QString &icon = {});
    QString text() const;
    QColor background() const { return m_background; }
    // How long the current message stays up.
    int durationMs() const;

signals:
    // The height the bar takes from the bottom of its parent, 0 once it is gone.
    void heightTaken(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    IconLabel *m_icon;
    QLabel *m_label;
    QTimer *m_hideTimer;
    QColor m_background;
};
