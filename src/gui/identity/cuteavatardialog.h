#pragma once

#include "gui/widgets/modaloverlay.h"

#include <chrono>

class CuteAvatarDialogState;
class QLabel;
class QPushButton;
class QVariantAnimation;
class AvatarWidget;
enum class IdentityAnswer;

// The identity question: darkens the window and asks the named employee to confirm who they
// are. Slides in, waves, and gives up by itself after a while. Emits one answer at most.
class CuteAvatarDialog : public ModalOverlay
{
    Q_OBJECT

public:
    // Answers "no response" by itself once answerLimit has passed.
    CuteAvatarDialog(const QString &username, std::chrono::milliseconds answerLimit, QWidget *window);
    // Shows it over the whole window and starts the animations and the timer.
    void open();
    CuteAvatarDialogState &state() const { return *m_state; }

signals:
    void answered(IdentityAnswer answer);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCard();
    void refreshTexts();
    void leaveWith(IdentityAnswer answer);

    CuteAvatarDialogState *m_state;
    QWidget *m_card;
    AvatarWidget *m_avatar;
    QLabel *m_greeting;
    QLabel *m_message;
    QLabel *m_time;
    QVariantAnimation *m_slide;
    qreal m_slideValue = 0;
};
