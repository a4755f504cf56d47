#pragma once

#include "core/connectivityservice.h"
#include "core/httpmessage.h"
#include "core/proxysignin.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct Timings;

// One try of a request on the wire (HttpClient around it decides about a second one).
class HttpTransport
{
public:
    struct ProxyAddress
    {
        QString host;
        quint16 port = 0;
    };

    virtual ~HttpTransport() = default;
    // The whole reply, or why there is none, within limit. Never throws.
    virtual QCoro::Task<HttpResponse> exchange(HttpRequest request, std::chrono::milliseconds limit) = 0;
    // The proxy whose sign-in question (407) came last, named when the employee is asked.
    virtual ProxyAddress refusingProxy() const = 0;
};

// What the app reaches the network with: Qt Network and the proxy and Kerberos libraries it
// brings, some 4 ms of every start before main(). A module of its own (NetworkModule), loaded
// when the first request or connection check needs it, after the first screen. Only plain
// C++ crosses its edge: the module carries its own copy of the code it uses below it.
class NetworkStack
{
public:
    using ProxyCredentials = std::function<std::optional<ProxySignIn::Credentials>()>;

    virtual ~NetworkStack() = default;
    // A transport sending through the system's proxies, signed in with credentials() when the
    // employee gave a sign-in.
    virtual std::unique_ptr<HttpTransport> makeTransport(const Timings &timings,
                                                         ProxyCredentials credentials) = 0;
    // The kind of the first network interface that is up, running and not loopback, or what the
    // system's network information says once watchNetworkInformation() succeeded.
    virtual ConnectionKind connectionKind() const = 0;
    // Calls changed at each change the system's network information reports; false when no
    // such information is at hand.
    virtual bool watchNetworkInformation(std::function<void()> changed) = 0;
};

// The module's one exported function; it also turns on the system's proxy settings for the
// requests (the task board module does the same for its browser).
using CreateNetworkStack = NetworkStack *(*)();
inline constexpr char createNetworkStackName[] = "vorlaneCreateNetworkStack";
