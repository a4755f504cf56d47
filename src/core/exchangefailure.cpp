#include "core/exchangefailure.h"

QString ExchangeFailure::text() const
{
    switch (kind) {
    case Kind::NoNetwork:
        return QStringLiteral("This computer has no network connection.");
    case Kind::HostNotFound:
        return u"The server " + reason + u" cannot be found.";
    case Kind::NotAnswering:
        return u"The server is not answering (" + reason + u").";
    case Kind::ProxySignIn:
        return QStringLiteral("The proxy needs a sign-in");
    case Kind::ProxyRefused:
        return u"The proxy refused the request (" + reason + u").";
    case Kind::Certificate:
        return u"The server's certificate is not trusted (" + reason + u").";
    case Kind::ServerError:
        return u"The server answered with an error (" + reason + u").";
    case Kind::NotConfigured:
        return reason;
    }
    return reason;
}

ExchangeFailure ExchangeFailure::ofTransport(QNetworkReply::NetworkError error, const QString &errorText,
                                             const QString &host, const QStringList &certificateProblems,
                                             bool throughProxy)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::HostNotFoundError:
        return {Kind::HostNotFound, host.isEmpty() ? QStringLiteral("(no name)") : host};
    case E::ConnectionRefusedError:
        return {Kind::NotAnswering, QStringLiteral("connection refused")};
    case E::RemoteHostClosedError:
    case E::ContentReSendError:
        return {Kind::NotAnswering, QStringLiteral("the connection closed before a reply")};
    case E::TimeoutError:
        return {Kind::NotAnswering, QStringLiteral("the connection timed out")};
    case E::SslHandshakeFailedError:
        // A handshake that failed without a certificate problem is a server that does not speak
        // TLS as we do, not a question of trust.
        if (!certificateProblems.isEmpty())
            return {Kind::Certificate, certificateProblems.join(QStringLiteral("; "))};
        return {Kind::NotAnswering, u"the secure connection failed: " + errorText};
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
        return noNetwork();
    case E::ProxyAuthenticationRequiredError:
        return {Kind::ProxySignIn, {}};
    case E::ProxyConnectionRefusedError:
        return {Kind::ProxyRefused, QStringLiteral("the proxy refused the connection")};
    case E::ProxyConnectionClosedError:
        return {Kind::ProxyRefused, QStringLiteral("the proxy closed the connection")};
    case E::ProxyNotFoundError:
        return {Kind::ProxyRefused, QStringLiteral("the proxy cannot be found")};
    case E::ProxyTimeoutError:
        return {Kind::ProxyRefused, QStringLiteral("the proxy did not answer in time")};
    case E::UnknownProxyError:
        return {Kind::ProxyRefused, errorText};
    case E::UnknownNetworkError:
        if (throughProxy)
            return {Kind::ProxyRefused, errorText};
        return {Kind::NotAnswering, errorText};
    case E::ProtocolFailure:
        return {Kind::ServerError, QStringLiteral("a reply that broke off")};
    default:
        return {Kind::NotAnswering, errorText};
    }
}

ExchangeFailure ExchangeFailure::timedOut(std::chrono::milliseconds limit)
{
    const QString within = limit.count() % 1000 == 0 ? QString(QString::number(limit.count() / 1000) + u" s")
                                                     : QString(QString::number(limit.count()) + u" ms");
    return {Kind::NotAnswering, u"no reply within " + within};
}

ExchangeFailure ExchangeFailure::errorStatus(int statusCode)
{
    return {Kind::ServerError, u"HTTP " + QString::number(statusCode)};
}

ExchangeFailure ExchangeFailure::unreadableReply()
{
    return {Kind::ServerError, QStringLiteral("a reply that does not read as JSON")};
}

ExchangeFailure ExchangeFailure::tooLargeReply(qint64 limitBytes)
{
    return {Kind::ServerError, u"a reply larger than " + QString::number(limitBytes) + u" bytes"};
}

ExchangeFailure ExchangeFailure::notConfigured(const QString &notice)
{
    return {Kind::NotConfigured, notice};
}

ExchangeFailure ExchangeFailure::noNetwork()
{
    return {Kind::NoNetwork, {}};
}
