/*
 * Puts a scrim over a whole window and makes everything else in that window inert while a dialog
 * is up. Every open layer, across all windows, sits in one shared list, oldest first; that list
 * decides which layer is topmost in each window and so which one keeps the focus. open() records
 * where the focus was, covers the parent, holds its direct children inert and starts guarding the
 * focus. release() runs from hideEvent and the destructor, undoes each of these once and hands the
 * focus back, through FocusReturn when the old control cannot take it yet.
 */
#include "gui/widgets/modaloverlay.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/buttonkeys.h"
#include "gui/widgets/floatinglayer.h"
#include "gui/widgets/inertness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {
// Gives the focus back to a control that could not take it when its dialog closed (hidden while
// its panel reloads, say) once it can, unless the focus has moved on meanwhile.
class FocusReturn final : public QObject
{
public:
    // Parented to the control, so it is deleted along with it.
    explicit FocusReturn(QWidget *control) : QObject(control), m_control(control)
    {
        // The filter sees the control's Show and EnabledChange events, the moments it may become
        // able to take the focus.
        control->installEventFilter(this);
        // Where the focus went as the dialog closed, once it has settled.
        QTimer::singleShot(0, this, [this] {
            // The zero timer fires after the closing has finished. From then on, any focus change
            // deletes the helper, so a later move by the user is never undone.
            m_settled = true;
            m_parked = QApplication::focusWidget();
            connect(qApp, &QApplication::focusChanged, this, &QObject::deleteLater);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::EnabledChange) &&
            m_control->isVisible() && m_control->isEnabled()) {
            // Before the focus has settled it is taken back unconditionally; afterwards only if it
            // still sits where it was parked.
            if (!m_settled || QApplication::focusWidget() == m_parked)
                m_control->setFocus(Qt::PopupFocusReason);
            deleteLater();
        }
        // Returning false lets the control handle its own Show or EnabledChange as usual.
        return false;
    }

private:
    QWidget *m_control;
    bool m_settled = false;
    QPointer<QWidget> m_parked;
};

// Open layers, oldest first, across windows.
QList<ModalOverlay *> &openLayers()
{
    // A function-local static: one list shared by every layer in the application.
    static QList<ModalOverlay *> layers;
    return layers;
}
} // namespace

// An invalid colour, such as the default QColor{}, picks the theme's light scrim.
ModalOverlay::ModalOverlay(QWidget *window, QColor scrim)
    : QWidget(window), m_scrim(scrim.isValid() ? scrim : AppTheme::current().scrimLight)
{
    // close() then hides the layer, which releases it through hideEvent, and deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    // Connected for the layer's whole life; keepFocusInside ignores every change until open() sets
    // m_open.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *old, QWidget *now) { keepFocusInside(old, now); });
    hide();
}

ModalOverlay::~ModalOverlay()
{
    release();
}

void ModalOverlay::open(QWidget *firstFocus)
{
    // The current focus counts only if it is in this window and not already on the layer;
    // otherwise the window's own remembered focus widget is used.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == window() && !isAncestorOf(focus))
        m_previousFocus = focus;
    else
        m_previousFocus = window()->focusWidget();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    FloatingLayer::raiseAbove(parentWidget());
    // Appended last, so isTopmost sees this layer as the newest one in its window.
    openLayers().append(this);
    m_open = true;
    // A firstFocus outside the layer is ignored, and the focus goes to the layer itself.
    if (firstFocus && isAncestorOf(firstFocus))
        firstFocus->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
    // Everything beneath goes inert: blocking mouse and keys here is not enough, since a screen
    // reader presses a button through its accessible interface, which only a disabled widget
    // refuses.
    for (QWidget *sibling : parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // An open layer beneath is not a closed layer, so it is held too; this is how the lower
        // dialog of a nested pair goes inert.
        if (sibling == this || sibling->isWindow() || isClosedLayer(sibling) ||
            FloatingLayer::contains(sibling))
            continue;
        Inertness::hold(sibling);
        // Kept as QPointers, so a sibling deleted while the layer is open is skipped on release.
        m_heldBeneath.append(sibling);
    }
}

QList<QWidget *> ModalOverlay::focusableControls() const
{
    QList<QWidget *> controls;
    // Walks the focus chain from just past the layer until it comes back round to the layer, or
    // the chain ends.
    for (QWidget *widget = nextInFocusChain(); widget && widget != this;
         widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() && !widget->focusProxy() &&
            (widget->focusPolicy() & Qt::TabFocus))
            controls.append(widget);
    }
    return controls;
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    // Not open: plain Qt behaviour.
    if (!m_open)
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget *> controls = focusableControls();
    // Claiming the move with no controls keeps Qt from passing the focus to the page beneath.
    if (controls.isEmpty())
        return true;
    const qsizetype count = controls.size();
    const qsizetype at = controls.indexOf(QApplication::focusWidget()); // -1: the layer itself
    // With 3 controls and the focus on the layer itself (at = -1): Tab gives 0 and Shift+Tab gives
    // 2. At 2, Tab wraps to 0; at 0, Shift+Tab wraps to 2.
    const qsizetype target = next ? (at + 1) % count : (at <= 0 ? count - 1 : at - 1);
    controls[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        emit backRequested();
    else
        ButtonKeys::pressFocusedButton(*this, *event);
    // Whatever the controls did not take stops here, short of the page beneath.
    event->accept();
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so the press stops at the layer and never reaches the page it covers.
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_scrim);
}

void ModalOverlay::hideEvent(QHideEvent *event)
{
    // A second release() from the destructor then does nothing, because m_open is already false.
    release();
    QWidget::hideEvent(event);
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::isClosedLayer(const QWidget *widget)
{
    const auto *layer = qobject_cast<const ModalOverlay *>(widget);
    return layer && !layer->m_open;
}

bool ModalOverlay::isTopmost() const
{
    const QList<ModalOverlay *> &layers = openLayers();
    // Walks from the newest layer back; the first layer found in this window decides. Layers in
    // other windows are skipped, and a layer not in the list is never topmost.
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        if ((*it)->window() == window())
            return *it == this;
    }
    return false;
}

bool ModalOverlay::belongsToLayerAbove(const QWidget *widget) const
{
    const QList<ModalOverlay *> &layers = openLayers();
    // Called only while open, so this layer is in the list and the search starts just past it.
    for (qsizetype i = layers.indexOf(this) + 1; i < layers.size(); ++i) {
        if (layers[i]->isAncestorOf(widget))
            return true;
    }
    return false;
}

void ModalOverlay::keepFocusInside(QWidget *old, QWidget *now)
{
    // Nothing to undo when the focus landed on this layer, in another window, or in a newer layer
    // over this one. A layer that is not topmost leaves the focus to the one that is.
    if (!m_open || !now || now == this || now->window() != window() || isAncestorOf(now) ||
        belongsToLayerAbove(now) || !isTopmost())
        return;
    // The page beneath took the focus (a redraw, a disabled button handing it on): give it
    // back to where it was on this layer.
    if (old && (old == this || isAncestorOf(old)) && old->isVisible() && old->isEnabled())
        old->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void ModalOverlay::release()
{
    // Guarded, so the list, the inertness and the focus are each undone only once.
    if (!m_open)
        return;
    m_open = false;
    openLayers().removeOne(this);
    for (const QPointer<QWidget> &widget : std::as_const(m_heldBeneath)) {
        if (widget)
            Inertness::release(widget);
    }
    m_heldBeneath.clear();
    QWidget *focus = QApplication::focusWidget();
    // If the focus has already moved beneath or elsewhere, it stays there. It is handed back only
    // when it is on the layer, inside it, or nowhere.
    const bool focusInside = !focus || focus == this || isAncestorOf(focus);
    if (!focusInside || !m_previousFocus)
        return;
    // A control that is hidden or disabled right now gets the focus later, through FocusReturn.
    if (m_previousFocus->isVisible() && m_previousFocus->isEnabled())
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    else
        new FocusReturn(m_previousFocus);
}
