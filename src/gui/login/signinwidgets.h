#pragma once

#include "gui/widgets/floatinglabelfield.h"

#include <QPushButton>
#include <QWidget>

class CircularProgressIndicator;
class QToolButton;

// The "Password" field: a lock icon and an eye button that shows or hides the characters.
class PasswordField : public FloatingLabelField
{
    Q_OBJECT

public:
    explicit PasswordField(QWidget *parent = nullptr);
    void setObscured(bool obscured);
    QToolButton *eyeButton() const { return m_eye; }

signals:
    void eyeClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_eye;
};

// A filled button that shows a small white spinner instead of its text while loading.
class LoadingButton : public QPushButton
{
    Q_OBJECT

public:
    LoadingButton(const QString &text, QWidget *parent = nullptr);
    void setLoading(bool loading);
    CircularProgressIndicator *spinner() const { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    CircularProgressIndicator *m_spinner;
};
