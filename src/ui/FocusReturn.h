#pragma once

#include <QPointer>
#include <QWidget>

// Where the keyboard focus goes back to after a step that may disable, hide or rebuild the
// controls under it (an undo, a dialog). Qt hands the focus of a control that goes away to the
// next one in the Tab order, which may be a button that deletes; the focus returns to the
// control that had it instead, or, where that one can no longer take it, to the first list of
// the area on screen.
class FocusReturn
{
public:
    // Remembers the control of window that has the focus, or would have it again were the
    // window active.
    explicit FocusReturn(QWidget* window);

    QWidget* window() const { return m_window; }
    // Gives the focus back within the window (the window is not made active); does nothing
    // when no control had it.
    void restore(QWidget* area) const;

    // A control whose press deletes (a record, an item, the whole diary): the focus is never
    // handed to it, it only gets it from the user.
    static void markDeleting(QWidget* control);
    static bool deletes(const QWidget* control);
    // Shown, enabled, taking the focus at all and not one that deletes.
    static bool canTake(const QWidget* control);
    // The first list or grid of area in the Tab order that can take the focus, or nullptr.
    static QWidget* firstList(QWidget* area);

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
    bool m_remembered;
};
