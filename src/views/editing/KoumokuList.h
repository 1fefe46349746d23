#pragma once

#include <QListWidget>

// The menu list of the editing view: a list box that tells when a mouse button went down on
// it and came up again, after it has moved its selection as list boxes do.
class KoumokuList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
