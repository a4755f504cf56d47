#pragma once

#include <QPlainTextEdit>
#include <functional>

// A plain text field that holds at most a number of characters, counted the screen's way. What is
// typed, pasted, dropped or composed past the limit is left out, only that: the text around it,
// the caret and the undo history stay as they are (one undo takes back a paste, however much of
// it fitted).
class LimitedPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    using Counter = std::function<int(const QString &)>;
    LimitedPlainTextEdit(int maximum, Counter count, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // The start of inserted that fits in place of the selection, cut between characters.
    QString fitting(const QString &inserted) const;

    int m_maximum;
    Counter m_count;
};
