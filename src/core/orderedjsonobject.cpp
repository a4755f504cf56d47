/*
 * Keeps each member as a name plus its already written JSON text, in insertion order. Each insert
 * overload turns its value into text (a scalar through Qt's writer, a nested object or array
 * through toJson), and insertJson stores it, so toJson only joins texts.
 */
#include "core/orderedjsonobject.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Qt writes only arrays and objects as documents: write a one-element array and take its inside.
QByteArray valueJson(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the value 5 the document is "[5]", and mid(1, 3 - 2) gives "5".
    return array.mid(1, array.size() - 2);
}
} // namespace

OrderedJsonObject &OrderedJsonObject::insert(const QString &name, const QJsonValue &value)
{
    return insertJson(name, valueJson(value));
}

OrderedJsonObject &OrderedJsonObject::insert(const QString &name, const OrderedJsonObject &value)
{
    return insertJson(name, value.toJson());
}

OrderedJsonObject &OrderedJsonObject::insert(const QString &name, const QList<OrderedJsonObject> &values)
{
    return insertJson(name, arrayToJson(values));
}

OrderedJsonObject &OrderedJsonObject::insertJson(const QString &name, const QByteArray &json)
{
    // The search is linear, and a replaced value keeps the member's first position: {a, b} with a
    // inserted again still writes a before b.
    for (Member &member : m_members) {
        if (member.name == name) {
            member.json = json;
            return *this;
        }
    }
    m_members.append({name, json});
    return *this;
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray text = "{";
    for (const Member &member : m_members) {
        // Any text past the opening "{" means a member was written, so a comma comes first.
        if (text.size() > 1)
            text += ',';
        text += valueJson(member.name) + ':' + member.json;
    }
    return text + '}';
}

QByteArray OrderedJsonObject::arrayToJson(const QList<OrderedJsonObject> &objects)
{
    QByteArray text = "[";
    for (const OrderedJsonObject &object : objects) {
        if (text.size() > 1)
            text += ',';
        text += object.toJson();
    }
    return text + ']';
}
