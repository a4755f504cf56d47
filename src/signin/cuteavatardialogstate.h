#pragma once

#include <QObject>
#include <QString>

class QTimer;

// The identity question's own logic: the greeting of the hour, one answer at most, and
// giving up by itself after a while.
class CuteAvatarDialogState : public QObject
{
    Q_OBJECT

public:
    struct TimeBasedMessage
    {
        QString greeting;
        QString message;
        QString badgeEmoji;
    };

    explicit CuteAvatarDialogState(QString username, QObject *parent = nullptr);

    static TimeBasedMessage timeBasedMessage(int hour, const QString &username);
    // For the current local hour.
    TimeBasedMessage currentMessage() const;
    bool hasResponded() const { return m_hasResponded; }

    void noButtonPressed();
    // "yes", "no" or "no response"; later calls do nothing.
    void handleResponse(const QString &answer);

signals:
    // The dialog should play its way out, then hand this answer on.
    void responded(const QString &answer);

private:
    QString m_username;
    bool m_hasResponded = false;
    QTimer *m_autoResponseTimer;
};
