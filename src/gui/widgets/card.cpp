#include "gui/widgets/card.h"

#include "gui/theme/apptheme.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <vector>

namespace {
constexpr int cornerRadius = 16;
constexpr int blurRadius = 24;
constexpr int offsetY = 4;
constexpr int shadowAlpha = 40;

// One pass of a box blur over the alpha channel, along rows or columns.
void boxBlur(QImage &image, int radius, bool rows)
{
    const int length = rows ? image.width() : image.height();
    const int lines = rows ? image.height() : image.width();
    // Pixel by pixel through one pointer: scanLine() checks for sharing on every call.
    uchar *const alpha = image.bits() + 3;
    const qsizetype stride = image.bytesPerLine();
    std::vector<int> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> uchar & {
            return rows ? alpha[l * stride + i * 4] : alpha[i * stride + l * 4];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[static_cast<size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = static_cast<uchar>(sum / (2 * radius + 1));
            const int out = i - radius, in = i + radius + 1;
            sum += (in < length ? line[static_cast<size_t>(in)] : 0) -
                   (out >= 0 ? line[static_cast<size_t>(out)] : 0);
        }
    }
}

// The shadow of a card with the smallest body (one pixel between the corners), blurred
// once; any card's shadow is drawn from its nine parts.
const QImage &shadowTemplate()
{
    static const QImage image = [] {
        const int side = 2 * (cornerRadius + blurRadius) + 1;
        QImage shape(side, side, QImage::Format_ARGB32);
        shape.fill(Qt::transparent);
        {
            QPainter painter(&shape);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::current().shadow);
            painter.drawRoundedRect(
                QRectF(blurRadius, blurRadius, 2 * cornerRadius + 1, 2 * cornerRadius + 1), cornerRadius,
                cornerRadius);
        }
        // Three box passes come close to a Gaussian of the blur radius.
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(shape, blurRadius / 3, true);
            boxBlur(shape, blurRadius / 3, false);
        }
        const QColor shadow = AppTheme::current().shadow;
        QImage tinted(side, side, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < side; ++y) {
            const uchar *from = shape.constScanLine(y);
            auto *to = reinterpret_cast<QRgb *>(tinted.scanLine(y));
            for (int x = 0; x < side; ++x)
                to[x] = qPremultiply(
                    qRgba(shadow.red(), shadow.green(), shadow.blue(), shadowAlpha * from[x * 4 + 3] / 255));
        }
        return tinted;
    }();
    return image;
}
} // namespace

// Sits beneath its card and paints the card's shadow.
class CardShadow : public QWidget
{
public:
    explicit CardShadow(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void follow(const QWidget &card)
    {
        if (!card.parentWidget()) {
            hide(); // a card of its own is a window: nothing to draw beside it
            return;
        }
        if (parentWidget() != card.parentWidget())
            setParent(card.parentWidget());
        setGeometry(
            card.geometry().adjusted(-blurRadius, -blurRadius + offsetY, blurRadius, blurRadius + offsetY));
        setVisible(card.isVisible());
        stackUnder(const_cast<QWidget *>(&card));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage &source = shadowTemplate();
        const int corner = cornerRadius + blurRadius;
        const int w = width(), h = height();
        QPainter painter(this);
        // Corners as they are, edges and middle stretched from the template's middle line.
        const int xs[] = {0, corner, w - corner, w};
        const int ys[] = {0, corner, h - corner, h};
        const int sx[] = {0, corner, corner + 1, source.width()};
        const int sy[] = {0, corner, corner + 1, source.height()};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QRect target(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
                const QRect from(QPoint(sx[column], sy[row]), QPoint(sx[column + 1] - 1, sy[row + 1] - 1));
                if (target.isValid())
                    painter.drawImage(target, source, from);
            }
        }
    }
};

Card::Card(const QString &objectName, QWidget *parent) : QFrame(parent), m_shadow(new CardShadow(parent))
{
    m_shadow->hide();
    setObjectName(objectName);
}

Card::~Card()
{
    delete m_shadow;
}

bool Card::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        if (m_shadow)
            m_shadow->follow(*this);
        break;
    default:
        break;
    }
    return QFrame::event(event);
}
