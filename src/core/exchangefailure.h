#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

// Why an exchange with a server failed, in words the employee (and whoever they call) can act
// on. The one classification every screen shows a failure from: the network pill's tooltip, the
// sync banner's line, the login and lock errors, the leave and late flows. The technical error
// still goes to the log as it came.
struct ExchangeFailure
{
    enum class Kind {
        NoNetwork,     // the computer has no connection at all
        HostNotFound,  // the server's name does not resolve
        NotAnswering,  // refused, closed, or no reply in time
        ProxySignIn,   // the proxy wants a sign-in that nobody gave
        ProxyRefused,  // the proxy would not or could not pass the request on
        Certificate,   // the server's certificate is not trusted
        ServerError,   // the server answered with an error status, or with a body that does not read
        NotConfigured, // a setting is missing (the reason names it and where it is looked for)
    };

    Kind kind = Kind::NotAnswering;
    // What the text holds in brackets (the host name for HostNotFound, the whole notice for
    // NotConfigured).
    QString reason;

    // One sentence for the employee, e.g. "The server's certificate is not trusted (The
    // certificate is self-signed, and untrusted)."
    QString text() const;

    static ExchangeFailure timedOut(std::chrono::milliseconds limit);
    static ExchangeFailure errorStatus(int statusCode);
    static ExchangeFailure unreadableReply();
    static ExchangeFailure tooLargeReply(qint64 limitBytes);
    static ExchangeFailure notConfigured(const QString &notice);
    static ExchangeFailure noNetwork();

    bool operator==(const ExchangeFailure &other) const = default;
};
