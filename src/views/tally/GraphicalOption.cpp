#include "views/tally/GraphicalOption.h"

#include "ui/ButtonPainter.h"
#include "ui/Colours.h"

#include <QPainter>

GraphicalOption::GraphicalOption(QWidget* parent) : QRadioButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void GraphicalOption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ButtonPainter::Face face;
    face.back = Colours::buttonFace();
    face.sunken = isChecked() || isDown();
    face.text = text();
    face.enabled = isEnabled();
    face.focus = hasFocus();
    ButtonPainter::paint(painter, *this, face);
}
