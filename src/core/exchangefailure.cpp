/*
 * Turns a failure kind and its reason into one sentence for the employee. Its factories build the
 * kind and reason of common failures from their numbers.
 */
#include "core/exchangefailure.h"

QString ExchangeFailure::text() const
{
    switch (kind) {
    case Kind::NoNetwork:
        return QStringLiteral("This computer has no network connection.");
    case Kind::HostNotFound:
        // Here reason is the host name itself, set into the sentence without brackets.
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
        // The notice is the whole sentence.
        return reason;
    }
    // Reached only for a value outside the enumeration.
    return reason;
}

ExchangeFailure ExchangeFailure::timedOut(std::chrono::milliseconds limit)
{
    // Whole seconds read as seconds, others as milliseconds: 15000 gives "no reply within 15 s"
    // and 2500 gives "no reply within 2500 ms".
    const QString within = limit.count() % 1000 == 0 ? QString(QString::number(limit.count() / 1000) + u" s")
                                                     : QString(QString::number(limit.count()) + u" ms");
    return {Kind::NotAnswering, u"no reply within " + within};
}

ExchangeFailure ExchangeFailure::errorStatus(int statusCode)
{
    // Status 503 reads as "The server answered with an error (HTTP 503)."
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
    // Without a reason, because its sentence names none.
    return {Kind::NoNetwork, {}};
}
