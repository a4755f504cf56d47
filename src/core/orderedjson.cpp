/*
 * Builds compact JSON text by hand from members kept in the order they were added, letting Qt's
 * writer escape each name and value. Names are never merged, so a name added twice is written
 * twice.
 */
#include "core/orderedjson.h"

#include <QJsonArray>
#include <QJsonDocument>

OrderedJsonObject &OrderedJsonObject::add(const QString &name, const QJsonValue &value)
{
    m_members.append({name, value});
    return *this;
}

QByteArray OrderedJsonObject::valueText(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects: write the value as a one-element array.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

QByteArray OrderedJsonObject::arrayText(const QList<QByteArray> &elements)
{
    QByteArray text = "[";
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += ',';
        text += elements[i];
    }
    return text + ']';
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray text = "{";
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            text += ',';
        // The name goes through valueText as a JSON string, so it comes out quoted and escaped.
        text += valueText(m_members[i].first) + ':' + valueText(m_members[i].second);
    }
    return text + '}';
}
