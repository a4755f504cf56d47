#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read once only. Qt's HTTP stack sends a request again by itself
// when a connection closes before any reply byte, after rewinding the body; this body refuses
// to rewind, so such a request ends as a failure (QNetworkReply::ContentReSendError) instead of
// reaching the server twice. Sent with QNetworkRequest::DoNotBufferUploadDataAttribute and a
// Content-Length, so Qt reads it from here and keeps no copy it could rewind.
class UnrepeatableBody : public QIODevice
{
public:
    UnrepeatableBody(QByteArray bytes, QObject *parent);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};
