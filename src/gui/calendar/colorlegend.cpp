/*
 * Draws the calendar's colour guide: a heading, a divider and one line per day state, each with a
 * diamond marker, its label and a matching icon. Rows come from a fixed table whose order is the
 * order on screen, and each row takes the theme's colours for its state. Each marker paints a
 * cached, blurred shadow image and then its filled diamond on top. The shadow is rendered in
 * software once per device pixel ratio and shared by every marker.
 */
#include "gui/calendar/colorlegend.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>

namespace {
// One guide line: the state picks the theme colours; the label and the icon name are UTF-8
// literals.
struct LegendRow
{
    DayState state;
    const char *label;
    const char *icon;
};

// Selected is listed under the label "Today".
constexpr LegendRow rows[] = {
    {DayState::Present, "Present", "check_circle"},  {DayState::Absent, "Absent", "cancel"},
    {DayState::Holiday, "Holiday", "beach_access"},  {DayState::MissingCheckOut, "Missing", "warning"},
    {DayState::Selected, "Today", "calendar_today"}, {DayState::Leave, "Annual Leave", "event_busy"},
};
constexpr qreal shadowSigma = 1.0;

// The diamond's shadow: the shape moved by (1, 1) in black at 20 %, through a Gaussian blur of
// sigma 1, on a canvas of the marker's size. Made once per pixel ratio.
QImage diamondShadow(qreal ratio)
{
    // Lives for the whole program and is keyed by the exact pixel ratio, so a window moved to a
    // screen with another ratio adds one entry.
    static QHash<qreal, QImage> made;
    if (const auto found = made.constFind(ratio); found != made.cend())
        return *found;
    // Rounded up so the canvas covers the marker's logical size in device pixels.
    const int canvas = qCeil((DiamondMarker::side + DiamondMarker::shadowRoom) * ratio);
    QImage shape(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withAlpha(AppTheme::current().shadow, 0x33));
        painter.drawPolygon(
            DiamondMarker::diamond(QSizeF(DiamondMarker::side, DiamondMarker::side)).translated(1, 1));
    }
    // Separable: along the rows, then along the columns, over premultiplied pixels (all black).
    const qreal sigma = shadowSigma * ratio;
    // Three sigmas on each side: at ratio 1, sigma is 1 and reach 3, giving seven weights; at
    // ratio 2, sigma is 2 and reach 6, giving thirteen.
    const int reach = qCeil(3 * sigma);
    QList<qreal> kernel;
    qreal total = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel.append(std::exp(-(i * i) / (2 * sigma * sigma)));
        total += kernel.last();
    }
    // Normalised to a sum of 1, so well inside the shape the alpha stays at 0x33.
    for (qreal &weight : kernel)
        weight /= total;
    for (const bool alongRows : {true, false}) {
        // Each pass reads from a copy, so pixels already blurred in this pass are not sampled
        // again.
        const QImage source = shape.copy();
        for (int y = 0; y < canvas; ++y) {
            for (int x = 0; x < canvas; ++x) {
                qreal alpha = 0;
                for (int i = -reach; i <= reach; ++i) {
                    const int sx = alongRows ? x + i : x, sy = alongRows ? y : y + i;
                    // Samples off the canvas count as transparent, so the shadow fades at the
                    // border instead of wrapping round.
                    if (sx >= 0 && sx < canvas && sy >= 0 && sy < canvas)
                        alpha += kernel[i + reach] * qAlpha(source.pixel(sx, sy));
                }
                shape.setPixel(x, y, qRgba(0, 0, 0, qRound(alpha)));
            }
        }
    }
    // With the ratio set, drawImage paints the image at its logical size.
    shape.setDevicePixelRatio(ratio);
    made.insert(ratio, shape);
    return shape;
}
} // namespace

DiamondMarker::DiamondMarker(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
{
    // The extra room holds the shadow's offset and blur beyond the diamond.
    setFixedSize(side + shadowRoom, side + shadowRoom);
}

QPolygonF DiamondMarker::diamond(const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The corners sit at the midpoints of the box's edges: top, right, bottom, left.
    return QPolygonF{QPointF(w / 2, 0), QPointF(w, h / 2), QPointF(w / 2, h), QPointF(0, h / 2)};
}

void DiamondMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow goes first so the diamond is drawn over it.
    painter.drawImage(QPoint(0, 0), diamondShadow(devicePixelRatioF()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawPolygon(diamond(QSizeF(side, side)));
}

CalendarColorLegend::CalendarColorLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colourLegend"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto *heading = new QLabel(QStringLiteral("Calendar Guide"), this);
    heading->setObjectName(QStringLiteral("legendHeading"));
    layout->addWidget(heading);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("legendDivider"));
    layout->addWidget(divider);
    for (const LegendRow &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(0);
        const AppTheme::DayColours &colours = AppTheme::current().day(row.state);
        line->addWidget(new DiamondMarker(colours.legendMark, this));
        // 12 from the diamond to its label; the shadow's room is part of it.
        line->addSpacing(12 - DiamondMarker::shadowRoom);
        auto *label = new QLabel(QString::fromUtf8(row.label), this);
        label->setObjectName(QStringLiteral("legendLabel"));
        line->addWidget(label);
        line->addSpacing(6);
        auto *icon = new IconLabel(QString::fromUtf8(row.icon), colours.legendIcon, 16, this);
        // Assistive technology hears the icon by its row's label.
        icon->setAccessibleName(label->text());
        line->addWidget(icon);
        // Keeps each row's items packed to the left.
        line->addStretch();
        layout->addLayout(line);
    }
}
