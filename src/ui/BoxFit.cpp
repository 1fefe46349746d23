#include "ui/BoxFit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace {

// The smallest size a box's text is drawn in.
constexpr double MinPoints = 6;
// The room QLineEdit keeps left and right of its text inside the frame.
constexpr int InnerMargin = 2;

int textRoom(const QLineEdit* box)
{
    const QMargins margins = box->textMargins();
    const int frame =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    return box->contentsRect().width() - margins.left() - margins.right() - 2 * frame -
           2 * InnerMargin;
}

// Whether the box shows the whole text in the font without scrolling it: QLineEdit takes the
// text's width to a whole pixel and one more for the cursor, so a text a fraction of a pixel
// wider than the room scrolls and loses its first character.
bool showsWhole(const QFont& font, const QString& text, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) + 1 <= room;
}

void fit(QLineEdit* box, const QFont& laidOut)
{
    QFont font = laidOut;
    const QString text = box->text();
    const int room = textRoom(box);
    while (font.pointSizeF() > MinPoints && !showsWhole(font, text, room))
        font.setPointSizeF(std::max(font.pointSizeF() - 0.5, MinPoints));
    if (font != box->font())
        box->setFont(font);
}

} // namespace

namespace BoxFit {

void keepTextWhole(QLineEdit* box)
{
    const QFont laidOut = box->font();
    QObject::connect(box, &QLineEdit::textChanged, box, [box, laidOut] { fit(box, laidOut); });
    fit(box, laidOut);
}

} // namespace BoxFit
