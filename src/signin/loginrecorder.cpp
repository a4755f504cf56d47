/*
 * Completes a row with the computer's name and IP address, then drops it, queues it or sends it as
 * Sending decides.
 */
#include "signin/loginrecorder.h"

#include "core/orderedjsonobject.h"
#include "signin/signinapi.h"

LoginRecorder::LoginRecorder(const SigninApi &api, OfflineLoginQueue &queue) : m_api(api), m_queue(queue) {}

QCoro::Task<LoginRecorder::Recorded> LoginRecorder::record(DeviceInfo device, LoginRecord::Fields fields,
                                                           RowBuilder row, Sending sending) const
{
    // Copied before the first wait: the recorder may be a temporary of its caller.
    const SigninApi api = m_api;
    OfflineLoginQueue &queue = m_queue;
    Recorded recorded;
    fields.pcName = device.getDeviceInfo();
    fields.ipAddress = co_await device.getIPAddress();
    recorded.fields = fields;
    // A sender that is gone gets back the completed fields with no reply and nothing queued.
    if (!sending.stillWanted())
        co_return recorded;
    const OrderedJsonObject record = row(fields);
    // Saving happens only when a queueing mode is given; queued reports what the queue's save
    // returned.
    const auto keep = [&] {
        if (sending.queueing)
            recorded.queued = queue.save(record, *sending.queueing);
    };
    if (!sending.canSend()) {
        keep();
        co_return recorded;
    }
    recorded.reply = co_await api.recordLogin(record);
    // Only a missing reply queues the row; an HTTP error or refusal is returned without being
    // kept.
    if (recorded.reply->outcome == ApiReply::Outcome::NoReply)
        keep();
    co_return recorded;
}
