#pragma once

#include <QWidget>

class CircularProgressIndicator;
class IconLabel;
class NetworkStatusState;
class QLabel;

// The pill in the page's header: whether the server is reachable, and over what.
class NetworkStatusIndicator : public QWidget
{
    Q_OBJECT

public:
    NetworkStatusIndicator(NetworkStatusState &state, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void redraw();

    NetworkStatusState &m_state;
    IconLabel *m_icon;
    CircularProgressIndicator *m_spinner;
    QLabel *m_text;
    QColor m_color;
};
