/*
 * Tests password hashing and checking. New hashes use Argon2id in libsodium's text form with a
 * fresh salt. Older salted and unsalted SHA-256 hex digests still verify but are flagged for
 * rewriting. Session tokens are random base64url strings. The table test pairs each stored form
 * with a typed password and expects both the verify result and whether the stored value needs
 * rewriting.
 */
#include "signin/passwordhash.h"

#include <QTest>

using namespace Qt::StringLiterals;

class PasswordHashTest : public QObject
{
    Q_OBJECT

private slots:
    void newHashIsArgon2idWithASaltOfItsOwn();
    void verifyPassword_data();
    void verifyPassword();
    void sessionTokenIs48RandomBytesInBase64Url();
};

namespace {
// One Argon2id hash for the whole table: each costs a deliberate ~0.1 s.
const QString &argon2idOfSecret()
{
    // A static local, so the hash is computed on the first call and reused by every row; if
    // hashing fails, the rows get an empty stored value.
    static const QString hash = PasswordHash::hashPassword(u" secret "_s).value_or(QString());
    return hash;
}
} // namespace

void PasswordHashTest::newHashIsArgon2idWithASaltOfItsOwn()
{
    const QString hash = PasswordHash::hashPassword(u"pässword"_s).value_or(QString());
    // libsodium's own text form with the interactive limits: 64 MiB, 2 passes, 1 lane.
    QVERIFY2(hash.startsWith(u"$argon2id$v=19$m=65536,t=2,p=1$"_s), qPrintable(hash));
    QVERIFY(!hash.contains(u"pässword"_s) && !hash.contains(u"password"_s));
    // Hashing the same password twice must give different text, which only a new salt per call
    // produces.
    QVERIFY(PasswordHash::hashPassword(u"pässword"_s) != hash); // a random salt each time
    QVERIFY(!PasswordHash::needsRewrite(hash));

    // The older salted form, still verified: sha256 of the UTF-8 bytes of password + salt.
    QCOMPARE(PasswordHash::hashWithSalt(u"pässword"_s, u"1767225600123"_s),
             PasswordHash::digestHex(u"pässword1767225600123"_s) + u":1767225600123"_s);
    QCOMPARE(PasswordHash::digestHex(u"pässword1767225600123"_s).size(), 64);
    // The standard SHA-256 test vector for "abc", in lowercase hex.
    QCOMPARE(PasswordHash::digestHex(u"abc"_s),
             u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
}

void PasswordHashTest::verifyPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<bool>("rewrite");
    const QString password = u" secret "_s;
    const QString byLogin = PasswordHash::hashWithSalt(password, u"1234"_s);
    const QString byLock = PasswordHash::hashWithSalt(password, u"1767225600123"_s);
    const QString legacy = PasswordHash::digestHex(password);
    const QString argon2id = argon2idOfSecret();
    QTest::newRow("Argon2id") << password << argon2id << true << false;
    QTest::newRow("wrong password, Argon2id") << u"secret"_s << argon2id << false << false;
    // Changing t=2 to t=3 makes verification fail and marks the hash for rewrite, since its limits
    // differ from the current ones.
    QTest::newRow("Argon2id, other limits")
        << password << QString(argon2id).replace(u",t=2,"_s, u",t=3,"_s) << false << true;
    QString tampered = argon2id;
    // Flips the first character after the last '$', which is where the digest starts; choosing
    // between A and B guarantees the character changes.
    const qsizetype digestStart = tampered.lastIndexOf(u'$') + 1;
    tampered[digestStart] = tampered[digestStart] == u'A' ? u'B' : u'A';
    QTest::newRow("Argon2id, digest changed") << password << tampered << false << false;
    QTest::newRow("login screen's hash") << password << byLogin << true << true;
    QTest::newRow("lock screen's hash") << password << byLock << true << true;
    QTest::newRow("legacy digest") << password << legacy << true << true;
    QTest::newRow("wrong password, salted") << u"secret"_s << byLogin << false << true;
    QTest::newRow("wrong password, legacy") << u"secret"_s << legacy << false << true;
    // An uppercase copy of a correct digest fails, so digests are compared as lowercase hex.
    QTest::newRow("uppercase digest") << password << legacy.toUpper() << false << true;
    QTest::newRow("two colons") << password << byLogin + u":x"_s << false << true;
    // An empty stored value never verifies and always asks for a rewrite.
    QTest::newRow("empty stored") << password << QString() << false << true;
}

void PasswordHashTest::verifyPassword()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, verified);
    QFETCH(bool, rewrite);
    QCOMPARE(PasswordHash::verifyPassword(typed, stored), verified);
    QCOMPARE(PasswordHash::needsRewrite(stored), rewrite);
}

void PasswordHashTest::sessionTokenIs48RandomBytesInBase64Url()
{
    const QString token = PasswordHash::generateSessionToken();
    // 48 bytes are 16 groups of 3 bytes, which encode to 16 × 4 = 64 characters with no padding.
    QCOMPARE(token.size(), 64);
    for (const QChar c : token)
        QVERIFY2(c.isLetterOrNumber() || c == u'-' || c == u'_', qPrintable(token));
    // Decoding with the URL alphabet must return exactly 48 bytes.
    QCOMPARE(QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding).size(), 48);
    QVERIFY(PasswordHash::generateSessionToken() != token);
}

QTEST_GUILESS_MAIN(PasswordHashTest)
#include "tst_passwordhash.moc"
