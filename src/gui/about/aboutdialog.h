#pragma once

#include "gui/about/aboutfacts.h"
#include "gui/widgets/cardoverlay.h"

struct AppServices;
class QLabel;

// "About Vorlane": the facts support asks for, "Copy diagnostics" (the facts and the last lines
// of the log, every secret removed) and "Open log folder". Reached from the name chip's menu,
// the login and lock screens' link, and the tray.
class AboutDialog : public CardOverlay
{
    Q_OBJECT

public:
    // Opens it on the window, or brings forward the one already open there.
    static AboutDialog *open(AppServices &services, QWidget *window);

    // What "Copy diagnostics" puts on the clipboard.
    QString diagnosticsText() const;

private:
    AboutDialog(AppServices &services, QWidget *window);
    QWidget *buildFacts();
    void redrawFacts();
    void countWaitingRecords();
    void copyDiagnostics();
    void openLogFolder();

    AppServices &m_services;
    AboutFacts m_facts;
    QWidget *m_factsPanel = nullptr;
    QList<QLabel *> m_values;
    QLabel *m_notice;
};
