/*
 * Small building blocks of the leave request form: free helpers that make a field box with an
 * icon, a caption and a hidden error label, plus DateBox, a button that shows a day, and RangeBox,
 * which shows the picked range in a normal or a mismatch look. Each piece gets its object name
 * from the caller or a fixed one here, and the text labels are filled only through showDay and
 * showRange.
 */
#include "gui/leave/leaveformwidgets.h"

#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {} // namespace

namespace LeaveForm {

// Adds the caller's content layout to the row, which takes it over, and resets its margins and
// spacing; the caller fills it. The accent icon is top-aligned so it stays by the first line when
// the content grows.
QWidget *fieldBox(const QString &name, const QString &icon, QVBoxLayout *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(new IconLabel(icon, AppTheme::current().leave.accent, 24, box), 0, Qt::AlignTop);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(2);
    row->addLayout(content, 1);
    return box;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("leaveCaption"));
    return label;
}

// Starts hidden and in plain text, so a message with markup characters shows literally; the caller
// fills and shows it.
QLabel *fieldError(const QString &name, QWidget *parent)
{
    auto *label = new WrappedLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

} // namespace LeaveForm

// A push button whose own layout holds an icon, a caption and the day text; the icon stays empty
// until showDay. The day label is named after the box with "Text" appended, so a box named x has a
// label named xText.
DateBox::DateBox(const QString &name, const QString &caption, QWidget *parent)
    : QPushButton(parent), m_icon(new IconLabel(QString(), AppTheme::current().leave.accent, 22, this)),
      m_text(new QLabel(this))
{
    setObjectName(name);
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(76);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_icon);
    QLabel *label = LeaveForm::caption(caption, this);
    label->setObjectName(QStringLiteral("dateBoxCaption"));
    top->addWidget(label, 1);
    layout->addLayout(top);
    m_text->setObjectName(name + u"Text");
    layout->addWidget(m_text);
    // The three children ignore the mouse so a click anywhere in the box reaches the button and
    // fires clicked.
    for (QWidget *child :
         {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(label), static_cast<QWidget *>(m_text)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// placeholder switches the text to the grey invitation look; the same text becomes the accessible
// description, so a screen reader reads the shown day.
void DateBox::showDay(const QString &icon, const QColor &iconColor, const QString &text, bool placeholder)
{
    m_icon->setIcon(icon, iconColor);
    EmojiText::setText(*m_text, text);
    AppTheme::setLook(*m_text, "placeholder", placeholder);
    setAccessibleDescription(text);
}

// The icon stays empty until the first showRange; the text is plain, so the range is shown
// literally.
RangeBox::RangeBox(QWidget *parent)
    : QWidget(parent), m_icon(new IconLabel(QString(), AppTheme::current().textHint, 22, this)),
      m_text(new WrappedLabel(this))
{
    setObjectName(QStringLiteral("leaveRangeBox"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    layout->addWidget(m_icon);
    m_text->setObjectName(QStringLiteral("leaveRangeText"));
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text, 1);
}

// The mismatch look is set on the box and on its text separately, and the icon and its theme
// colour switch between warning and celebration with it.
void RangeBox::showRange(const QString &text, bool mismatch)
{
    const AppTheme::LeaveColours &colours = AppTheme::current().leave;
    AppTheme::setLook(*this, "mismatch", mismatch);
    m_icon->setIcon(mismatch ? QStringLiteral("warning") : QStringLiteral("celebration"),
                    mismatch ? colours.mismatchIcon : colours.rangeIcon);
    EmojiText::setText(*m_text, text);
    AppTheme::setLook(*m_text, "mismatch", mismatch);
}
