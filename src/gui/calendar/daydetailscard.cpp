/*
 * Builds the selected-day card from a DayDetails value that is worked out from the page state and
 * the current clock. The constructor lays out a header row with the date and the status pill, then
 * the attendance buttons, a notes list and a records box. It wires the buttons to the state's
 * checkIn and checkOut slots and then calls redraw once. Each redraw refreshes the fixed widgets,
 * deletes every note and record widget, and rebuilds them from scratch, so no stale row survives.
 * redrawButtons only pushes the state's button model, so it can run alone when only the buttons
 * change.
 */
#include "gui/calendar/daydetailscard.h"

#include "calendar/calendarpagestate.h"
#include "calendar/daydetails.h"
#include "core/clock.h"
#include "gui/calendar/attendancebuttonsview.h"
#include "gui/calendar/waitingmark.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// One coloured note line: icon, then medium-weight text, on a rounded bordered box.
QWidget *infoBox(const DayDetails::Note &note, QWidget *parent)
{
    // The colour set is chosen by the note's day state, but only its icon colour is used here; the
    // box and text get the rest of their look from the "day" style property.
    const AppTheme::DayColours &colours = AppTheme::current().day(note.state);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("dayNote"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The state's integer value is the style-sheet selector; the text label below gets the same
    // value so its colour matches the box.
    AppTheme::setLook(*box, "day", static_cast<int>(note.state));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    layout->addWidget(new IconLabel(note.icon, colours.noteIcon, 20, box));
    auto *text = new WrappedLabel(box);
    // Plain text, so the note is never read as rich-text markup.
    text->setTextFormat(Qt::PlainText);
    text->setText(note.text);
    text->setObjectName(QStringLiteral("dayNoteText"));
    AppTheme::setLook(*text, "day", static_cast<int>(note.state));
    // Stretch 1 gives the text all the width the icon leaves, and it wraps within that width.
    layout->addWidget(text, 1);
    return box;
}

QWidget *recordLine(const DayDetails::TimeRecord &record, QWidget *parent)
{
    // One colour set for check-ins and another for check-outs.
    const AppTheme::TapColours &colours = AppTheme::current().tap(record.checkIn);
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("timeRecord"));
    line->setAttribute(Qt::WA_StyledBackground);
    // "in" or "out" keys the style sheet for both the line and its name label.
    const QString tap = record.checkIn ? QStringLiteral("in") : QStringLiteral("out");
    AppTheme::setLook(*line, "tap", tap);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(new IconLabel(record.checkIn ? QStringLiteral("login") : QStringLiteral("logout"),
                                    colours.icon, 18, line));
    auto *name = new QLabel(record.checkIn ? QStringLiteral("Check In") : QStringLiteral("Check Out"), line);
    name->setObjectName(QStringLiteral("timeRecordName"));
    AppTheme::setLook(*name, "tap", tap);
    layout->addWidget(name, 1);
    auto *time = new QLabel(record.time, line);
    time->setObjectName(QStringLiteral("timeRecordTime"));
    layout->addWidget(time);
    // Reads like "Check In 09:02"; it must be set before markWaiting, which appends to it.
    line->setAccessibleName(name->text() + u' ' + record.time);
    // The waiting icon lands after the time, at the end of the row.
    if (record.waiting)
        markWaiting(*line, *layout, 18);
    return line;
}
} // namespace

// m_notes has no parent until it is added to the card's layout, which then owns it;
// m_recordsLayout is installed directly on m_records.
DayDetailsCard::DayDetailsCard(CalendarPageState &state, QWidget *parent)
    : Card(QStringLiteral("dayDetails"), parent), m_state(state), m_date(new QLabel(this)),
      m_status(new QLabel(this)), m_buttons(new AttendanceButtonsView(this)), m_notes(new QVBoxLayout),
      m_records(new QWidget(this)), m_recordsLayout(new QVBoxLayout(m_records))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *row = new QHBoxLayout;
    m_date->setObjectName(QStringLiteral("dayDetailsDate"));
    row->addWidget(m_date, 1);
    m_status->setObjectName(QStringLiteral("dayStatus"));
    m_status->setTextFormat(Qt::PlainText);
    row->addWidget(m_status);
    layout->addLayout(row);
    layout->addWidget(m_buttons);
    m_notes->setSpacing(6);
    layout->addLayout(m_notes);
    m_recordsLayout->setContentsMargins(0, 0, 0, 0);
    m_recordsLayout->setSpacing(6);
    layout->addWidget(m_records);
    // Clicks go straight to the page state; the card shows their result only when redraw or
    // redrawButtons is called again.
    connect(m_buttons, &AttendanceButtonsView::checkInClicked, &m_state, &CalendarPageState::checkIn);
    connect(m_buttons, &AttendanceButtonsView::checkOutClicked, &m_state, &CalendarPageState::checkOut);
    // Fills the card once, so it is never shown empty.
    redraw();
}

void DayDetailsCard::redraw()
{
    // The result depends on the current time as well as on the selected day, so two redraws of the
    // same state can differ.
    const DayDetails details = DayDetails::forSelectedDay(m_state, Clock::currentDateTime());
    m_date->setText(u"Date: " + details.dateText);
    m_status->setText(details.status);
    AppTheme::setLook(*m_status, "day", static_cast<int>(details.pill));
    // An empty status is an empty pill, as tall as one with a text.
    m_status->ensurePolished(); // the pill's font comes from the style sheet
    m_status->setMinimumHeight(m_status->fontMetrics().height() + 2 * AppTheme::pillPadding);
    m_buttons->setVisible(details.showButtons);
    // The buttons are updated even while hidden, so they are already current when they show.
    redrawButtons();

    // takeAt(0) runs until the list is empty; each widget is deleted before its layout item.
    // delete on the null widget of a non-widget item does nothing.
    for (QVBoxLayout *list : {m_notes, m_recordsLayout})
        while (QLayoutItem *item = list->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    // Notes belong to the card itself and records to m_records, so hiding m_records hides only the
    // records.
    for (const DayDetails::Note &note : details.notes)
        m_notes->addWidget(infoBox(note, this));
    // The empty-state label below is also inside m_records, so it shows only when showRecords is
    // true.
    m_records->setVisible(details.showRecords);
    // With no records, a single label stands in for the heading and the rows, and redraw ends
    // here.
    if (details.records.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No time entries for this date"), m_records);
        empty->setAlignment(Qt::AlignCenter);
        empty->setObjectName(QStringLiteral("noTimeRecords"));
        m_recordsLayout->addWidget(empty);
        return;
    }
    auto *heading = new QLabel(QStringLiteral("Time Records:"), m_records);
    heading->setObjectName(QStringLiteral("timeRecordsHeading"));
    m_recordsLayout->addWidget(heading);
    for (const DayDetails::TimeRecord &record : details.records)
        m_recordsLayout->addWidget(recordLine(record, m_records));
}

// Uses the state's current button model without recomputing the rest of the card.
void DayDetailsCard::redrawButtons()
{
    m_buttons->display(m_state.buttons());
}
