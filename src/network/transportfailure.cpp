/*
 * Maps a Qt network error to an ExchangeFailure kind and a short detail. DNS failures name the
 * host, refused or broken connections count as not answering, and proxy errors count as proxy
 * refusals. The TLS errors gathered for the reply decide whether a failed handshake is a
 * certificate problem.
 */
#include "network/transportfailure.h"

ExchangeFailure transportFailure(QNetworkReply::NetworkError error, const QString &errorText,
                                 const QString &host, const QStringList &certificateProblems,
                                 bool throughProxy)
{
    using Kind = ExchangeFailure::Kind;
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::HostNotFoundError:
        // An empty host is shown as "(no name)", so this detail is not blank.
        return {Kind::HostNotFound, host.isEmpty() ? QStringLiteral("(no name)") : host};
    case E::ConnectionRefusedError:
        return {Kind::NotAnswering, QStringLiteral("connection refused")};
    case E::RemoteHostClosedError:
    case E::ContentReSendError:
        // A refused resend is grouped with a closed connection: no reply came back.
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
        return ExchangeFailure::noNetwork();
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
        // Without a proxy, the same error counts as the server not answering; either way it
        // carries Qt's own text.
        if (throughProxy)
            return {Kind::ProxyRefused, errorText};
        return {Kind::NotAnswering, errorText};
    case E::ProtocolFailure:
        // Counted as a server error rather than NotAnswering, since a reply began and then broke
        // off.
        return {Kind::ServerError, QStringLiteral("a reply that broke off")};
    default:
        // Every error not listed above becomes NotAnswering, with Qt's text as the detail.
        return {Kind::NotAnswering, errorText};
    }
}
