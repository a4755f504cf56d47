#include "gui/leave/leaveformwidgets.h"

#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {} // namespace

namespace LeaveForm {

QWidget *fieldBox(const QString &name, const QString &icon, QVBoxLayout *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(u'#' + name + u" { background: " + AppTheme::css(AppTheme::current().leave.glass) +
                       u"; border-radius: 16px; }");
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
    label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: transparent;")
                             .arg(AppTheme::css(AppTheme::current().leave.label)));
    return label;
}

QLabel *fieldError(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; padding-left: 14px;")
                             .arg(AppTheme::css(AppTheme::current().fieldError)));
    label->hide();
    return label;
}

} // namespace LeaveForm

DateBox::DateBox(const QString &name, const QString &caption, QWidget *parent)
    : QPushButton(parent), m_icon(new IconLabel(QString(), AppTheme::current().leave.accent, 22, this)),
      m_text(new QLabel(this))
{
    setObjectName(name);
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(76);
    setStyleSheet(
        u"#" + name + u" { outline: none; background: " + AppTheme::css(AppTheme::current().leave.glass) +
        u"; border: 2px solid transparent;"
        u" border-radius: 16px; }"
        u"#" +
        name + u":focus { border-color: " + AppTheme::css(AppTheme::current().leave.accent) + u"; }");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_icon);
    QLabel *label = LeaveForm::caption(caption, this);
    label->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: %1;")
                             .arg(AppTheme::css(AppTheme::current().leave.ink)));
    top->addWidget(label, 1);
    layout->addLayout(top);
    m_text->setObjectName(name + u"Text");
    layout->addWidget(m_text);
    for (QWidget *child :
         {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(label), static_cast<QWidget *>(m_text)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DateBox::showDay(const QString &icon, const QColor &iconColor, const QString &text, bool placeholder)
{
    m_icon->setIcon(icon, iconColor);
    EmojiText::setText(*m_text, text);
    m_text->setStyleSheet(
        placeholder
            ? QStringLiteral("font-size: 14px; color: %1;").arg(AppTheme::css(AppTheme::current().textHint))
            : QStringLiteral("font-size: 15px; font-weight: bold; color: %1;")
                  .arg(AppTheme::css(AppTheme::current().textStrong)));
    setAccessibleDescription(text);
}

RangeBox::RangeBox(QWidget *parent)
    : QWidget(parent), m_icon(new IconLabel(QString(), AppTheme::current().textHint, 22, this)),
      m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("leaveRangeBox"));
    setAttribute(Qt::WA_StyledBackground);
    const AppTheme::LeaveColours &colours = AppTheme::current().leave;
    setStyleSheet(QStringLiteral("#leaveRangeBox { border-radius: 12px; border: 1px solid %1;"
                                 " background: %2; }"
                                 "#leaveRangeBox[mismatch=\"true\"] { border-color: %3;"
                                 " background: %4; }")
                      .arg(AppTheme::css(colours.rangeBorder), AppTheme::css(colours.rangeFill),
                           AppTheme::css(colours.mismatchBorder), AppTheme::css(colours.mismatchFill)));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    layout->addWidget(m_icon);
    m_text->setObjectName(QStringLiteral("leaveRangeText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    layout->addWidget(m_text, 1);
}

void RangeBox::showRange(const QString &text, bool mismatch)
{
    const AppTheme::LeaveColours &colours = AppTheme::current().leave;
    setProperty("mismatch", mismatch);
    // The style sheet reads the property only when polished again.
    style()->unpolish(this);
    style()->polish(this);
    m_icon->setIcon(mismatch ? QStringLiteral("warning") : QStringLiteral("celebration"),
                    mismatch ? colours.mismatchIcon : colours.rangeIcon);
    EmojiText::setText(*m_text, text);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;")
                              .arg(AppTheme::css(mismatch ? colours.mismatchText : colours.rangeText)));
}
