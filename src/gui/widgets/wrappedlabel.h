#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <array>
#include <limits>

// A label wrapped at the width it is given that remembers its heights: while a page settles its
// layouts ask the same few widths many times over, and each answer would lay the whole text out
// again (for rich text, a whole document).
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget *parent = nullptr);
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);
    int heightForWidth(int width) const override;

private:
    // What a height depends on besides the width.
    struct Shape
    {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int minimumHeight = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool wrapped = true;
        bool operator==(const Shape &) const = default;
    };
    struct Height
    {
        // No width asked yet: -1 is one a label may be asked (its height at its natural width).
        int width = std::numeric_limits<int>::min();
        int height = 0;
    };
    Shape shape() const;

    mutable Shape m_measured;
    mutable std::array<Height, 6> m_heights{};
    mutable std::size_t m_next = 0;
};
