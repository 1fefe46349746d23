#include "GraphicalCheck.h"

#include "ButtonPainter.h"
#include "ui/Colours.h"

#include <QPainter>

GraphicalCheck::GraphicalCheck(QWidget* parent) : QCheckBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void GraphicalCheck::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ButtonPainter::Face face;
    face.back = Colours::buttonFace();
    // Pressed while ticked.
    face.sunken = isChecked() || isDown();
    face.icon = m_icon.isNull() ? icon() : m_icon;
    face.iconSize = iconSize();
    face.text = text();
    face.enabled = isEnabled();
    face.focus = hasFocus();
    ButtonPainter::paint(painter, *this, face);
}
