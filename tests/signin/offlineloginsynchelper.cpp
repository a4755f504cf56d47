// Sends the offline login queue of a settings file to a server, prints "sync finished: N kept"
// and then waits to be killed. Used by tst_offlineloginqueue to kill a sync between two
// deliveries, and to run two syncs of one settings file at once.
//   offlineloginsynchelper SETTINGS_FILE SERVER_BASE_URL
#include "core/backgroundwork.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "signin/offlineloginqueue.h"
#include "testnetwork.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: offlineloginsynchelper SETTINGS_FILE SERVER_BASE_URL\n", stderr);
        return 2;
    }
    const Timings timings;
    SettingsStore settings(args[1]);
    HttpClient http(testNetwork(), timings);
    OfflineLoginQueue queue(settings);
    BackgroundWork background;
    background.start(&app, QStringLiteral("Error in sync process"), queue.sync(SigninApi(http, args[2])),
                     [](OfflineLoginQueue::SyncOutcome outcome) {
                         QTextStream(stdout) << "sync finished: " << outcome.kept << " kept" << Qt::endl;
                     });
    return app.exec(); // until killed
}
