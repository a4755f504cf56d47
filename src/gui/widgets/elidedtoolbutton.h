#pragma once

#include <QToolButton>

// A tool button whose text is cut with an ellipsis at its end when the button gets less room
// than the whole text needs, so a long name never pushes the header wider than the window. It
// asks for the whole text's room and settles for a few letters; the accessible name and the
// tooltip keep the whole text.
class ElidedToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ElidedToolButton(QWidget *parent = nullptr);
    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();
    // How much wider the button is with the whole text than with the text it shows.
    int missingWidth() const;

    QString m_fullText;
};
