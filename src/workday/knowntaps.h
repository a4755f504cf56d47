#pragma once

#include "attendance/attendancerecord.h"
#include "workday/logentry.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

class AttendanceDatabase;

// Every check-in and check-out of one employee known on this computer, day by day: the server's
// log list as last read (or a copy of it), and the local table's rows that list does not hold,
// at the moment of their tap. A server entry of the same type and wall-clock second stands for
// one local row (the match the sync uses after a kill), so a tap that was sent shows once, as
// the server's, as soon as the server lists it. The calendar page's lists and day status, and
// the forgotten check-out, read this one view.
//
// The local rows read are those of the latest day before today that has any, and every day
// since: enough for today and for how the last working day ended.
class KnownTaps : public QObject
{
    Q_OBJECT

public:
    explicit KnownTaps(AttendanceDatabase &database, QObject *parent = nullptr);

    QString employeeId() const { return m_employeeId; }
    // The server's entries, of every day it listed. What was known of another employee goes.
    void setServerEntries(const QString &employeeId, QList<LogEntry> entries);
    // Reads the employee's local rows again; a read that fails keeps the rows read before.
    QCoro::Task<> reloadLocal(QString employeeId);

    // One day's taps, oldest first.
    QList<LogEntry> entriesOn(QDate day) const { return m_days.value(day); }
    // Every day's, oldest first.
    QList<LogEntry> all() const;
    // The Clock's day: what a reader outside the calendar page (the tray) shows of today.
    QList<LogEntry> today() const;
    // When today's open check-in began: the first check-in after today's last check-out, while
    // the last tap today is a check-in.
    std::optional<QDateTime> checkedInSince() const;

signals:
    // After every change of either source.
    void changed();

private:
    void setEmployee(const QString &employeeId);
    void merge();

    AttendanceDatabase &m_database;
    QString m_employeeId;
    QList<LogEntry> m_server;
    QList<AttendanceRecord> m_local;
    QMap<QDate, QList<LogEntry>> m_days;
    // A read that ends after a later one was applied is dropped.
    int m_readsStarted = 0;
    int m_readApplied = 0;
};
