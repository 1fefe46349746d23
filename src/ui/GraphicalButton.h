#pragma once

#include <QColor>
#include <QToolButton>

// A toolbar or view button with a picture above its caption and a background colour the
// views set and read back (the pressed chart mode is held in that colour).
class GraphicalButton : public QToolButton
{
    Q_OBJECT
public:
    explicit GraphicalButton(QWidget* parent = nullptr);

    // An invalid colour means the system button face.
    void setBackColour(const QColor& colour);
    QColor backColour() const; // the button face when never set
    bool isFace() const { return !m_back.isValid(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_back;
};
