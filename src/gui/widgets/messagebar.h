#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <chrono>
#include <optional>

class IconLabel;
class QLabel;
class QTimer;

// A coloured bar along the bottom of the window that shows messages one after another, each for
// its whole time (a click on the bar dismisses it sooner), so none is replaced before it can be
// read. The same text asked for twice in a row is shown once. The window keeps the bar's height
// free of content. Assistive technology sees the bar as a status bar named by its message and is
// told of each message as it appears.
class MessageBar : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBar(QWidget *parent);
    // icon: a Material icon name drawn in white before the text, or empty for none.
    void showMessage(const QString &text, const QColor &background, int durationMs, const QString &icon = {});
    // No message stays longer than this (tests shorten the wait; none in the app).
    void setTimeCap(std::optional<std::chrono::milliseconds> cap) { m_timeCap = cap; }
    // The message shown, empty when none is.
    QString text() const;
    QColor background() const { return m_background; }
    // The whole time the message shown was given.
    int durationMs() const { return m_durationMs; }
    // Messages waiting for the one shown to go.
    qsizetype waitingCount() const { return m_waiting.size(); }

signals:
    // The height the bar takes from the bottom of its parent, 0 once it is gone.
    void heightTaken(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Message
    {
        QString text;
        QColor background;
        int durationMs = 0;
        QString icon;
    };

    int shownForMs(int durationMs) const;
    void showNext();
    void display(const Message &message);
    void place();

    IconLabel *m_icon;
    QLabel *m_label;
    QTimer *m_hideTimer;
    QColor m_background;
    int m_durationMs = 0;
    bool m_showing = false;
    QList<Message> m_waiting;
    std::optional<std::chrono::milliseconds> m_timeCap;
};
