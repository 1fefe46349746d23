#include "ui/CalendarFit.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

// The smallest size the days are drawn in.
constexpr double MinPoints = 6;

// Fits the day view's font to its cells when the view's viewport changes size.
class DayFont : public QObject
{
public:
    explicit DayFont(QTableView* days)
        : QObject(days), m_days(days), m_viewport(days->viewport()), m_laidOut(days->font())
    {
        m_viewport->installEventFilter(this);
        fit();
    }

private:
    // The viewport is known from the start: while the view is taken down its events still
    // come, and the view is no scroll area any more by then.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_viewport)
            fit();
        return false;
    }

    // The narrowest cell's room for a text: the seven columns share the width, each less its
    // grid line and the margins Qt's item delegate keeps either side of a text.
    int room() const
    {
        const int columns = std::max(m_days->model()->columnCount(), 1);
        const int grid = m_days->showGrid() ? 1 : 0;
        const int margin =
            m_days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_days) + 1;
        return m_days->viewport()->width() / columns - grid - 2 * margin;
    }

    qreal widest(const QFont& font) const
    {
        const QFontMetricsF metrics(font);
        const QAbstractItemModel* model = m_days->model();
        qreal width = 0;
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                width = std::max(width, metrics.horizontalAdvance(
                                            model->index(r, c).data(Qt::DisplayRole).toString()));
        return width;
    }

    void fit()
    {
        if (!m_days->model() || m_days->viewport()->width() <= 0)
            return;
        QFont font = m_laidOut;
        const int space = room();
        while (font.pointSizeF() > MinPoints && widest(font) > space)
            font.setPointSizeF(std::max(font.pointSizeF() - 0.5, MinPoints));
        if (font != m_days->font())
            m_days->setFont(font);
    }

    QTableView* m_days;
    QObject* m_viewport;
    QFont m_laidOut;
};

} // namespace

namespace CalendarFit {

void keepDaysWhole(QCalendarWidget* calendar)
{
    if (auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        new DayFont(days);
}

} // namespace CalendarFit
