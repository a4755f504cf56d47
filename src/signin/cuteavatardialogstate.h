#pragma once

#include "signin/identityanswer.h"

#include <QObject>
#include <QString>
#include <chrono>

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

    // Answers "no response" by itself once answerLimit has passed.
    CuteAvatarDialogState(QString username, std::chrono::milliseconds answerLimit, QObject *parent = nullptr);

    static TimeBasedMessage timeBasedMessage(int hour, const QString &username);
    // For the current local hour.
    TimeBasedMessage currentMessage() const;
    bool hasResponded() const { return m_hasResponded; }

    void noButtonPressed();
    // The first answer counts; later calls do nothing.
    void handleResponse(IdentityAnswer answer);

signals:
    // The dialog should play its way out, then hand this answer on.
    void responded(IdentityAnswer answer);

private:
    QString m_username;
    bool m_hasResponded = false;
    QTimer *m_autoResponseTimer;
};
