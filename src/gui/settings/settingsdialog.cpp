/*
 * Builds and runs the Settings card over a window. The constructor lays out the controls, fills
 * them from the stored DesktopPreferences and the system's current start-with-computer entry, and
 * only then connects the buttons. preferences() turns the controls back into a DesktopPreferences,
 * starting from what is stored. save() writes that first, then changes the start entry if needed,
 * then reapplies the palette. It stops at the first failure and leaves the card open with the
 * reason shown.
 */
#include "gui/settings/settingsdialog.h"

#include "account/appservices.h"
#include "core/autostart.h"
#include "core/diagnostics.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/namedlabels.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
constexpr int cardWidth = 460;

// Splits a count of minutes into hours and minutes, e.g. 510 gives 8:30. preferences() turns the
// time back with hour * 60 + minute, so the two round-trip.
QTime asTime(int minutes)
{
    return QTime(minutes / 60, minutes % 60);
}
} // namespace

SettingsDialog::SettingsDialog(AppServices &services, QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, true), m_services(services)
{
    setObjectName(QStringLiteral("settingsDialog"));
    setAccessibleName(QStringLiteral("Settings"));
    card()->setMaximumWidth(cardWidth);
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("Settings"), card());
    title->setObjectName(QStringLiteral("settingsTitle"));
    layout->addWidget(title);

    layout->addWidget(section(QStringLiteral("Starting and closing")));
    m_startWithComputer =
        new QCheckBox(QStringLiteral("Start Vorlane when I sign in to the computer"), card());
    m_startWithComputer->setObjectName(QStringLiteral("startWithComputer"));
    layout->addWidget(m_startWithComputer);
    m_keepInTray =
        new QCheckBox(QStringLiteral("Keep running in the tray when the window is closed"), card());
    m_keepInTray->setObjectName(QStringLiteral("keepRunningInTray"));
    layout->addWidget(m_keepInTray);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Nothing may hide where the employee cannot reach it.
        m_keepInTray->setEnabled(false);
        auto *noTray =
            NamedLabels::wrapped(QStringLiteral("This desktop has no tray: closing the window ends Vorlane."),
                                 QStringLiteral("noTrayNote"), card());
        layout->addWidget(noTray);
    }

    layout->addWidget(section(QStringLiteral("Reminders")));
    m_reminders = new QCheckBox(QStringLiteral("Remind me to check in and to check out"), card());
    m_reminders->setObjectName(QStringLiteral("remindersEnabled"));
    layout->addWidget(m_reminders);
    auto *form = new QFormLayout;
    form->setContentsMargins(28, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_minutesAfterStart = new QSpinBox(card());
    m_minutesAfterStart->setObjectName(QStringLiteral("minutesAfterShiftStart"));
    m_minutesAfterStart->setRange(0, DesktopPreferences::maxMinutesAfterShiftStart);
    m_minutesAfterStart->setSuffix(QStringLiteral(" min"));
    m_minutesAfterStart->setAccessibleName(QStringLiteral("Not checked in: minutes after the shift start"));
    form->addRow(QStringLiteral("Not checked in, after the shift start:"), m_minutesAfterStart);
    m_workdayLength = new QTimeEdit(card());
    m_workdayLength->setObjectName(QStringLiteral("workdayLength"));
    m_workdayLength->setDisplayFormat(QStringLiteral("H 'h' mm 'min'"));
    // The editor's limits come from the same DesktopPreferences bounds that are stored, expressed
    // as times of day.
    m_workdayLength->setTimeRange(asTime(DesktopPreferences::minWorkdayMinutes),
                                  asTime(DesktopPreferences::maxWorkdayMinutes));
    m_workdayLength->setAccessibleName(QStringLiteral("Still checked in: workday length"));
    form->addRow(QStringLiteral("Still checked in, after a workday of:"), m_workdayLength);
    layout->addLayout(form);

    layout->addWidget(section(QStringLiteral("Looks")));
    m_highContrast = new QCheckBox(QStringLiteral("High contrast"), card());
    m_highContrast->setObjectName(QStringLiteral("highContrast"));
    layout->addWidget(m_highContrast);

    // Empty and hidden until save() fails. It is plain text because the failure reason from
    // Autostart is shown as is.
    m_error = NamedLabels::wrapped(QString(), QStringLiteral("settingsError"), card());
    m_error->setTextFormat(Qt::PlainText);
    m_error->hide();
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), card());
    m_cancel->setObjectName(QStringLiteral("settingsCancel"));
    AppTheme::setRole(*m_cancel, AppTheme::Role::Text);
    m_save = new QPushButton(QStringLiteral("Save"), card());
    m_save->setObjectName(QStringLiteral("settingsSave"));
    m_save->setMinimumHeight(40);
    m_save->setMinimumWidth(96);
    AppTheme::setRole(*m_save, AppTheme::Role::Filled);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Called while no toggled signal is connected yet, so showPreferences itself calls
    // followRemindersSwitch to set the two reminder fields' enabled state.
    showPreferences(DesktopPreferences::read(services.settings));
    // Read from the system's start entry rather than from the stored preferences, so the box shows
    // what will actually happen at sign-in.
    m_startWithComputer->setChecked(Autostart::isEnabled());
    connect(m_reminders, &QCheckBox::toggled, this, &SettingsDialog::followRemindersSwitch);
    // Cancel and a dismissal only close: nothing has been written until save(), so the stored
    // settings stay as they were.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &CardOverlay::dismissed, this, &QWidget::close);
    connect(m_save, &QPushButton::clicked, this, &SettingsDialog::save);
    setInitialFocus(m_startWithComputer);
}

SettingsDialog *SettingsDialog::openOn(AppServices &services, QWidget *window)
{
    // Only direct children of the window are searched, so there is one dialog per window. A second
    // request raises that one and puts the keyboard back on its first box instead of stacking a
    // copy.
    if (auto *open = window->findChild<SettingsDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->m_startWithComputer->setFocus(Qt::OtherFocusReason);
        return open;
    }
    auto *dialog = new SettingsDialog(services, window);
    dialog->open();
    return dialog;
}

QWidget *SettingsDialog::section(const QString &title)
{
    auto *label = new QLabel(title, card());
    label->setObjectName(QStringLiteral("settingsSection"));
    return label;
}

void SettingsDialog::showPreferences(const DesktopPreferences &preferences)
{
    // Without a tray the box is disabled, so it shows unchecked even when the stored value is
    // true. preferences() then leaves the stored value alone.
    m_keepInTray->setChecked(preferences.keepRunningInTray && m_keepInTray->isEnabled());
    m_reminders->setChecked(preferences.remindersEnabled);
    m_minutesAfterStart->setValue(preferences.minutesAfterShiftStart);
    m_workdayLength->setTime(asTime(preferences.workdayMinutes));
    m_highContrast->setChecked(preferences.highContrast);
    // Explicit because setChecked emits toggled only when the state changes, and the reminder
    // fields must follow the box either way.
    followRemindersSwitch();
}

void SettingsDialog::followRemindersSwitch()
{
    m_minutesAfterStart->setEnabled(m_reminders->isChecked());
    m_workdayLength->setEnabled(m_reminders->isChecked());
}

DesktopPreferences SettingsDialog::preferences() const
{
    // Starts from the stored preferences, so any field this card does not show keeps its stored
    // value.
    DesktopPreferences preferences = DesktopPreferences::read(m_services.settings);
    // Without a tray the choice is not offered: what was kept stays.
    if (m_keepInTray->isEnabled())
        preferences.keepRunningInTray = m_keepInTray->isChecked();
    preferences.remindersEnabled = m_reminders->isChecked();
    preferences.minutesAfterShiftStart = m_minutesAfterStart->value();
    const QTime length = m_workdayLength->time();
    // E.g. a length shown as 9 h 15 min gives 9 * 60 + 15 = 555 minutes.
    preferences.workdayMinutes = length.hour() * 60 + length.minute();
    preferences.highContrast = m_highContrast->isChecked();
    return preferences;
}

void SettingsDialog::save()
{
    // Compared before writing: after write() the stored value would already equal the new one, and
    // the palette would never be reapplied.
    const bool contrastChanged =
        preferences().highContrast != DesktopPreferences::read(m_services.settings).highContrast;
    // Preferences come first. If they cannot be written, the start entry and the palette are not
    // touched and the card stays open with the error.
    if (!preferences().write(m_services.settings)) {
        m_error->setText(QStringLiteral("The settings could not be saved."));
        m_error->show();
        return;
    }
    // The start entry is changed only when the box differs from the system's state, so saving
    // unrelated settings never rewrites it.
    if (m_startWithComputer->isChecked() != Autostart::isEnabled()) {
        // The entry launches this same executable with the minimized option, followed by the start
        // options this run was given.
        const Autostart::Command command{QCoreApplication::applicationFilePath(),
                                         QStringList{Autostart::minimizedOption} + m_services.startOptions};
        const std::optional<QString> failed =
            m_startWithComputer->isChecked() ? Autostart::enable(command) : Autostart::disable();
        // By now the preferences are already written. Only the start entry is unchanged, and the
        // card stays open so the employee sees why.
        if (failed) {
            Diagnostics::print(u"Start with the computer not changed: " + *failed);
            m_error->setText(u"Starting with the computer could not be changed: " + *failed);
            m_error->show();
            return;
        }
    }
    // Applied before saved() and contrastChanged() are emitted, so their receivers already see the
    // new palette when they rebuild.
    if (contrastChanged)
        AppTheme::applyChosen(*qApp, m_services.settings);
    emit saved();
    if (contrastChanged)
        emit this->contrastChanged();
    // Closes only after both writes succeeded. Every failure path above returns with the card
    // still open.
    close();
}
