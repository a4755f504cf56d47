#pragma once

#include <QString>
#include <memory>

class NetworkStack;

// Loads the network module (NetworkStack) at the first need, once. A module that cannot be
// loaded is reported once; then every request fails with notice() and the connection counts
// as unknown.
class NetworkModule
{
public:
    explicit NetworkModule(QString modulePath);
    // A stack built into the program (tests).
    explicit NetworkModule(std::unique_ptr<NetworkStack> builtIn);
    ~NetworkModule();
    NetworkModule(const NetworkModule &) = delete;
    NetworkModule &operator=(const NetworkModule &) = delete;

    // The module in lib/vorlane/ beside the program's folder.
    static QString defaultPath();
    const QString &path() const { return m_path; }

    // Nothing when the module cannot be loaded.
    NetworkStack *stack();
    // What the employee is told when it cannot.
    QString notice() const;

private:
    QString m_path;
    std::unique_ptr<NetworkStack> m_stack;
    bool m_tried = false;
};
