#pragma once

#include "core/apiresult.h"
#include "signin/deviceinfo.h"
#include "signin/loginrecord.h"
#include "signin/offlineloginqueue.h"

#include <QCoroTask>
#include <functional>
#include <optional>

class OrderedJsonObject;
class SigninApi;

// One row of the server's sign-in log, for the login, the unlock and the logout: gathers the
// computer's name and IP address, builds the row, sends it, and queues it when it cannot go
// now or gets no reply.
class LoginRecorder
{
public:
    // How the row is built from the complete fields.
    using RowBuilder = std::function<OrderedJsonObject(const LoginRecord::Fields &)>;

    struct Recorded
    {
        LoginRecord::Fields fields; // as sent or queued, with the computer's name and address
        // The server's reply; none when the row was queued without being sent, or dropped
        // because its sender went meanwhile.
        std::optional<ApiResult<qint64>> reply;
        bool queued = false;
    };

    struct Sending
    {
        // Asked once the address is known: false keeps the row from going (it is queued).
        std::function<bool()> canSend = [] { return true; };
        // Asked at the same time: false drops the row (its sender is gone).
        std::function<bool()> stillWanted = [] { return true; };
        // Where a row that cannot go or gets no reply waits; none: it is not kept.
        std::optional<OfflineLoginQueue::Pruning> queueing;
    };

    LoginRecorder(const SigninApi &api, OfflineLoginQueue &queue);

    const SigninApi &api() const { return m_api; }

    // fields: everything but the computer's name and address.
    QCoro::Task<Recorded> record(DeviceInfo device, LoginRecord::Fields fields, RowBuilder row,
                                 Sending sending) const;

private:
    const SigninApi &m_api;
    OfflineLoginQueue &m_queue;
};
