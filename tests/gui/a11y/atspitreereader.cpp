// A small assistive technology client for tests: it finds one process on the accessibility bus
// and reads its whole tree again and again, as a screen reader does. Like one, it keeps what it
// learnt of each object's number of children from the pass before, so a child that went away
// meanwhile is still asked for, and it listens for new names of status bars, which a screen
// reader speaks. It prints "found" once the process is on the bus, "pass N OBJECTS" after each
// pass and "announced TEXT" for each status heard, and ends when its standard input closes or
// says "quit". Usage: atspitreereader PID
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QHash>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");

struct Node
{
    QString service;
    QString path;
};

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class TreeReader : public QObject
{
    Q_OBJECT

public:
    TreeReader(QDBusConnection bus, uint pid) : m_bus(std::move(bus)), m_pid(pid) {}

    // The process's root on the bus, once it has registered.
    std::optional<Node> findApplication()
    {
        const QDBusMessage reply = call({QStringLiteral("org.a11y.atspi.Registry"), rootPath},
                                        accessibleInterface, QStringLiteral("GetChildren"));
        for (const Node &application : nodeList(reply)) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
            ask << application.service;
            const QDBusMessage owner = m_bus.call(ask);
            if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toUInt() == m_pid) {
                m_application = application.service;
                listenForNames();
                return Node{application.service, rootPath};
            }
        }
        return std::nullopt;
    }

    // One pass over the tree: the number of objects read.
    int readTree(const Node &root)
    {
        int objects = 0;
        QList<Node> pending{root};
        while (!pending.isEmpty() && objects < maximumObjects) {
            const Node node = pending.takeFirst();
            ++objects;
            call(node, accessibleInterface, QStringLiteral("GetRole"));
            const int fresh = childCount(node);
            const int known = m_knownCounts.value(node.path, fresh);
            for (int index = 0; index < known; ++index) {
                const QDBusMessage reply =
                    call(node, accessibleInterface, QStringLiteral("GetChildAtIndex"), {QVariant(index)});
                if (const std::optional<Node> child = nodeOf(reply); child && child->path != nullPath)
                    pending.append(*child);
            }
            m_knownCounts.insert(node.path, childCount(node));
        }
        return objects;
    }

private slots:
    void propertyChanged(const QDBusMessage &change)
    {
        if (change.arguments().value(0).toString() != u"accessible-name" || change.service() != m_application)
            return;
        // The signal carries no text: the name is read, as a screen reader does.
        const Node source{change.service(), change.path()};
        const QDBusMessage role = call(source, accessibleInterface, QStringLiteral("GetRoleName"));
        if (role.arguments().value(0).toString() == u"status bar")
            say(u"announced " + property(source, QStringLiteral("Name")).toString());
    }

private:
    static constexpr int maximumObjects = 2000;

    QDBusMessage call(const Node &node, const QString &interface, const QString &method,
                      const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, 5000);
    }

    // Applications tell of changes only once someone listens for them: the process, now on the
    // bus, hears of this listener.
    void listenForNames()
    {
        QDBusMessage listen = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        listen << QStringLiteral("object:property-change:accessible-name");
        const QDBusMessage heard = m_bus.call(listen);
        if (heard.type() == QDBusMessage::ErrorMessage)
            std::fprintf(stderr, "Cannot listen for names: %s\n", qPrintable(heard.errorMessage()));
        m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                      QStringLiteral("PropertyChange"), this, SLOT(propertyChanged(QDBusMessage)));
    }

    QVariant property(const Node &node, const QString &name)
    {
        const QDBusMessage reply = call(node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {accessibleInterface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    int childCount(const Node &node) { return property(node, QStringLiteral("ChildCount")).toInt(); }

    static std::optional<Node> readNode(const QDBusArgument &argument)
    {
        Node node;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> node.service >> path;
        argument.endStructure();
        node.path = path.path();
        return node;
    }

    static std::optional<Node> nodeOf(const QDBusMessage &reply)
    {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return readNode(reply.arguments().first().value<QDBusArgument>());
    }

    static QList<Node> nodeList(const QDBusMessage &reply)
    {
        QList<Node> nodes;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return nodes;
        const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            if (const std::optional<Node> node = readNode(list))
                nodes.append(*node);
        }
        list.endArray();
        return nodes;
    }

    QDBusConnection m_bus;
    uint m_pid;
    QString m_application;
    QHash<QString, int> m_knownCounts;
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: atspitreereader PID\n");
        return 2;
    }
    const uint pid = QString::fromLocal8Bit(argv[1]).toUInt();

    // Asking for the bus's address also starts it.
    const QDBusMessage address = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (address.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "No accessibility bus: %s\n", qPrintable(address.errorMessage()));
        return 1;
    }
    const QDBusConnection bus =
        QDBusConnection::connectToBus(address.arguments().value(0).toString(), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "Cannot connect to the accessibility bus\n");
        return 1;
    }
    say(QStringLiteral("bus"));

    TreeReader reader(bus, pid);
    std::optional<Node> root;
    int passes = 0;
    bool quitting = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0 || QByteArray(buffer, int(read)).contains("quit"))
            quitting = true;
    });
    // One step per turn of the event loop, so standard input is heard between passes.
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, &application, [&] {
        if (quitting) {
            QCoreApplication::quit();
            return;
        }
        if (!root) {
            root = reader.findApplication();
            if (root) {
                say(QStringLiteral("found"));
                step.setInterval(0);
            }
            return;
        }
        const int objects = reader.readTree(*root);
        say(QStringLiteral("pass %1 %2").arg(++passes).arg(objects));
    });
    // Looking for the process, now and then; reading, without a pause.
    step.start(20);
    return QCoreApplication::exec();
}

#include "atspitreereader.moc"
