#include "appwindow.h"
#include "gui/widgets/messagebar.h"

#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

// The app as a screen reader meets it: the accessibility bridge on (on a display, with the
// accessibility bus), and a client of that bus reading the whole tree over and over and
// listening for what it would speak.
class ScreenReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Nothing may crash.
    void readingTheTreeWhileScrollBarsComeAndGo();
    void messagesAreAnnouncedAsTheyAppear();

private:
    bool serveUntil(const std::function<bool()> &done, int timeoutMs = 30000);
    // Until the reader has finished a pass that began later.
    bool waitForFreshPass();
    bool stopReader();

    AppWindow m_app;
    QProcess m_reader;
    QStringList m_lines;
    int m_passes = 0;
};

void ScreenReaderTest::initTestCase()
{
    QVERIFY2(m_app.startServer(), qPrintable(m_app.server.output()));
    connect(&m_reader, &QProcess::readyReadStandardOutput, this, [this] {
        while (m_reader.canReadLine()) {
            const QString line = QString::fromUtf8(m_reader.readLine()).trimmed();
            m_lines.append(line);
            if (line.startsWith(u"pass "))
                m_passes = line.section(u' ', 1, 1).toInt();
        }
    });
    m_reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void ScreenReaderTest::init()
{
    QVERIFY(m_app.open({1100, 760}));
    m_lines.clear();
    m_passes = 0;
    m_reader.start(QStringLiteral(ATSPI_TREE_READER), {QString::number(QCoreApplication::applicationPid())});
    QVERIFY(m_reader.waitForStarted());
    // The bus starts on the reader's first question; the app joins it once it is there.
    QVERIFY2(serveUntil([this] { return m_lines.contains(u"found"_s); }), qPrintable(m_lines.join(u'\n')));
}

void ScreenReaderTest::cleanup()
{
    if (m_reader.state() != QProcess::NotRunning)
        QVERIFY(stopReader());
    m_app.close();
}

bool ScreenReaderTest::serveUntil(const std::function<bool()> &done, int timeoutMs)
{
    // An event loop of its own rather than QTRY's, which pauses between rounds: every call of the
    // reader is answered at once.
    QEventLoop loop;
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

bool ScreenReaderTest::waitForFreshPass()
{
    const int target = m_passes + 2;
    return serveUntil([&] { return m_passes >= target || m_reader.state() != QProcess::Running; }) &&
           m_reader.state() == QProcess::Running;
}

bool ScreenReaderTest::stopReader()
{
    m_reader.write("quit\n");
    return serveUntil([&] { return m_reader.state() == QProcess::NotRunning; });
}

void ScreenReaderTest::readingTheTreeWhileScrollBarsComeAndGo()
{
    // A check-in that the server fails: the orange message takes its height from the page.
    m_app.server.setFault(
        u"/api/mark_attendance.php"_s,
        {{"status", 500}, {"content_type", "text/html"}, {"body", "<html>boom</html>"}, {"count", -1}});
    m_app.openCalendarPage();
    QTest::mouseClick(m_app.find<QPushButton>(u"checkInButton"_s), Qt::LeftButton);
    QVERIFY(serveUntil([this] { return !m_app.navigator->messageBar()->text().isEmpty(); }));
    QVERIFY(waitForFreshPass());

    // The window grows and shrinks under the reader: the scroll bar goes and comes back.
    auto *scroll = m_app.find<QScrollArea>(u"calendarScroll"_s);
    for (int round = 0; round < 20; ++round) {
        const bool tall = round % 2 == 0;
        m_app.window->resize(1100, tall ? 1400 : 480);
        QVERIFY(serveUntil([&] { return scroll->verticalScrollBar()->isVisible() == !tall; }));
        QVERIFY2(waitForFreshPass(), qPrintable(m_lines.join(u'\n')));
    }
    QVERIFY(stopReader());
    QCOMPARE(m_reader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_reader.exitCode(), 0);
    QVERIFY(m_passes > 40);
}

void ScreenReaderTest::messagesAreAnnouncedAsTheyAppear()
{
    m_app.navigator->openLockPage();
    QVERIFY(waitForFreshPass());
    const QColor orange = QColor::fromRgba(0xFFFF9800);
    m_app.navigator->showMessage(u"Saved locally"_s, orange, 60000);
    m_app.navigator->showMessage(u"Logging out in 5 seconds"_s, orange, 60000);
    QVERIFY2(serveUntil([this] { return m_lines.contains(u"announced Saved locally"_s); }),
             qPrintable(m_lines.filter(u"announced"_s).join(u'\n')));
    // The next one is spoken when it shows, not before.
    QVERIFY(waitForFreshPass());
    QVERIFY(!m_lines.contains(u"announced Logging out in 5 seconds"_s));
    QTest::mouseClick(m_app.navigator->messageBar(), Qt::LeftButton);
    QVERIFY(serveUntil([this] { return m_lines.contains(u"announced Logging out in 5 seconds"_s); }));
}

QTEST_MAIN(ScreenReaderTest)
#include "tst_screenreader.moc"
