#include "core/autostart.h"
#include "gui/settings/settingsdialog.h"
#include "gui/theme/apptheme.h"
#include "screenshots.h"
#include "testservices.h"
#include "testtheme.h"
#include "workday/desktoppreferences.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using namespace Qt::StringLiterals;

// The Settings dialog by keyboard, as a screen reader sees it, and what Save keeps.
class SettingsDialogTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<TestServices> m_env;
    std::unique_ptr<QWidget> m_window;

    SettingsDialog *open()
    {
        SettingsDialog *dialog = SettingsDialog::openOn(m_env->app(), m_window.get());
        QCoreApplication::sendPostedEvents();
        return dialog;
    }
    template <typename T> T *find(const QString &name) { return m_window->findChild<T *>(name); }
    static void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

private slots:
    void initTestCase()
    {
        applyTestTheme();
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
    }

    void init()
    {
        m_env = std::make_unique<TestServices>(QString());
        m_env->app().startOptions = {u"--settings-file"_s, m_env->settings->location()};
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 640);
        auto *behind = new QPushButton(u"Behind"_s, m_window.get());
        behind->setObjectName(u"behind"_s);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        behind->setFocus();
    }

    void cleanup()
    {
        m_window.reset();
        m_env.reset();
        Autostart::disable();
    }

    void keyboardAndScreenReader()
    {
        SettingsDialog *dialog = open();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Starts on the first choice; Tab visits every control and stays in the dialog.
        QCOMPARE(QApplication::focusWidget(), find<QCheckBox>(u"startWithComputer"_s));
        // Offscreen has no tray: the choice is shown but not offered, and the dialog says why.
        QVERIFY(!find<QCheckBox>(u"keepRunningInTray"_s)->isEnabled());
        QVERIFY(find<QWidget>(u"noTrayNote"_s)->isVisible());
        QStringList visited;
        for (int i = 0; i < 9; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(dialog->isAncestorOf(focus));
            // A spin box's own line edit takes the focus for it; the box is what a reader names.
            QWidget *control =
                qobject_cast<QAbstractSpinBox *>(focus->parentWidget()) ? focus->parentWidget() : focus;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
            visited.append(control->objectName());
            press(Qt::Key_Tab);
        }
        // Tab goes through the workday length's hours, then its minutes.
        QCOMPARE(visited,
                 (QStringList{u"startWithComputer"_s, u"remindersEnabled"_s, u"minutesAfterShiftStart"_s,
                              u"workdayLength"_s, u"workdayLength"_s, u"highContrast"_s, u"settingsCancel"_s,
                              u"settingsSave"_s, u"startWithComputer"_s}));
        QCOMPARE(QAccessible::queryAccessibleInterface(find<QSpinBox>(u"minutesAfterShiftStart"_s))
                     ->text(QAccessible::Name),
                 u"Not checked in: minutes after the shift start"_s);
        QVERIFY(saveScreenshot(*m_window, u"settings-dialog.png"_s));

        // Escape leaves everything as it was, the focus back where it was.
        press(Qt::Key_Space); // start with the computer: ticked, not saved
        press(Qt::Key_Escape);
        QTRY_VERIFY(!find<SettingsDialog>(u"settingsDialog"_s));
        QVERIFY(!Autostart::isEnabled());
        QCOMPARE(QApplication::focusWidget(), find<QPushButton>(u"behind"_s));
    }

    void saveKeepsTheChoicesAndTheStartEntry()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        press(Qt::Key_Space); // start with the computer
        press(Qt::Key_Tab);
        press(Qt::Key_Tab); // minutes after the shift start
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), u"25"_s);
        find<QTimeEdit>(u"workdayLength"_s)->setTime(QTime(8, 30));
        find<QPushButton>(u"settingsSave"_s)->setFocus();
        press(Qt::Key_Return);
        QTRY_VERIFY(!find<SettingsDialog>(u"settingsDialog"_s));

        DesktopPreferences expected;
        expected.minutesAfterShiftStart = 25;
        expected.workdayMinutes = 8 * 60 + 30;
        QCOMPARE(DesktopPreferences::read(*m_env->settings), expected);
        // The computer starts this program in the tray, with the same settings file.
        QVERIFY(Autostart::isEnabled());
        QFile entry(Autostart::location());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString exec = QString::fromUtf8(entry.readAll()).section(u"Exec="_s, 1).section(u'\n', 0, 0);
        QCOMPARE(exec, QCoreApplication::applicationFilePath() + u" --minimized --settings-file "_s +
                           m_env->settings->location());

        // Shown as kept; turning it off removes the entry, and reminders off greys their times.
        open();
        QVERIFY(find<QCheckBox>(u"startWithComputer"_s)->isChecked());
        QCOMPARE(find<QSpinBox>(u"minutesAfterShiftStart"_s)->value(), 25);
        press(Qt::Key_Space);
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QVERIFY(!find<QSpinBox>(u"minutesAfterShiftStart"_s)->isEnabled());
        QVERIFY(!find<QTimeEdit>(u"workdayLength"_s)->isEnabled());
        find<QPushButton>(u"settingsSave"_s)->click();
        QTRY_VERIFY(!find<SettingsDialog>(u"settingsDialog"_s));
        QVERIFY(!Autostart::isEnabled());
        QCOMPARE(DesktopPreferences::read(*m_env->settings).remindersEnabled, false);
    }

    // The high-contrast palette is kept, taken at once by the application, told to whoever built
    // screens in the old one, and the theme of the next start.
    void highContrastIsKeptAndTaken()
    {
        SettingsDialog *dialog = open();
        QSignalSpy changed(dialog, &SettingsDialog::contrastChanged);
        auto *box = find<QCheckBox>(u"highContrast"_s);
        QVERIFY(box && !box->isChecked());
        box->click();
        find<QPushButton>(u"settingsSave"_s)->click();
        QTRY_VERIFY(!find<SettingsDialog>(u"settingsDialog"_s));
        QCOMPARE(changed.size(), 1);
        QVERIFY(DesktopPreferences::read(*m_env->settings).highContrast);
        QCOMPARE(AppTheme::current().contrast, AppTheme::Contrast::High);
        QCOMPARE(qApp->palette().color(QPalette::WindowText), QColor(Qt::black));

        // Saved again unchanged: nothing to rebuild. Then back to the standard palette.
        dialog = open();
        QSignalSpy unchanged(dialog, &SettingsDialog::contrastChanged);
        QVERIFY(find<QCheckBox>(u"highContrast"_s)->isChecked());
        find<QPushButton>(u"settingsSave"_s)->click();
        QTRY_VERIFY(!find<SettingsDialog>(u"settingsDialog"_s));
        QCOMPARE(unchanged.size(), 0);
        dialog = open();
        find<QCheckBox>(u"highContrast"_s)->click();
        find<QPushButton>(u"settingsSave"_s)->click();
        QTRY_VERIFY(!find<SettingsDialog>(u"settingsDialog"_s));
        QCOMPARE(AppTheme::current().contrast, AppTheme::Contrast::Standard);
        QVERIFY(!DesktopPreferences::read(*m_env->settings).highContrast);
        applyTestTheme();
    }

    void openedTwiceIsOneDialog()
    {
        SettingsDialog *first = open();
        QCOMPARE(open(), first);
        QCOMPARE(m_window->findChildren<SettingsDialog *>().size(), 1);
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "tst_settingsdialog.moc"
