/*
 * Logging out locks the session at once, then sends a "logout" row for the account that was signed
 * in, in the background. The row keeps the shared record order and is queued with nothing pruned
 * when there is no connection or no reply.
 */
#include "signin/logout.h"

#include "account/accountstore.h"
#include "account/appservices.h"
#include "core/appconfig.h"
#include "core/backgroundwork.h"
#include "core/connectivityservice.h"
#include "signin/deviceinfo.h"
#include "signin/loginrecorder.h"
#include "signin/offlineloginqueue.h"
#include "signin/session.h"

namespace {
// Sent, or queued when there is no connection or no reply.
QCoro::Task<> sendLogoutRecord(LoginRecorder recorder, ConnectivityService &connectivity, DeviceInfo device,
                               QString employeeId, QString username)
{
    const LoginRecord::Fields fields{.employeeId = employeeId,
                                     .userName = username,
                                     .loginStatus = QStringLiteral("logout"),
                                     .authMethod = QStringLiteral("password"),
                                     .description = QStringLiteral("terminated")};
    // The same field order as the lock screen and the offline queue.
    const LoginRecorder::RowBuilder row = &LoginRecord::record;
    const LoginRecorder::Sending sending{
        .canSend = [&connectivity] { return connectivity.currentKind() != ConnectionKind::None; },
        .queueing = OfflineLoginQueue::Pruning::KeepAll};
    co_await recorder.record(device, fields, row, sending);
}
} // namespace

void Logout::start(AppServices &services)
{
    // The session is locked before the account is read, so locking does not wait on the network.
    services.session.lock();
    // The row names the account signed in now; "0" and "unknown" when there is none.
    const Account account = services.accounts.read();
    const QString employeeId = account.employeeId.isEmpty() ? QStringLiteral("0") : account.employeeId;
    const QString username = account.userName.isEmpty() ? QStringLiteral("unknown") : account.userName;
    // The device lookup is tagged as coming from the calendar screen.
    const DeviceInfo device(DeviceInfo::Screen::Calendar, services.http, services.device,
                            services.config.ipEchoUrls());
    // start returns without waiting, so the record may still be in flight after logout has moved
    // on.
    services.background.start(QStringLiteral("Error during logout"),
                              sendLogoutRecord(LoginRecorder(services.signinApi, services.offlineLogins),
                                               services.connectivity, device, employeeId, username));
}
