/*
 * Checks every way text comes in (typed keys, committed input-method text, pasted or dropped data)
 * with fitting(), which counts the text left once the selection is removed and keeps as many whole
 * graphemes of the insertion as the room allows. Each path hands the kept part to QPlainTextEdit,
 * so the insertion still goes through its usual editing and undo.
 */
#include "gui/widgets/limitedplaintextedit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBoundaryFinder>

LimitedPlainTextEdit::LimitedPlainTextEdit(int maximum, Counter count, QWidget *parent)
    : QPlainTextEdit(parent), m_maximum(maximum), m_count(std::move(count))
{}

QString LimitedPlainTextEdit::fitting(const QString &inserted) const
{
    const QTextCursor cursor = textCursor();
    const QString text = toPlainText();
    // What stays once the selection is replaced: a selected text frees its own count.
    const QString rest = text.left(cursor.selectionStart()) + text.mid(cursor.selectionEnd());
    // Zero or less when the rest already fills the limit; the loop then keeps nothing.
    const int room = m_maximum - m_count(rest);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, inserted);
    qsizetype end = 0;
    // One grapheme kept per unit of room. Example: maximum 10, rest counts 8, inserting "abc"
    // keeps "ab".
    for (int kept = 0; kept < room; ++kept) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return inserted.left(end);
}

void LimitedPlainTextEdit::keyPressEvent(QKeyEvent *event)
{
    // A key that types text (Enter types a line break) and finds no room does nothing.
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    // Control and Meta chords are shortcuts such as copy or undo, not text, so they always reach
    // the base class.
    const bool typesText = lineBreak || (!typed.isEmpty() && typed.front().isPrint() &&
                                         !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
    if (typesText && fitting(typed).isEmpty()) {
        // Accepted, so the key is used up rather than passed on to the parent.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedPlainTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString fit = fitting(event->commitString());
    // When the whole commit string fits, the event goes on unchanged, pre-edit and all.
    if (fit.size() == event->commitString().size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Rebuilt with the same pre-edit text and attributes and the same range to replace; only the
    // commit string is shortened.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

void LimitedPlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QString fit = source->hasText() ? fitting(source->text()) : QString();
    // No text, or none of it fits: nothing is inserted, whatever other formats the data holds.
    if (fit.isEmpty())
        return;
    QMimeData cut;
    // Only the fitting plain text is passed on.
    cut.setText(fit);
    QPlainTextEdit::insertFromMimeData(&cut);
}
