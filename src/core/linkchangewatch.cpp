#include "core/linkchangewatch.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

LinkChangeWatch *LinkChangeWatch::open(QObject *parent)
{
    const int socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket < 0)
        return nullptr;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return nullptr;
    }
    return new LinkChangeWatch(socket, parent);
}

LinkChangeWatch::LinkChangeWatch(int socket, QObject *parent) : QObject(parent), m_socket(socket)
{
    auto *notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &LinkChangeWatch::drain);
}

LinkChangeWatch::~LinkChangeWatch()
{
    ::close(m_socket);
}

void LinkChangeWatch::drain()
{
    // What changed is read from the interfaces afterwards: the notices themselves only wake us.
    std::array<char, 8192> buffer{};
    bool any = false;
    for (;;) {
        const ssize_t read = ::recv(m_socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
        // Notices that came faster than they were read are dropped (ENOBUFS): something changed
        // all the same.
        if (read > 0 || (read < 0 && errno == ENOBUFS))
            any = true;
        else
            break;
    }
    if (any)
        emit changed();
}
