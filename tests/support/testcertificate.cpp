/*
 * Makes a self-signed certificate with the openssl program in the object's temporary folder,
 * keeping an error text instead when that fails. A TrustedScope adds it to the process's default
 * TLS configuration for its lifetime.
 */
#include "testcertificate.h"

#include <QFile>
#include <QProcess>

TestCertificate::TestCertificate(const QStringList &hostNames)
{
    QStringList names{QStringLiteral("IP:127.0.0.1")};
    for (const QString &host : hostNames)
        names.append(u"DNS:" + host);
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", keyPath(), "-out", certificatePath(), "-days", "2", "-subj",
                   "/CN=Vorlane test server", "-addext", u"subjectAltName=" + names.join(u',')});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        m_error = u"openssl could not make a certificate: " + QString::fromLocal8Bit(openssl.readAll()) +
                  openssl.errorString();
        return;
    }
    // Besides a zero exit, the file must parse as a certificate for isValid to be true.
    const QList<QSslCertificate> made = QSslCertificate::fromPath(certificatePath());
    if (made.isEmpty())
        m_error = QStringLiteral("openssl made no readable certificate");
    else
        m_certificate = made.constFirst();
}

QStringList TestCertificate::serverArguments() const
{
    return {QStringLiteral("--tls-cert"), certificatePath(), QStringLiteral("--tls-key"), keyPath()};
}

TestCertificate::TrustedScope::TrustedScope(const TestCertificate &certificate)
    : m_previous(QSslConfiguration::defaultConfiguration())
{
    // The destructor restores the whole saved configuration, dropping this CA again.
    QSslConfiguration trusting = m_previous;
    trusting.addCaCertificate(certificate.certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TestCertificate::TrustedScope::~TrustedScope()
{
    QSslConfiguration::setDefaultConfiguration(m_previous);
}
