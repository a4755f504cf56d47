#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A self-signed server certificate and its key, made for one test run with the openssl program
// and valid for 127.0.0.1 and the given host names. Nothing trusts it until a TrustedScope says so.
class TestCertificate
{
public:
    explicit TestCertificate(const QStringList &hostNames = {});

    bool isValid() const { return !m_certificate.isNull(); }
    QString error() const { return m_error; }
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QString keyPath() const { return m_dir.filePath(QStringLiteral("key.pem")); }
    QSslCertificate certificate() const { return m_certificate; }
    // The reference server's arguments for an HTTPS port with this certificate.
    QStringList serverArguments() const;

    // While it lives, every new TLS connection of the process trusts the certificate.
    class TrustedScope
    {
    public:
        explicit TrustedScope(const TestCertificate &certificate);
        ~TrustedScope();
        TrustedScope(const TrustedScope &) = delete;
        TrustedScope &operator=(const TrustedScope &) = delete;

    private:
        QSslConfiguration m_previous;
    };

private:
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QString m_error;
};
