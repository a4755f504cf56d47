#include "devserver.h"

#include "testhttp.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Bounds the launch, the wait for the listening lines, and stop()'s wait for a killed child.
constexpr int startTimeoutMs = 10000;
constexpr int controlTimeoutMs = 5000;

} // namespace

DevServer::DevServer() = default;

DevServer::~DevServer()
{
    stop();
}

bool DevServer::start(const QStringList &extraArgs)
{
    // Port 0 lets the server pick a free port, which is then learned from its listening line.
    return startOn(QStringLiteral("0"), extraArgs);
}

bool DevServer::restart()
{
    // False before any successful start. m_port survives stop(), so the server returns on the same
    // port and, through the same temporary folder, with the same database.
    return !m_port.isEmpty() && startOn(m_port, m_extraArgs);
}

bool DevServer::startOn(const QString &port, const QStringList &extraArgs)
{
    stop();
    // restart replays these arguments. A TLS port chosen by the server is appended below, so
    // restart keeps that port too.
    m_extraArgs = extraArgs;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral(VORLANE_DEVSERVER_PATH));
    m_process->setArguments(
        QStringList{"--host", "127.0.0.1", "--port", port, "--test-control", "--db", databasePath()} +
        extraArgs);
    m_process->start();
    if (!m_process->waitForStarted(startTimeoutMs))
        return false;

    static const QRegularExpression listening(
        QStringLiteral("^listening on (https?://127\\.0\\.0\\.1:\\d+)\\s*$"));
    const QDeadlineTimer deadline(startTimeoutMs);
    // Parses the next complete stdout line, or gives empty if the process exits or the deadline
    // passes first. A line that is not a listening line is not skipped; it also gives empty. Each
    // wait gets at least 1 ms.
    const auto nextAddress = [this, &deadline]() -> QString {
        while (!m_process->canReadLine()) {
            if (m_process->state() == QProcess::NotRunning || deadline.hasExpired())
                return {};
            m_process->waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        }
        return listening.match(QString::fromUtf8(m_process->readLine())).captured(1);
    };
    m_baseUrl = nextAddress();
    // An https first line, a timeout or an early exit all fail the start.
    if (!m_baseUrl.startsWith(u"http://"))
        return false;
    m_port = m_baseUrl.section(u':', -1);
    // With a certificate it serves HTTPS on a second port, named on the second line.
    if (extraArgs.contains(QStringLiteral("--tls-cert"))) {
        m_tlsBaseUrl = nextAddress();
        if (!m_tlsBaseUrl.startsWith(u"https://"))
            return false;
        if (!extraArgs.contains(QStringLiteral("--tls-port")))
            m_extraArgs += QStringList{QStringLiteral("--tls-port"), m_tlsBaseUrl.section(u':', -1)};
    }
    return true;
}

void DevServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(startTimeoutMs);
    }
    m_process.reset();
    // Without URLs, later control calls send nothing. m_port and m_extraArgs stay for restart.
    m_baseUrl.clear();
    m_tlsBaseUrl.clear();
}

QString DevServer::databasePath() const
{
    return m_dir.filePath(QStringLiteral("devserver.sqlite"));
}

QString DevServer::output()
{
    if (!m_process)
        return {};
    // Returns only output not yet read, so the lines startOn consumed are left out.
    return QString::fromUtf8(m_process->readAllStandardOutput() + m_process->readAllStandardError());
}

void DevServer::setFault(const QString &path, const QJsonObject &fault)
{
    QJsonObject body = fault;
    body.insert(QStringLiteral("path"), path);
    control("POST", QStringLiteral("/__control/fault"), body);
}

QJsonArray DevServer::requests()
{
    return QJsonDocument::fromJson(control("GET", QStringLiteral("/__control/requests"), {})).array();
}

void DevServer::reset()
{
    control("POST", QStringLiteral("/__control/reset"), {});
}

bool DevServer::seedEmployees(const QJsonArray &employees)
{
    const QByteArray reply =
        control("POST", QStringLiteral("/__control/seed"), QJsonObject{{"employees", employees}});
    // True only for a JSON object whose status is the text ok. A server that was never started
    // gives false.
    return QJsonDocument::fromJson(reply).object().value(QStringLiteral("status")) == QLatin1String("ok");
}

bool DevServer::setCalendarData(const QString &employeeId, const QJsonObject &parts)
{
    QJsonObject body = parts;
    body.insert(QStringLiteral("employee_id"), employeeId);
    const QJsonObject reply =
        QJsonDocument::fromJson(control("POST", QStringLiteral("/__control/calendar"), body)).object();
    if (reply.value(QStringLiteral("status")) == QLatin1String("ok"))
        return true;
    qWarning("Calendar data refused: %s", qPrintable(reply.value(QStringLiteral("message")).toString()));
    return false;
}

bool DevServer::setSchedules(const QString &employeeId, const QJsonArray &rows)
{
    return setCalendarData(employeeId, {{"schedules", rows}});
}

bool DevServer::setOffDays(const QString &employeeId, const QJsonArray &rows)
{
    return setCalendarData(employeeId, {{"off_days", rows}});
}

bool DevServer::setAlternateOffDays(const QString &employeeId, const QJsonArray &rows)
{
    return setCalendarData(employeeId, {{"alternate_off", rows}});
}

bool DevServer::setAnnualLeave(const QString &employeeId, const QJsonArray &rows)
{
    return setCalendarData(employeeId, {{"leave", rows}});
}

bool DevServer::setLeaveBalance(const QString &employeeId, const QJsonValue &total,
                                const QJsonValue &remaining)
{
    return setCalendarData(employeeId, {{"balance", QJsonObject{{"total_annual_leave", total},
                                                                {"remaining_annual_leave", remaining}}}});
}

bool DevServer::removeLeaveBalance(const QString &employeeId)
{
    return setCalendarData(employeeId, {{"balance", QJsonValue::Null}});
}

bool DevServer::setSummary(const QString &employeeId, const QJsonValue &attendanceSummary,
                           const QString &month)
{
    if (month.isEmpty())
        return setCalendarData(employeeId, {{"summary", attendanceSummary}});
    return setCalendarData(employeeId, {{"month_summaries", QJsonObject{{month, attendanceSummary}}}});
}

QByteArray DevServer::control(const QByteArray &method, const QString &path, const QJsonObject &body)
{
    if (m_baseUrl.isEmpty())
        return {};
    // Any method other than GET is sent as a JSON POST.
    const TestHttpReply reply = method == "GET" ? httpGet(m_baseUrl + path, controlTimeoutMs)
                                                : httpPostJson(m_baseUrl + path, body, controlTimeoutMs);
    return reply.body;
}
