#pragma once

#include <QListWidget>

// The menu list of the editing view: a list box that tells when a mouse button went down on
// it and came up again, after it has moved its selection as list boxes do, and when Alt+Up or
// Alt+Down asks to move the chosen entry one place up or down.
class KoumokuList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void mouseDown();
    void mouseUp();
    // -1 for up, +1 for down.
    void moveAsked(int step);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
