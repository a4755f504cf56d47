/*
 * Builds a push button whose visible content is a stack of two faces. Index 0 holds a send icon
 * and the idle text; index 1 holds a spinner above "Validating...". setSubmitting switches between
 * them, enables or disables the button, and sets the accessible description to match.
 */
#include "gui/late/submitreasonbutton.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/namedlabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int buttonHeight = 50;
constexpr int spinnerSize = 18;
const QString idleText = QStringLiteral("Submit & Check In");
const QString submittingText = QStringLiteral("Validating...");
} // namespace

SubmitReasonButton::SubmitReasonButton(QWidget *parent)
    : QPushButton(parent), m_faces(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("submitReasonButton"));
    setAccessibleName(idleText);
    setFixedHeight(buttonHeight);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Clicks pass through the faces to the button itself, so its whole area stays clickable.
    m_faces->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_faces->setObjectName(QStringLiteral("submitReasonFaces"));
    // The insertion order matters: setSubmitting relies on the idle face at index 0 and the
    // submitting face at index 1.
    m_faces->addWidget(buildIdleFace());
    m_faces->addWidget(buildSubmittingFace());
    layout->addWidget(m_faces);
}

QWidget *SubmitReasonButton::buildIdleFace()
{
    auto *face = new QWidget(m_faces);
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(new IconLabel(QStringLiteral("send"), AppTheme::current().onFill, 20, face));
    row->addWidget(NamedLabels::plain(idleText, QStringLiteral("submitReasonText"), face));
    row->addStretch();
    return face;
}

QWidget *SubmitReasonButton::buildSubmittingFace()
{
    auto *face = new QWidget(m_faces);
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    m_spinner = new CircularProgressIndicator(face, spinnerSize);
    m_spinner->setObjectName(QStringLiteral("submitReasonSpinner"));
    m_spinner->setColor(AppTheme::current().onFill);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    QLabel *text = NamedLabels::plain(submittingText, QStringLiteral("submitReasonValidating"), face);
    column->addWidget(text, 0, Qt::AlignHCenter);
    return face;
}

void SubmitReasonButton::setSubmitting(bool submitting)
{
    setEnabled(!submitting);
    m_faces->setCurrentIndex(submitting ? 1 : 0);
    // The accessible name stays the idle text in both states. Only the description changes, and it
    // is cleared when idle.
    setAccessibleDescription(submitting ? submittingText : QString());
}
