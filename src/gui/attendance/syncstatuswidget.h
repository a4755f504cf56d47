#pragma once

#include <QWidget>

class CircularProgressIndicator;
class QLabel;
class QPushButton;
class SyncStatusState;

// The banner that says how many records wait for the server, with "SYNC NOW". Takes no space
// while nothing waits.
class SyncStatusWidget : public QWidget
{
    Q_OBJECT

public:
    SyncStatusWidget(SyncStatusState &state, QWidget *parent = nullptr);

private:
    void redraw();

    SyncStatusState &m_state;
    QLabel *m_text;
    QLabel *m_diagnostic;
    QPushButton *m_syncNow;
    CircularProgressIndicator *m_spinner;
};
