#include "gui/about/aboutdialog.h"

#include "account/appservices.h"
#include "attendance/attendancedatabase.h"
#include "core/backgroundwork.h"
#include "core/diagnostics.h"
#include "core/rotatinglogfile.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/fittingscrollarea.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

AboutDialog *AboutDialog::open(AppServices &services, QWidget *window)
{
    if (auto *open = window->findChild<AboutDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        open->raise();
        return open;
    }
    auto *dialog = new AboutDialog(services, window);
    dialog->CardOverlay::open();
    return dialog;
}

AboutDialog::AboutDialog(AppServices &services, QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, true), m_services(services),
      m_facts(AboutFacts::gather(services)), m_notice(new QLabel(card()))
{
    setObjectName(QStringLiteral("aboutDialog"));
    const AppTheme &theme = AppTheme::current();
    card()->setMaximumSize(560, 680);
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(10);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new IconLabel(QStringLiteral("info"), theme.primary, 28, card()));
    auto *title = new QLabel(QStringLiteral("About Vorlane"), card());
    title->setObjectName(QStringLiteral("aboutTitle"));
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);
    layout->addWidget(new FittingScrollArea(buildFacts(), card()), 1);

    m_notice->setObjectName(QStringLiteral("aboutNotice"));
    m_notice->hide();
    layout->addWidget(m_notice);

    auto *buttons = new QHBoxLayout;
    auto *copy = new QPushButton(QStringLiteral("Copy diagnostics"), card());
    copy->setObjectName(QStringLiteral("copyDiagnosticsButton"));
    AppTheme::setRole(*copy, AppTheme::Role::Text);
    auto *folder = new QPushButton(QStringLiteral("Open log folder"), card());
    folder->setObjectName(QStringLiteral("openLogFolderButton"));
    AppTheme::setRole(*folder, AppTheme::Role::Text);
    auto *close = new QPushButton(QStringLiteral("Close"), card());
    close->setObjectName(QStringLiteral("aboutCloseButton"));
    // The dialog's main action, sized as in the other dialogs.
    close->setMinimumHeight(40);
    close->setMinimumWidth(96);
    AppTheme::setRole(*close, AppTheme::Role::Filled);
    buttons->addWidget(copy);
    buttons->addWidget(folder);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setInitialFocus(close);

    connect(copy, &QPushButton::clicked, this, &AboutDialog::copyDiagnostics);
    connect(folder, &QPushButton::clicked, this, &AboutDialog::openLogFolder);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &CardOverlay::dismissed, this, &QWidget::close);
    connect(this, &ModalOverlay::backRequested, this, &QWidget::close);
    countWaitingRecords();
}

QWidget *AboutDialog::buildFacts()
{
    m_factsPanel = new QWidget(card());
    auto *grid = new QGridLayout(m_factsPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    const QList<AboutFacts::Row> rows = m_facts.rows();
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = new QLabel(rows[i].label, m_factsPanel);
        label->setObjectName(QStringLiteral("aboutLabel"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *value = new WrappedLabel(m_factsPanel);
        value->setObjectName(QStringLiteral("aboutValue%1").arg(i));
        // Paths and addresses come from the system and the configuration: text, never markup.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAccessibleName(rows[i].label);
        label->setBuddy(value);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
        m_values.append(value);
    }
    grid->setColumnStretch(1, 1);
    redrawFacts();
    return m_factsPanel;
}

void AboutDialog::redrawFacts()
{
    const QList<AboutFacts::Row> rows = m_facts.rows();
    for (int i = 0; i < rows.size() && i < m_values.size(); ++i) {
        m_values[i]->setText(rows[i].value);
        m_values[i]->setAccessibleDescription(rows[i].value);
    }
}

void AboutDialog::countWaitingRecords()
{
    m_services.background.start(this, QStringLiteral("Error counting waiting records"),
                                m_services.database.getUnsyncedRecords(),
                                [this](const QList<AttendanceRecord> &waiting) {
                                    m_facts.setWaitingRecords(static_cast<int>(waiting.size()));
                                    redrawFacts();
                                });
}

QString AboutDialog::diagnosticsText() const
{
    const RotatingLogFile log(QDir(m_services.dataDir).filePath(RotatingLogFile::fileName));
    return AboutFacts::diagnosticsText(m_facts, log.lastLines(AboutFacts::logLinesCopied),
                                       AboutFacts::secrets(m_services));
}

void AboutDialog::copyDiagnostics()
{
    QGuiApplication::clipboard()->setText(diagnosticsText());
    Diagnostics::print(QStringLiteral("Diagnostics copied to the clipboard"));
    m_notice->setText(QStringLiteral("Diagnostics copied to the clipboard, without passwords or keys."));
    m_notice->show();
}

void AboutDialog::openLogFolder()
{
    const QUrl folder = QUrl::fromLocalFile(m_services.dataDir);
    if (!QDesktopServices::openUrl(folder)) {
        m_notice->setText(u"The log folder could not be opened: " +
                          QDir::toNativeSeparators(m_services.dataDir));
        m_notice->show();
    }
}
