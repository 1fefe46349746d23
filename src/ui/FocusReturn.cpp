#include "ui/FocusReturn.h"

#include <QAbstractItemView>

namespace {

const char* const DeletingProperty = "polarinoDeletes";

} // namespace

FocusReturn::FocusReturn(QWidget* window)
    : m_window(window), m_control(window ? window->focusWidget() : nullptr),
      m_remembered(!m_control.isNull())
{
}

void FocusReturn::restore(QWidget* area) const
{
    // Nothing had the focus (a window still starting): nothing to give back.
    if (!m_window || !m_remembered)
        return;
    QWidget* target =
        canTake(m_control) && m_control->window() == m_window ? m_control.data() : firstList(area);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void FocusReturn::markDeleting(QWidget* control)
{
    control->setProperty(DeletingProperty, true);
}

bool FocusReturn::deletes(const QWidget* control)
{
    return control && control->property(DeletingProperty).toBool();
}

bool FocusReturn::canTake(const QWidget* control)
{
    return control && control->isVisible() && control->isEnabled() &&
           control->focusPolicy() != Qt::NoFocus && !deletes(control);
}

QWidget* FocusReturn::firstList(QWidget* area)
{
    if (!area)
        return nullptr;
    // The Tab order runs through the whole window; its part inside area is area's order.
    QWidget* start = area->window();
    QWidget* w = start;
    do {
        if (area->isAncestorOf(w) && qobject_cast<QAbstractItemView*>(w) && canTake(w))
            return w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    return nullptr;
}
