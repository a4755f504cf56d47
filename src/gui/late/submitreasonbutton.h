#pragma once

#include <QPushButton>

class CircularProgressIndicator;
class QStackedWidget;

// The late reason screen's full-width button: a send icon and "Submit & Check In", or while
// a reason is being checked, disabled with a small ring above "Validating...".
class SubmitReasonButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SubmitReasonButton(QWidget *parent = nullptr);
    void setSubmitting(bool submitting);
    CircularProgressIndicator *spinner() const { return m_spinner; }

private:
    QWidget *buildIdleFace();
    QWidget *buildSubmittingFace();

    QStackedWidget *m_faces;
    CircularProgressIndicator *m_spinner = nullptr;
};
