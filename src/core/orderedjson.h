#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// A JSON object written with its members in the order they were added. QJsonObject sorts
// its members, which changes bodies and stored values whose order is fixed.
class OrderedJsonObject
{
public:
    OrderedJsonObject &add(const QString &name, const QJsonValue &value);
    // Compact JSON text.
    QByteArray toJson() const;

    // One value as compact JSON text.
    static QByteArray valueText(const QJsonValue &value);
    // "[a,b,...]" from already written elements.
    static QByteArray arrayText(const QList<QByteArray> &elements);

private:
    QList<QPair<QString, QJsonValue>> m_members;
};
