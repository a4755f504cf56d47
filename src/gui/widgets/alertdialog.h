#pragma once

#include "gui/widgets/modaloverlay.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// A modal alert over the window: a title, a text and a row of text buttons, in a white card.
// A click outside does not close it; the first button pressed, or Escape, ends it.
class AlertDialog : public ModalOverlay
{
    Q_OBJECT

public:
    // The text may hold emoji; they are drawn in colour.
    AlertDialog(const QString &title, const QString &text, QWidget *window);
    // Adds a button at the end of the row; its index is what finished() reports.
    QPushButton *addAction(const QString &text, const QString &objectName);
    QLabel *textLabel() const { return m_text; }

signals:
    // Once: the index of the button pressed, or -1 for Escape. The dialog then goes.
    void finished(int action);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void finish(int action);

    QWidget *m_card;
    QLabel *m_text;
    QHBoxLayout *m_actions;
    int m_actionCount = 0;
    bool m_finished = false;
};
