#pragma once

#include <QLabel>

// A line of text along a window's bottom edge, above a thin rule, that a click answers: the
// text is shown whole where it fits and cut with an ellipsis where not (text() stays whole, and
// so does the tool tip then). It takes no keyboard focus: what the click opens has a key of
// its own.
class StatusLine : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The height the line takes at the application's font, before it is laid out.
    static int heightFor(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The room left and right of the text.
    static constexpr int Margin = 6;
};
