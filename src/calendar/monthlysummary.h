#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the monthly summary panel shows: one of four messages, the progress indicator, or six
// counters with their bars and the total of working days.
struct MonthlySummary
{
    enum class Form { Message, Loading, Counters };
    // What each counter counts; the theme gives each its colour.
    enum class Counter { Present, Absent, Holidays, LateArrivals, EarlyArrivals, LateSitting };
    struct Row
    {
        QString label;
        int value = 0;
        Counter counter = Counter::Present;
        QString icon;
        double fill = 0; // value / denominator within 0..1; 0 when the denominator is not positive
    };

    Form form = Form::Message;
    QString heading = QStringLiteral("Monthly Summary");
    QString message;
    bool warning = false; // a message about the server's data, not about the month
    QList<Row> rows;
    int totalWorkingDays = 0;

    static MonthlySummary of(QDate shownMonth, bool loading, const QJsonObject &summary, QDate today);
};
