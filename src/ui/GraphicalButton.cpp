#include "GraphicalButton.h"

#include "ButtonPainter.h"
#include "ui/Colours.h"

#include <QPainter>

GraphicalButton::GraphicalButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A click moves the focus to the button, as with the layout's command buttons.
    setFocusPolicy(Qt::StrongFocus);
}

void GraphicalButton::setBackColour(const QColor& colour)
{
    // The button face given as a colour is the button face.
    m_back = colour.isValid() && colour.rgb() == Colours::buttonFace().rgb() ? QColor() : colour;
    update();
}

QColor GraphicalButton::backColour() const
{
    return m_back.isValid() ? m_back : Colours::buttonFace();
}

void GraphicalButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ButtonPainter::Face face;
    face.back = backColour();
    face.sunken = isDown() || isChecked();
    face.icon = icon();
    face.iconSize = iconSize();
    face.text = text();
    face.enabled = isEnabled();
    face.focus = hasFocus();
    ButtonPainter::paint(painter, *this, face);
}
