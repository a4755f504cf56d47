#pragma once

#include "workday/lateness.h"

#include <QWidget>

struct AppServices;
class FadeAndRiseEffect;
class LateReasonScreenState;
class Navigator;
class QLabel;
class QPlainTextEdit;
class QVariantAnimation;
class SubmitReasonButton;
class Workday;

// The full page that asks why a check-in is late. It cannot be left: back and Escape do
// nothing, and only an accepted late check-in closes it.
class LateReasonScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int entranceMs = 500;

    LateReasonScreen(AppServices &services, Navigator &navigator, Workday &workday, LateArrival arrival,
                     QWidget *parent = nullptr);
    LateReasonScreenState &state() const { return *m_state; }

signals:
    // The screen is done: the late check-in was accepted, or the whole window was closed.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildContent();
    QWidget *buildCard(QWidget *parent);
    void reasonEdited();
    void redraw();
    void leave();

    Navigator &m_navigator;
    LateReasonScreenState *m_state;
    QWidget *m_content = nullptr;
    // The lateness pill: one line while it fits the column, wrapped across it when it does not.
    QLabel *m_pill = nullptr;
    int m_pillLineWidth = 0;
    FadeAndRiseEffect *m_entranceEffect = nullptr;
    QVariantAnimation *m_entrance = nullptr;
    QPlainTextEdit *m_field = nullptr;
    QLabel *m_counter = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_error = nullptr;
    SubmitReasonButton *m_submit = nullptr;
    bool m_shownOnce = false;
};
