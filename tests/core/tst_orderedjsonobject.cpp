/*
 * Tests OrderedJsonObject, which writes compact JSON with members in insertion order, where
 * QJsonObject keeps its keys sorted. Each kind of value is compared with what QJsonDocument writes
 * for the same single member. Nested objects and lists of objects are checked to keep their own
 * order inside the parent, and the output must parse back in Qt.
 */
#include "core/orderedjsonobject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

class OrderedJsonObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void membersKeepTheirOrder();
    void valuesAreWrittenAsQtWritesThem_data();
    void valuesAreWrittenAsQtWritesThem();
    void nestedObjectsAndArraysKeepTheirOrder();
};

void OrderedJsonObjectTest::membersKeepTheirOrder()
{
    OrderedJsonObject object;
    // An empty object writes as {}.
    QCOMPARE(object.toJson(), "{}");
    // insert returns the object itself, so calls chain.
    object.insert(u"zeta"_s, 1).insert(u"alpha"_s, u"a"_s).insert(u"mid"_s, QJsonValue::Null);
    QCOMPARE(object.toJson(), R"({"zeta":1,"alpha":"a","mid":null})");
    // A name given again keeps its place.
    object.insert(u"zeta"_s, true);
    QCOMPARE(object.toJson(), R"({"zeta":true,"alpha":"a","mid":null})");
}

void OrderedJsonObjectTest::valuesAreWrittenAsQtWritesThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("quotes and backslash") << u"a\"b\\c"_s << QJsonValue(u"say \"hi\" \\ bye"_s);
    QTest::newRow("control characters") << u"line\nname"_s << QJsonValue(u"tab\there\u0001\r"_s);
    QTest::newRow("non-ASCII") << u"näme"_s << QJsonValue(u"Grüße ✨ 🦄"_s);
    // 9007199254740991 is 2^53 − 1, the largest integer a double holds exactly; it must come out
    // digit for digit as Qt writes it.
    QTest::newRow("whole number") << u"id"_s << QJsonValue(qint64(9007199254740991));
    QTest::newRow("fraction") << u"x"_s << QJsonValue(0.1);
    QTest::newRow("false") << u"b"_s << QJsonValue(false);
    QTest::newRow("list") << u"l"_s << QJsonValue(QJsonArray{1, u"two"_s, QJsonValue::Null});
}

void OrderedJsonObjectTest::valuesAreWrittenAsQtWritesThem()
{
    QFETCH(QString, name);
    QFETCH(QJsonValue, value);
    OrderedJsonObject object;
    object.insert(name, value);
    // Qt's compact writer is the reference; with one member its key sorting plays no part.
    QCOMPARE(object.toJson(), QJsonDocument(QJsonObject{{name, value}}).toJson(QJsonDocument::Compact));
}

void OrderedJsonObjectTest::nestedObjectsAndArraysKeepTheirOrder()
{
    OrderedJsonObject first;
    first.insert(u"role"_s, u"user"_s).insert(u"content"_s, u"hi"_s);
    OrderedJsonObject second;
    second.insert(u"type"_s, u"b"_s).insert(u"id"_s, 2);
    OrderedJsonObject body;
    // A list of OrderedJsonObject becomes an array of objects, each in its own insertion order.
    body.insert(u"model"_s, u"m"_s).insert(u"messages"_s, QList<OrderedJsonObject>{first, second});
    // The same object can be inserted again as the value of another member.
    body.insert(u"meta"_s, first);
    QCOMPARE(body.toJson(), R"({"model":"m","messages":[{"role":"user","content":"hi"},{"type":"b","id":2}],)"
                            R"("meta":{"role":"user","content":"hi"}})");
    // An empty list writes as [].
    QCOMPARE(OrderedJsonObject::arrayToJson({}), "[]");
    // What it writes is JSON that Qt reads back to the same values.
    QCOMPARE(QJsonDocument::fromJson(body.toJson()).object()[u"messages"][1][u"id"].toInt(), 2);
}

QTEST_GUILESS_MAIN(OrderedJsonObjectTest)
#include "tst_orderedjsonobject.moc"
