#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// A JSON object that keeps its members in the order they were inserted, for request bodies and
// stored values whose member order is fixed (QJsonObject sorts its keys). Names and values are
// escaped by Qt's own JSON writer, so texts come out as QJsonDocument would write them.
class OrderedJsonObject
{
public:
    // Appends the member, or replaces its value in place when the name is already there.
    OrderedJsonObject &insert(const QString &name, const QJsonValue &value);
    OrderedJsonObject &insert(const QString &name, const OrderedJsonObject &value);
    OrderedJsonObject &insert(const QString &name, const QList<OrderedJsonObject> &values);

    bool isEmpty() const { return m_members.isEmpty(); }
    // Compact UTF-8 text, without blanks between tokens.
    QByteArray toJson() const;
    // A JSON array of such objects, in list order.
    static QByteArray arrayToJson(const QList<OrderedJsonObject> &objects);

private:
    struct Member
    {
        QString name;
        QByteArray json;
    };

    OrderedJsonObject &insertJson(const QString &name, const QByteArray &json);

    QList<Member> m_members;
};
