#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>

// One finished HTTP exchange, as a test wants to look at it.
struct TestHttpReply
{
    int status = 0; // 0 when no reply arrived
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 elapsedMs = 0;

    bool timedOut() const { return error == QNetworkReply::OperationCanceledError; }
    QJsonObject json() const;
};

using TestHeaders = QList<QPair<QByteArray, QByteArray>>;

// Blocking requests with a whole-exchange time limit, for test code only.
TestHttpReply httpGet(const QString &url, int timeoutMs = 5000, const TestHeaders &headers = {});
TestHttpReply httpPost(const QString &url, const QByteArray &body, const QByteArray &contentType,
                       int timeoutMs = 5000, const TestHeaders &headers = {});
TestHttpReply httpPostJson(const QString &url, const QJsonObject &body, int timeoutMs = 5000,
                           const TestHeaders &headers = {});
