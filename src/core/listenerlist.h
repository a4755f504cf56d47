#pragma once

#include "core/diagnostics.h"
#include "core/exceptiontext.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>

// Callbacks registered under their owner, since C++ callables cannot be compared: adding an
// owner twice or removing an absent one does nothing, and an owner that is destroyed is
// forgotten by itself. A notification walks a copy taken at its start: a listener added
// meanwhile is first called next time, one removed (or whose owner died) meanwhile is not
// called any more, and one that throws is printed without stopping the others.
template <typename... Args> class ListenerList
{
public:
    using Callback = std::function<void(Args...)>;

    // "network status listener" gives "Error in network status listener: {error}".
    explicit ListenerList(QString what) : m_what(std::move(what)) {}

    void add(QObject *owner, Callback callback)
    {
        forgetDead();
        if (owner && !contains(owner))
            m_entries.append({owner, std::move(callback)});
    }
    void remove(const QObject *owner)
    {
        m_entries.removeIf([owner](const Entry &entry) { return entry.owner == owner || !entry.owner; });
    }
    void clear() { m_entries.clear(); }

    void notify(const Args &...args)
    {
        forgetDead();
        const QList<Entry> snapshot = m_entries;
        for (const Entry &entry : snapshot) {
            if (!entry.owner || !contains(entry.owner))
                continue;
            try {
                entry.callback(args...);
            } catch (...) {
                Diagnostics::print(u"Error in " + m_what + u": " + exceptionText(std::current_exception()));
            }
        }
    }

private:
    struct Entry
    {
        QPointer<QObject> owner;
        Callback callback;
    };

    bool contains(const QObject *owner) const
    {
        return std::any_of(m_entries.cbegin(), m_entries.cend(),
                           [owner](const Entry &entry) { return entry.owner == owner; });
    }
    void forgetDead()
    {
        m_entries.removeIf([](const Entry &entry) { return !entry.owner; });
    }

    QString m_what;
    QList<Entry> m_entries;
};
