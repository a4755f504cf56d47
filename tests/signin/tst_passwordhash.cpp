#include "manualclock.h"
#include "signin/passwordhash.h"

#include <QTest>

using namespace Qt::StringLiterals;

class PasswordHashTest : public QObject
{
    Q_OBJECT

private slots:
    void hashIsSaltedWithTheCurrentMilliseconds();
    void verifyPassword_data();
    void verifyPassword();
    void sessionTokenIs48RandomBytesInBase64Url();
};

void PasswordHashTest::hashIsSaltedWithTheCurrentMilliseconds()
{
    const ManualClock clock(QDateTime::fromMSecsSinceEpoch(1767225600123));
    const QString hash = PasswordHash::hashPassword(u"pässword"_s);
    // sha256("pässword1767225600123"), the UTF-8 bytes
    QCOMPARE(hash, PasswordHash::digestHex(u"pässword1767225600123"_s) + u":1767225600123"_s);
    QCOMPARE(hash.section(u':', 0, 0).size(), 64);
    QCOMPARE(PasswordHash::digestHex(u"abc"_s),
             u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
}

void PasswordHashTest::verifyPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("verified");
    const QString password = u" secret "_s;
    const QString byLogin = PasswordHash::hashWithSalt(password, u"1234"_s);
    const QString byLock = PasswordHash::hashWithSalt(password, u"1767225600123"_s);
    const QString legacy = PasswordHash::digestHex(password);
    QTest::newRow("login screen's hash") << password << byLogin << true;
    QTest::newRow("lock screen's hash") << password << byLock << true;
    QTest::newRow("legacy digest") << password << legacy << true;
    QTest::newRow("wrong password, salted") << u"secret"_s << byLogin << false;
    QTest::newRow("wrong password, legacy") << u"secret"_s << legacy << false;
    QTest::newRow("uppercase digest") << password << legacy.toUpper() << false;
    QTest::newRow("two colons") << password << byLogin + u":x"_s << false;
    QTest::newRow("empty stored") << password << QString() << false;
}

void PasswordHashTest::verifyPassword()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, verified);
    QCOMPARE(PasswordHash::verifyPassword(typed, stored), verified);
}

void PasswordHashTest::sessionTokenIs48RandomBytesInBase64Url()
{
    const QString token = PasswordHash::generateSessionToken();
    QCOMPARE(token.size(), 64);
    for (const QChar c : token)
        QVERIFY2(c.isLetterOrNumber() || c == u'-' || c == u'_', qPrintable(token));
    QCOMPARE(QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding).size(), 48);
    QVERIFY(PasswordHash::generateSessionToken() != token);
}

QTEST_GUILESS_MAIN(PasswordHashTest)
#include "tst_passwordhash.moc"
