#pragma once

#include "diagnostics.h"
#include "exceptiontext.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>

// Callbacks registered under a key (usually the registering object), since C++ callables
// cannot be compared: adding a key twice or removing an absent one does nothing. A
// notification walks a copy taken at its start: a listener added meanwhile is first called
// next time, one removed meanwhile is not called any more, and one that throws is printed
// without stopping the others.
template <typename... Args> class ListenerList
{
public:
    using Callback = std::function<void(Args...)>;

    // "network status listener" gives "Error in network status listener: {error}".
    explicit ListenerList(QString what) : m_what(std::move(what)) {}

    void add(const void *key, Callback callback)
    {
        if (!contains(key))
            m_entries.append({key, std::move(callback)});
    }
    void remove(const void *key)
    {
        m_entries.removeIf([key](const Entry &entry) { return entry.key == key; });
    }
    void clear() { m_entries.clear(); }

    void notify(const Args &...args) const
    {
        const QList<Entry> snapshot = m_entries;
        for (const Entry &entry : snapshot) {
            if (!contains(entry.key))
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
        const void *key;
        Callback callback;
    };

    bool contains(const void *key) const
    {
        return std::any_of(m_entries.cbegin(), m_entries.cend(),
                           [key](const Entry &entry) { return entry.key == key; });
    }

    QString m_what;
    QList<Entry> m_entries;
};
