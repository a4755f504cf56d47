/*
 * Implements DayGridWidget's geometry, painting, mouse and keyboard handling, and its
 * accessibility tree. Cells are laid out in rows of `columns`, each slot a fixed height plus
 * margins; cellCount, cellName, isCellEnabled, selectedCell and paintCell supply the content.
 * Hover and focus cell are tracked here. Activation by click, key or accessibility action emits
 * cellActivated, for enabled cells only. A factory installed once gives each grid a
 * DayGridAccessible, whose children are DayCellAccessible objects registered on first request and
 * removed with the grid.
 */
#include "gui/widgets/daygridwidget.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

// One day cell as the accessibility tree sees it: named by the grid, pressable when enabled.
class DayCellAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // The grid is held through a QPointer, so every query after the grid is deleted reports
    // invalid instead of touching it.
    DayCellAccessible(DayGridWidget *grid, int cell) : m_grid(grid), m_cell(cell) {}

    // A cell also becomes invalid when the cell count shrinks below its index; its interface stays
    // registered but reports nothing.
    bool isValid() const override { return m_grid && m_cell < m_grid->cellCount(); }
    // No QObject backs a cell, so the tree reaches it only through its parent grid.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? m_grid->cellName(m_cell) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_grid->cellRect(m_cell).toAlignedRect();
        return QRect(m_grid->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        // A cell is focused only while the grid has keyboard focus and its focus cell is this one.
        state.focused = m_grid->hasFocus() && m_grid->focusCell() == m_cell;
        // A cell is no more available than its grid: under a dialog, or on a screen beneath
        // another, the grid is disabled or hidden.
        state.disabled = !m_grid->isCellEnabled(m_cell) || !m_grid->isEnabled();
        // A cell with an empty name is treated as blank and hidden from the tree.
        state.invisible = m_grid->cellName(m_cell).isEmpty() || !m_grid->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other interface type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Presses are refused while the grid is disabled or hidden, matching state(); activate()
        // also checks the cell itself.
        if (name == pressAction() && isValid() && m_grid->isEnabled() && m_grid->isVisible())
            m_grid->activate(m_cell);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<DayGridWidget> m_grid;
    int m_cell;
};

// The grid itself: its children are the cells.
class DayGridAccessible final : public QAccessibleWidget
{
public:
    explicit DayGridAccessible(DayGridWidget *grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    // The child count is the grid's current cell count, so the tree follows cellsChanged().
    int childCount() const override { return grid()->cellCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < childCount() ? grid()->cellInterface(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A linear search that relies on cellInterface returning the same registered interface for
        // each index.
        for (int i = 0; i < childCount(); ++i)
            if (grid()->cellInterface(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Accessibility coordinates are global, so they are mapped into the grid before
        // hit-testing.
        const int cell = grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)));
        return cell >= 0 ? grid()->cellInterface(cell) : nullptr;
    }

private:
    DayGridWidget *grid() const { return static_cast<DayGridWidget *>(widget()); }
};

namespace {
// The class name is ignored; objects other than a DayGridWidget get null, leaving them to other
// factories.
QAccessibleInterface *gridAccessible(const QString &, QObject *object)
{
    auto *grid = qobject_cast<DayGridWidget *>(object);
    return grid ? new DayGridAccessible(grid) : nullptr;
}
} // namespace

DayGridWidget::DayGridWidget(QWidget *parent) : QWidget(parent)
{
    // The static local installs the factory once per process, when the first grid is built.
    static const bool installed = [] {
        QAccessible::installFactory(gridAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The vertical policy is fixed because cellsChanged() sets the height from the row count.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

DayGridWidget::~DayGridWidget()
{
    // Cell interfaces are registered with QAccessible by id and owned by no QObject, so the grid
    // removes them itself.
    for (const QAccessible::Id id : std::as_const(m_cellIds))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *DayGridWidget::cellInterface(int cell)
{
    // Interfaces are registered up to the requested index. Asking for cell 5 with two registered
    // adds cells 2 to 5, each keeping its index for life.
    while (m_cellIds.size() <= cell)
        m_cellIds.append(QAccessible::registerAccessibleInterface(
            new DayCellAccessible(this, static_cast<int>(m_cellIds.size()))));
    return QAccessible::accessibleInterface(m_cellIds[cell]);
}

QRectF DayGridWidget::cellRect(int cell) const
{
    // Each slot is width/columns wide and cellHeight + 2×margin tall, then inset by the margin.
    // With 7 columns and a width of 350, cell 9 sits in column 2, row 1, with its slot starting at
    // x = 100.
    const qreal width = qreal(this->width()) / columns;
    const int margin = cellMargin();
    return QRectF((cell % columns) * width, (cell / columns) * (cellHeight() + 2 * margin), width,
                  cellHeight() + 2 * margin)
        .adjusted(margin, margin, -margin, -margin);
}

int DayGridWidget::cellAt(const QPointF &point) const
{
    // Margins between cells belong to no cell, so a point in a gap gives -1.
    for (int cell = 0; cell < cellCount(); ++cell)
        if (cellRect(cell).contains(point))
            return cell;
    return -1;
}

int DayGridWidget::heightForWidth(int) const
{
    // The width is ignored: the height depends only on the row count.
    return rows() * (cellHeight() + 2 * cellMargin());
}

QSize DayGridWidget::sizeHint() const
{
    // The preferred width allows 48 px per column.
    return {columns * 48, heightForWidth(0)};
}

void DayGridWidget::cellsChanged()
{
    // A focus cell past the new end is dropped rather than left on a cell that no longer exists.
    if (m_focusCell >= cellCount())
        m_focusCell = -1;
    setFixedHeight(heightForWidth(width()));
    update();
    // Screen readers are told the names changed so they read the cells again.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void DayGridWidget::setFocusCell(int cell)
{
    m_focusCell = cell;
    update();
    // The focus event names the cell as its child, so the cell is announced, but only while the
    // grid holds focus.
    if (hasFocus() && cell >= 0 && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(cell);
        QAccessible::updateAccessibility(&event);
    }
}

void DayGridWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int cell = 0; cell < cellCount(); ++cell)
        paintCell(painter, cell, cellRect(cell), cell == m_hoveredCell && isCellEnabled(cell));
    if (hasFocus() && m_focusCell >= 0) {
        // The keyboard's place, visible on every cell colour.
        QPen ring(palette().color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cellRect(m_focusCell).adjusted(-1, -1, 1, 1), 9, 9);
    }
}

void DayGridWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int cell = cellAt(event->position());
    // The cursor and repaint change only when the hover moves to another cell, including -1 in the
    // gaps.
    if (cell != m_hoveredCell) {
        m_hoveredCell = cell;
        setCursor(cell >= 0 && isCellEnabled(cell) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void DayGridWidget::leaveEvent(QEvent *)
{
    m_hoveredCell = -1;
    update();
}

void DayGridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Activation happens on left-button release, on the cell under the release point.
    if (event->button() != Qt::LeftButton)
        return;
    const int cell = cellAt(event->position());
    if (cell >= 0)
        activate(cell);
}

void DayGridWidget::activate(int cell)
{
    // Disabled cells neither take focus nor emit cellActivated.
    if (!isCellEnabled(cell))
        return;
    setFocusCell(cell);
    emit cellActivated(cell);
}

void DayGridWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Tabbing in lands on the selected cell when it is enabled. Otherwise the previous focus cell
    // is kept if still enabled, else the first enabled cell is taken; with no enabled cell, the
    // focus cell is left unchanged.
    const bool tabbedIn = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (const int selected = selectedCell(); tabbedIn && selected >= 0 && isCellEnabled(selected)) {
        setFocusCell(selected);
        return;
    }
    if (m_focusCell < 0 || !isCellEnabled(m_focusCell))
        for (int cell = 0; cell < cellCount(); ++cell)
            if (isCellEnabled(cell)) {
                setFocusCell(cell);
                break;
            }
}

void DayGridWidget::keyPressEvent(QKeyEvent *event)
{
    // Left and Right step one cell; Up and Down step a whole row. With 7 columns, Down from cell 3
    // tries 10, then 17, and so on. Running off either end leaves the focus where it was.
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -columns;
        break;
    case Qt::Key_Down:
        step = columns;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter, Return and Space activate the focus cell. With no focus cell the key is still
        // taken, not passed to the parent.
        if (m_focusCell >= 0)
            activate(m_focusCell);
        return;
    default:
        // Other keys go to QWidget, which ignores them so that the parent can use them.
        QWidget::keyPressEvent(event);
        return;
    }
    // The next enabled cell in that direction; blank and disabled cells are stepped over.
    for (int cell = m_focusCell + step; cell >= 0 && cell < cellCount(); cell += step)
        if (isCellEnabled(cell)) {
            setFocusCell(cell);
            break;
        }
}
