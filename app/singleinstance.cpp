#include "singleinstance.h"

#include "core/diagnostics.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>

namespace {
constexpr std::chrono::milliseconds retryStep{250};
constexpr int answerLimitMs = 3000;
const QByteArray activateRequest = QByteArrayLiteral("activate\n");
const QByteArray activatedReply = QByteArrayLiteral("activated\n");
// Unix socket paths are limited to about a hundred bytes.
constexpr qsizetype longestSocketPath = 100;

QString serverNameFor(const QString &dataDir)
{
#ifndef Q_OS_WIN
    // A socket inside the user's own data folder: no other user can take its name first.
    const QString inside = QDir(dataDir).filePath(QStringLiteral("vorlane.socket"));
    if (inside.toLocal8Bit().size() <= longestSocketPath)
        return inside;
#endif
    const QByteArray digest = QCryptographicHash::hash(dataDir.toUtf8(), QCryptographicHash::Sha256);
    return u"vorlane-" + QString::fromLatin1(digest.toHex().left(24));
}
} // namespace

SingleInstance::SingleInstance(const QString &dataDir)
    : m_lockPath(QDir(dataDir).filePath(QStringLiteral("vorlane.lock"))),
      m_serverName(serverNameFor(dataDir)), m_lock(m_lockPath)
{
    // Only a lock whose process has gone is stale: a long-running app holds it for days.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock()
{
    // A run that closes removes its lock; one found and taken over was left by a run that did not.
    const bool leftBehind = QFileInfo::exists(m_lockPath);
    if (m_lock.tryLock(0)) {
        m_tookOverStaleLock = leftBehind;
        return true;
    }
    if (m_lock.error() == QLockFile::LockFailedError)
        return false;
    Diagnostics::print(u"Cannot take the lock " + m_lockPath +
                       u"; starting without the check for a running Vorlane");
    return true;
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds patience)
{
    QElapsedTimer waited;
    waited.start();
    bool toldWaiting = false;
    for (;;) {
        if (tryLock())
            return Claim::First;
        if (askRunningToActivate())
            return Claim::Activated;
        if (waited.elapsed() >= patience.count())
            return Claim::Busy;
        if (!toldWaiting) {
            Diagnostics::print(u"Waiting for the Vorlane that holds " + m_lockPath + u" to finish (at most " +
                               QString::number(patience.count() / 1000) + u" s)");
            toldWaiting = true;
        }
        if (m_lock.tryLock(static_cast<int>(retryStep.count())))
            return Claim::First;
    }
}

bool SingleInstance::askRunningToActivate() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(answerLimitMs))
        return false;
    socket.write(activateRequest);
    if (!socket.waitForBytesWritten(answerLimitMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerLimitMs))
            return false;
    }
    return socket.readLine() == activatedReply;
}

void SingleInstance::listen(std::function<void()> activate)
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a killed instance; holding the lock makes the name ours.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        Diagnostics::print(u"Cannot listen for later starts on " + m_serverName + u": " +
                           m_server->errorString());
        return;
    }
    QLocalServer *server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, activate = std::move(activate)] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, activate] {
                if (!socket->canReadLine())
                    return;
                // Anything but the one request is ignored; the request carries nothing else.
                if (socket->readLine() == activateRequest) {
                    Diagnostics::print(
                        QStringLiteral("A second start asked for the window: bringing it to the front"));
                    activate();
                    socket->write(activatedReply);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

void SingleInstance::stopListening()
{
    if (m_server)
        m_server->close();
}
