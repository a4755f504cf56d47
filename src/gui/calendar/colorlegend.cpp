#include "gui/calendar/colorlegend.h"

#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct LegendRow
{
    quint32 diamond;
    const char *label;
    const char *icon;
    quint32 iconColor;
};

constexpr LegendRow rows[] = {
    {0xCC4CAF50, "Present", "check_circle", 0xFF4CAF50},
    {0xCCF44336, "Absent", "cancel", 0xFFF44336},
    {0xB2009688, "Holiday", "beach_access", 0xFF009688},
    {0xCCFFC107, "Missing", "warning", 0xFFFFC107},
    {0xCCC68EFD, "Today", "calendar_today", 0xFFC68EFD},
    {0xFFCBC9DA, "Annual Leave", "event_busy", 0xFF735BF2},
};
} // namespace

DiamondMarker::DiamondMarker(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(12, 12); // the 10 by 10 diamond and room for its shadow
}

QPolygonF DiamondMarker::diamond(const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    return QPolygonF{QPointF(w / 2, 0), QPointF(w, h / 2), QPointF(w / 2, h), QPointF(0, h / 2)};
}

void DiamondMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF shape = diamond(QSizeF(10, 10));
    painter.setPen(Qt::NoPen);
    // A soft shadow: the diamond moved by a pixel, its edge blurred by a fainter, wider copy.
    painter.setBrush(QColor(0, 0, 0, 0x14));
    painter.drawPolygon(diamond(QSizeF(11, 11)).translated(0.5, 0.5));
    painter.setBrush(QColor(0, 0, 0, 0x33));
    painter.drawPolygon(shape.translated(1, 1));
    painter.setBrush(m_color);
    painter.drawPolygon(shape);
}

CalendarColorLegend::CalendarColorLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colourLegend"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#colourLegend { border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto *heading = new QLabel(QStringLiteral("Calendar Guide"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #C68EFD;"));
    layout->addWidget(heading);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    layout->addWidget(divider);
    for (const LegendRow &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(new DiamondMarker(QColor::fromRgba(row.diamond), this));
        line->addSpacing(12);
        auto *label = new QLabel(QString::fromUtf8(row.label), this);
        label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 500;"));
        line->addWidget(label);
        line->addSpacing(6);
        auto *icon = new IconLabel(QString::fromUtf8(row.icon), QColor::fromRgba(row.iconColor), 16, this);
        icon->setAccessibleName(label->text());
        line->addWidget(icon);
        line->addStretch();
        layout->addLayout(line);
    }
}
