#include "ui/YearSquares.h"

#include "ui/Colours.h"
#include "ui/FocusMark.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

const QString DayLetters = QStringLiteral("日月火水木金土");

} // namespace

YearSquares::YearSquares(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void YearSquares::setSquares(const QDate& first, const Squares& squares)
{
    m_first = first;
    m_squares = squares;
    update();
}

void YearSquares::setBandColours(const QVector<QColor>& colours)
{
    m_bands = colours;
    update();
}

void YearSquares::setTipSource(std::function<QString(int)> tip)
{
    m_tip = std::move(tip);
}

int YearSquares::indexOf(const QDate& day) const
{
    if (!m_first.isValid() || !day.isValid())
        return -1;
    const qint64 i = m_first.daysTo(day);
    return i >= 0 && i < Count ? int(i) : -1;
}

void YearSquares::setCurrent(int index)
{
    index = std::clamp(index, 0, Count - 1);
    if (index == m_current)
        return;
    update(squareRect(m_current).adjusted(-3, -3, 3, 3));
    m_current = index;
    update(squareRect(m_current).adjusted(-3, -3, 3, 3));
    emit currentChanged(index);
}

int YearSquares::side() const
{
    // As high as the small text beside it, so the squares grow and shrink with the layout's
    // fonts.
    return std::max(8, fontMetrics().height() * 3 / 4);
}

QPoint YearSquares::origin() const
{
    const int names = fontMetrics().horizontalAdvance(DayLetters.at(0)) + 6;
    return QPoint(names, fontMetrics().height() + 2);
}

QSize YearSquares::sizeHint() const
{
    const QPoint o = origin();
    return QSize(o.x() + Weeks * pitch() + 2, o.y() + 7 * pitch() + 2);
}

QRect YearSquares::squareRect(int index) const
{
    const QPoint o = origin();
    return QRect(o.x() + 2 + (index / 7) * pitch(), o.y() + 2 + (index % 7) * pitch(), side(),
                 side());
}

int YearSquares::indexAt(const QPoint& pos) const
{
    const QPoint o = origin() + QPoint(2, 2);
    if (pos.x() < o.x() || pos.y() < o.y())
        return -1;
    const int week = (pos.x() - o.x()) / pitch();
    const int day = (pos.y() - o.y()) / pitch();
    if (week >= Weeks || day >= 7)
        return -1;
    const int index = week * 7 + day;
    return squareRect(index).contains(pos) ? index : -1;
}

QColor YearSquares::fillOf(int index) const
{
    const int band = m_squares[index].band;
    if (band > 0 && band < m_bands.size() && m_bands[band].isValid())
        return m_bands[band];
    // Nothing recorded: uncoloured, as the calendar leaves such a day.
    return palette().color(QPalette::Base);
}

void YearSquares::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor text =
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    // The weekdays and the months.
    p.setPen(text);
    const QPoint o = origin();
    for (int d = 0; d < 7; ++d) {
        const QRect row(0, squareRect(d).top() - 2, o.x() - 4, pitch());
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, DayLetters.at(d));
    }
    if (m_first.isValid()) {
        // The week that holds a month's 1st names the month; the weeks of the next year's
        // January at the end name none.
        const int year = m_first.addDays(6).year();
        for (int week = 0; week < Weeks; ++week) {
            const QDate saturday = m_first.addDays(qint64(week) * 7 + 6);
            if (saturday.day() > 7 || saturday.year() != year)
                continue;
            p.drawText(QPoint(squareRect(week * 7).left(), fontMetrics().ascent()),
                       QStringLiteral("%1月").arg(saturday.month()));
        }
    }

    const QColor frame = pal.color(QPalette::Mid);
    for (int i = 0; i < Count; ++i) {
        const Square& s = m_squares[i];
        const QRect r = squareRect(i);
        const QColor fill = fillOf(i);
        p.setOpacity(s.flags & Outside ? 0.3 : 1.0);
        p.fillRect(r, fill);
        p.setPen(frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (s.flags & Rest) {
            // A stroke that stands out from the square's fill on any desktop.
            QPen stroke(Colours::readableOn(fill), 1.5);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(stroke);
            p.drawLine(QPointF(r.left() + 2.5, r.bottom() - 1.5),
                       QPointF(r.right() - 1.5, r.top() + 2.5));
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    p.setOpacity(1.0);
    for (int i = 0; i < Count; ++i) {
        if (!(m_squares[i].flags & Today))
            continue;
        QPen outline(pal.color(QPalette::Highlight), 2);
        outline.setJoinStyle(Qt::MiterJoin);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(squareRect(i)));
    }
    if (hasFocus())
        FocusMark::paint(&p, squareRect(m_current).adjusted(-3, -3, 3, 3), pal);
}

void YearSquares::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    int step = 0;
    switch (plain ? event->key() : 0) {
    case Qt::Key_Left:
        step = -7;
        break;
    case Qt::Key_Right:
        step = 7;
        break;
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
        emit yearTurned(-1);
        return;
    case Qt::Key_PageDown:
        emit yearTurned(1);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const int target = m_current + step;
    if (target < 0 || target >= Count) {
        if (m_first.isValid())
            emit dayOutside(m_first.addDays(target));
        return;
    }
    setCurrent(target);
}

void YearSquares::mousePressEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        setFocus(Qt::MouseFocusReason);
        setCurrent(index);
    }
    QWidget::mousePressEvent(event);
}

bool YearSquares::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAt(help->pos());
        const QString tip = index >= 0 && m_tip ? m_tip(index) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, squareRect(index));
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

void YearSquares::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
