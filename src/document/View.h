#pragma once

#include <QObject>
#include <QString>

class QFrame;

// One view of the window: its frame, how it opens and the help tour's text for it. The window
// keeps a table of views in toolbar order and opens every one through the same path; a view
// never knows the window. A view lives as a child of its frame, which owns it.
//
// A plain View is the entry of a view whose frame has no content yet: it switches like the
// others, with nothing to rebuild and no help text.
class View : public QObject
{
    Q_OBJECT
public:
    enum class RebuildOrder
    {
        OnEmptyWindow,    // the other frames are hidden first, then the view is rebuilt
        WhileOthersShown, // rebuilt while the previous view is still on screen
    };

    explicit View(QFrame* frame);

    QFrame* frame() const { return m_frame; }

    // Rebuilds the view from the files as its button opens it.
    virtual void rebuild() {}
    virtual RebuildOrder rebuildOrder() const { return RebuildOrder::OnEmptyWindow; }
    // Empty when opening the view shows no help.
    virtual QString helpText() const { return {}; }

    // Start-up, once the private data and the menu have been read and before the window is on
    // screen. Only the first view is built before the window is shown; the others are built
    // once it has been painted, still within start-up: they get startUp() and windowShown()
    // then, and the menu and the private data are told again (menuChanged,
    // privateDataChanged), so a view that follows those signals fills itself as if it had been
    // there from the start.
    virtual void startUp() {}
    // Start-up, once the window is on screen.
    virtual void windowShown() {}

    // The files changed under the view on screen: what it holds may go before it is rebuilt,
    // as when it is left.
    void letGo() { left(); }

protected:
    // The view was left for another one: what it holds for its frame may go, as every opening
    // rebuilds it. A minimised window hides its frames too, but spontaneously, and keeps what
    // they show.
    virtual void left() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* m_frame;
};
