#pragma once

#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// One Vorlane per data folder: two would share the settings and the local table and send the
// same records twice. The first start holds a lock file in the data folder (a killed one's
// lock is taken over) and listens on a local socket; a later start asks it to come to the
// front and leaves. A first start still finishing its work after its window closed no longer
// listens, and a later start waits for its lock instead.
class SingleInstance
{
public:
    enum class Claim {
        First,     // this process runs the app
        Activated, // the running one came to the front
        Busy,      // the running one neither answered nor ended in time
    };

    explicit SingleInstance(const QString &dataDir);
    ~SingleInstance();

    // Takes the lock if nobody holds it (or its holder has died); needs no application object.
    bool tryLock();
    // Blocks, without an event loop, for at most patience.
    Claim claim(std::chrono::milliseconds patience);
    // After claim() gave First: each later start calls activate.
    void listen(std::function<void()> activate);
    // The window has closed: later starts wait for the lock rather than raise it.
    void stopListening();

    QString lockPath() const { return m_lockPath; }
    // The lock was taken over from a run that ended without closing (killed, crashed, power lost).
    bool tookOverStaleLock() const { return m_tookOverStaleLock; }

private:
    class Listener;

    bool askRunningToActivate() const;

    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    bool m_tookOverStaleLock = false;
    std::unique_ptr<Listener> m_listener;
};
