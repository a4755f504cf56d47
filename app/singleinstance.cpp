#include "singleinstance.h"

#include "core/diagnostics.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <list>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr std::chrono::milliseconds retryStep{250};
constexpr int answerLimitMs = 3000;
const QByteArray activateRequest = QByteArrayLiteral("activate\n");
const QByteArray activatedReply = QByteArrayLiteral("activated\n");
// Both lines are short: a peer sending more without a line end is not one of ours.
constexpr qsizetype longestLine = 64;
// Unix socket paths are limited to about a hundred bytes.
constexpr qsizetype longestSocketPath = 100;

QString socketPathFor(const QString &dataDir)
{
    // A socket inside the user's own data folder: no other user can take its name first.
    const QString inside = QDir(dataDir).filePath(QStringLiteral("vorlane.socket"));
    if (inside.toLocal8Bit().size() <= longestSocketPath)
        return inside;
    const QByteArray digest = QCryptographicHash::hash(dataDir.toUtf8(), QCryptographicHash::Sha256);
    return QDir(QDir::tempPath()).filePath(u"vorlane-" + QString::fromLatin1(digest.toHex().left(24)));
}

// Repeats a system call a signal cut short.
template <typename Call> auto retryInterrupted(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

// A descriptor closed with its owner.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// False when the path does not fit; errno tells as a failing bind would.
bool fillAddress(sockaddr_un &address, const QByteArray &path)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof(address.sun_path))) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits for something to read, at most until the deadline.
bool waitForReading(int fd, const QDeadlineTimer &deadline)
{
    pollfd watched{fd, POLLIN, 0};
    const int ready = retryInterrupted([&] { return ::poll(&watched, 1, int(deadline.remainingTime())); });
    return ready > 0;
}

// Both lines fit in an empty socket's buffer: sent whole or not at all.
bool sendLine(int fd, const QByteArray &line)
{
    // A peer gone before the line must not end this process with SIGPIPE.
    const ssize_t sent =
        retryInterrupted([&] { return ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL); });
    return sent == line.size();
}
} // namespace

// The listening socket and the connections of later starts, each watched by the event loop.
class SingleInstance::Listener
{
public:
    Listener(int fd, QByteArray path, std::function<void()> activate)
        : m_socket(fd), m_path(std::move(path)), m_activate(std::move(activate)),
          m_notifier(fd, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] { acceptAll(); });
    }

    ~Listener()
    {
        for (Connection &connection : m_connections)
            delete connection.notifier;
        // As the name was free when listening began, it is removed for the next start.
        ::unlink(m_path.constData());
    }

private:
    struct Connection
    {
        explicit Connection(int fd) : socket(fd) {}
        Descriptor socket;
        QSocketNotifier *notifier = nullptr;
        QByteArray received;
    };

    void acceptAll()
    {
        for (;;) {
            const int fd = retryInterrupted(
                [&] { return ::accept4(m_socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); });
            if (fd < 0) {
                if (errno == ECONNABORTED)
                    continue;
                return; // none left, or none to be had now: the notifier tells again
            }
            Connection &connection = m_connections.emplace_back(fd);
            const auto position = std::prev(m_connections.end());
            connection.notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
            QObject::connect(connection.notifier, &QSocketNotifier::activated, connection.notifier,
                             [this, position] { readFrom(position); });
        }
    }

    void readFrom(std::list<Connection>::iterator position)
    {
        Connection &connection = *position;
        for (;;) {
            char buffer[longestLine];
            const qsizetype room = longestLine - connection.received.size();
            const ssize_t count =
                retryInterrupted([&] { return ::recv(connection.socket.get(), buffer, size_t(room), 0); });
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (count <= 0)
                break; // gone before a whole line
            connection.received.append(buffer, count);
            const qsizetype lineEnd = connection.received.indexOf('\n');
            if (lineEnd >= 0) {
                answer(connection.socket.get(), connection.received.left(lineEnd + 1));
                break;
            }
            if (connection.received.size() >= longestLine)
                break;
        }
        close(position);
    }

    void answer(int fd, const QByteArray &line)
    {
        // Anything but the one request is ignored; the request carries nothing else.
        if (line != activateRequest)
            return;
        Diagnostics::print(QStringLiteral("A second start asked for the window: bringing it to the front"));
        m_activate();
        sendLine(fd, activatedReply);
    }

    void close(std::list<Connection>::iterator position)
    {
        // Its own signal is being handled: deleted once that is over.
        position->notifier->setEnabled(false);
        position->notifier->deleteLater();
        m_connections.erase(position);
    }

    Descriptor m_socket;
    QByteArray m_path;
    std::function<void()> m_activate;
    QSocketNotifier m_notifier;
    std::list<Connection> m_connections;
};

SingleInstance::SingleInstance(const QString &dataDir)
    : m_lockPath(QDir(dataDir).filePath(QStringLiteral("vorlane.lock"))),
      m_socketPath(socketPathFor(dataDir)), m_lock(m_lockPath)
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
    sockaddr_un address;
    if (!fillAddress(address, QFile::encodeName(m_socketPath)))
        return false;
    const Descriptor peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!peer.isValid())
        return false;
    // A blocking connect waits for room in a busy listener's queue, at most this long.
    const timeval limit{answerLimitMs / 1000, (answerLimitMs % 1000) * 1000};
    if (::setsockopt(peer.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
        return false;
    const int connected = retryInterrupted([&] {
        const int result =
            ::connect(peer.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address);
        // Connected while the signal was handled.
        return result != 0 && errno == EISCONN ? 0 : result;
    });
    if (connected != 0)
        return false;
    if (!sendLine(peer.get(), activateRequest))
        return false;
    const QDeadlineTimer deadline(answerLimitMs);
    QByteArray received;
    while (!received.contains('\n') && received.size() < longestLine) {
        if (!waitForReading(peer.get(), deadline))
            return false;
        char buffer[longestLine];
        const ssize_t count = retryInterrupted(
            [&] { return ::recv(peer.get(), buffer, size_t(longestLine - received.size()), 0); });
        if (count <= 0)
            return false;
        received.append(buffer, count);
    }
    return received.left(received.indexOf('\n') + 1) == activatedReply;
}

void SingleInstance::listen(std::function<void()> activate)
{
    // An earlier listener removes the socket file as it goes: gone before this one makes it.
    m_listener.reset();
    const auto fail = [this](int error) {
        Diagnostics::print(u"Cannot listen for later starts on " + m_socketPath + u": " +
                           qt_error_string(error));
    };
    const QByteArray path = QFile::encodeName(m_socketPath);
    sockaddr_un address;
    if (!fillAddress(address, path))
        return fail(errno);
    Descriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listening.isValid())
        return fail(errno);
    // A socket left by a killed instance; holding the lock makes the name ours.
    ::unlink(path.constData());
    if (::bind(listening.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return fail(errno);
    // For this user alone, before anyone can connect: that takes listen().
    if (::chmod(path.constData(), S_IRWXU) != 0 || ::listen(listening.get(), SOMAXCONN) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        return fail(error);
    }
    m_listener = std::make_unique<Listener>(listening.release(), path, std::move(activate));
}

void SingleInstance::stopListening()
{
    m_listener.reset();
}
