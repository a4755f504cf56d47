#pragma once

#include "core/exchangefailure.h"

#include <QNetworkReply>
#include <QStringList>

// A request that ended without a whole reply. certificateProblems: the TLS errors reported for
// it, if any; throughProxy: it went by a proxy, whose own refusals Qt reports only as an unknown
// network error with the proxy's words.
ExchangeFailure transportFailure(QNetworkReply::NetworkError error, const QString &errorText,
                                 const QString &host, const QStringList &certificateProblems,
                                 bool throughProxy = false);
