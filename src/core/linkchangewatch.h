#pragma once

#include <QObject>

// The kernel's notices that a network link or address came, went or changed (Linux: a route
// netlink socket). What the computer is connected by is then read from the interfaces.
class LinkChangeWatch : public QObject
{
    Q_OBJECT

public:
    // A watch on the kernel's notices, or nothing when the socket cannot be opened.
    static LinkChangeWatch *open(QObject *parent);
    // Watches a socket that is already open, and closes it when it goes (the tests hand in one
    // end of a socket pair).
    LinkChangeWatch(int socket, QObject *parent);
    ~LinkChangeWatch() override;

signals:
    // Once for all the notices that arrived together.
    void changed();

private:
    void drain();

    int m_socket;
};
