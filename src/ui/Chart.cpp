#include "Chart.h"
#include "ui/LayoutFont.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLineSeries>
#include <QSet>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

const QColor barColour(70, 120, 180);
const QColor barEdge(40, 80, 130);

QFont chartFont()
{
    return LayoutFont::proportional(9);
}

// A step of 1, 2 or 5 times a power of ten giving about five intervals over range.
double niceStep(double range, bool whole)
{
    if (!(range > 0))
        return 1;
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
    if (whole)
        step = std::max(step, 1.0);
    return step;
}

bool isWhole(double v)
{
    return std::floor(v) == v;
}

// Above this many rows the line is thinned to the lowest and highest value of each of this
// many stretches: fewer points than the plot has pixels across, and every peak kept.
constexpr int LineBuckets = 360;

} // namespace

class Chart::Impl
{
public:
    explicit Impl(Chart* owner) : q(owner) {}

    void markDirty();
    void rebuild();
    void create();
    // Rows handed over as numbers get their texts when someone reads them.
    void materialize();
    int rowCount() const { return numeric ? int(numbers.size()) : int(rows.size()); }

    Chart* q;
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    QVector<Row> rows;
    bool numeric = false;
    QStringList numberLabels;
    QVector<int> numberLabelOf;
    QVector<double> numbers;
    QString (*numberText)(double) = nullptr;
    int currentRow = 1;
    int seriesCount = 1;
    int currentSeries = 1;
    std::optional<std::pair<double, double>> fixed;
    bool dirty = true;
    bool posted = false;
    // The last drawing.
    QStringList labels;
    std::pair<double, double> range{0, 1};
    bool bars = true;
};

void Chart::Impl::markDirty()
{
    dirty = true;
    if (posted)
        return;
    posted = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            posted = false;
            // A hidden chart is drawn when it is shown.
            if (dirty && q->isVisible())
                rebuild();
        },
        Qt::QueuedConnection);
}

void Chart::Impl::materialize()
{
    if (!numeric)
        return;
    numeric = false;
    rows.resize(numbers.size());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (i < numberLabelOf.size())
            rows[i].label = numberLabels.value(numberLabelOf[i]);
        else
            rows[i].label = std::nullopt;
        rows[i].value = numberText(numbers[i]);
    }
    numberLabels.clear();
    numberLabelOf.clear();
    numbers.clear();
}

// The drawing is made when it is first needed: a chart that is never shown costs little.
void Chart::Impl::create()
{
    chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 4, 6, 2));
    chart->setBackgroundPen(QPen(QColor(160, 160, 160)));
    chart->setFont(chartFont());
    view = new QChartView(chart, q);
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing);
    q->layout()->addWidget(view);
}

void Chart::Impl::rebuild()
{
    dirty = false;
    if (!chart)
        create();
    chart->removeAllSeries();
    const QList<QAbstractAxis*> axes = chart->axes();
    for (QAbstractAxis* axis : axes) {
        chart->removeAxis(axis);
        delete axis;
    }
    labels.clear();

    const int n = rowCount();
    // Rows handed over as numbers are read where they are; texts are read as numbers (empty
    // or not a number: 0).
    QList<qreal> read;
    if (!numeric) {
        read.resize(n);
        for (int i = 0; i < n; ++i)
            read[i] = rows[i].value.toDouble();
    }
    const QList<qreal> values = numeric ? numbers : read;
    double lowest = 0;
    double highest = 0;
    bool whole = true;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        whole = whole && isWhole(v);
    }

    double lo = 0;
    double hi = 1;
    double step = 1;
    if (fixed) {
        lo = std::min(fixed->first, fixed->second);
        hi = std::max(fixed->first, fixed->second);
        if (hi == lo)
            hi = lo + 1;
        step = niceStep(hi - lo, isWhole(lo) && isWhole(hi));
    } else {
        if (highest == lowest)
            highest = lowest + 1;
        step = niceStep(highest - lowest, whole);
        lo = std::floor(lowest / step) * step;
        hi = std::ceil(highest / step) * step;
    }
    range = {lo, hi};
    bars = n <= MaxBars;
    if (n == 0)
        return;

    const QFont font = chartFont();
    auto* valueAxis = new QValueAxis;
    valueAxis->setRange(lo, hi);
    valueAxis->setTickType(QValueAxis::TicksDynamic);
    valueAxis->setTickAnchor(lo);
    valueAxis->setTickInterval(step);
    valueAxis->setMinorTickCount(0);
    valueAxis->setLabelFormat(QStringLiteral("%.10g"));
    valueAxis->setLabelsFont(font);

    if (bars) {
        auto* set = new QBarSet(QString());
        set->append(values);
        set->setColor(barColour);
        set->setBorderColor(barEdge);
        auto* series = new QBarSeries;
        series->setBarWidth(0.7);
        series->append(set);
        chart->addSeries(series);
        // The category axis drops repeated texts: tell repeats apart by invisible spaces.
        QStringList categories;
        QSet<QString> used;
        materialize();
        for (int i = 0; i < n; ++i) {
            const QString label = rows[i].label ? *rows[i].label : QString::number(i + 1);
            labels.append(label);
            QString category = label.isEmpty() ? QString(QChar(0x200B)) : label;
            while (used.contains(category))
                category += QChar(0x200B);
            used.insert(category);
            categories.append(category);
        }
        auto* categoryAxis = new QBarCategoryAxis;
        categoryAxis->append(categories);
        categoryAxis->setLabelsFont(font);
        categoryAxis->setGridLineVisible(false);
        // Short labels under narrow bars: show them whole rather than as "…".
        categoryAxis->setTruncateLabels(false);
        chart->addAxis(categoryAxis, Qt::AlignBottom);
        chart->addAxis(valueAxis, Qt::AlignLeft);
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
        return;
    }

    QList<QPointF> points;
    if (n <= 2 * LineBuckets) {
        points.reserve(n);
        for (int i = 0; i < n; ++i)
            points.append(QPointF(i + 1, values[i]));
    } else {
        points.reserve(2 * LineBuckets);
        for (int b = 0; b < LineBuckets; ++b) {
            const int from = int(qint64(n) * b / LineBuckets);
            const int to = int(qint64(n) * (b + 1) / LineBuckets);
            int low = from;
            int high = from;
            for (int i = from; i < to; ++i) {
                if (values[i] < values[low])
                    low = i;
                if (values[i] > values[high])
                    high = i;
            }
            const int first = std::min(low, high);
            const int second = std::max(low, high);
            points.append(QPointF(first + 1, values[first]));
            if (second != first)
                points.append(QPointF(second + 1, values[second]));
        }
    }
    // The line spans every row: keep the first and the last.
    if (points.first().x() != 1)
        points.prepend(QPointF(1, values.first()));
    if (points.last().x() != n)
        points.append(QPointF(n, values.last()));
    auto* series = new QLineSeries;
    series->replace(points);
    // A 1 px pen is drawn on the painter's fast path for thin lines.
    series->setPen(QPen(barColour, 1));
    chart->addSeries(series);
    auto* rowAxis = new QValueAxis;
    rowAxis->setRange(1, n);
    rowAxis->setTickType(QValueAxis::TicksDynamic);
    rowAxis->setTickAnchor(0);
    rowAxis->setTickInterval(niceStep(n - 1, true));
    rowAxis->setMinorTickCount(0);
    rowAxis->setLabelFormat(QStringLiteral("%d"));
    rowAxis->setLabelsFont(font);
    rowAxis->setGridLineVisible(false);
    chart->addAxis(rowAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(rowAxis);
    series->attachAxis(valueAxis);
}

Chart::Chart(QWidget* parent) : QWidget(parent), d(new Impl(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->markDirty();
}

Chart::~Chart()
{
    delete d;
}

void Chart::setSeriesCount(int count)
{
    d->seriesCount = count;
}

void Chart::setCurrentSeries(int series)
{
    d->currentSeries = series;
}

int Chart::seriesCount() const
{
    return d->seriesCount;
}

int Chart::currentSeries() const
{
    return d->currentSeries;
}

void Chart::setRowCount(int count)
{
    count = std::max(count, 0);
    if (d->numeric && count == 0) {
        d->numeric = false;
        d->numberLabels.clear();
        d->numberLabelOf.clear();
        d->numbers.clear();
    }
    d->materialize();
    if (count == d->rows.size())
        return;
    d->rows.resize(count);
    d->markDirty();
}

int Chart::rowCount() const
{
    return d->rowCount();
}

void Chart::setCurrentRow(int row)
{
    d->currentRow = row;
}

int Chart::currentRow() const
{
    return d->currentRow;
}

void Chart::setRowLabel(const QString& label)
{
    d->materialize();
    if (d->currentRow < 1 || d->currentRow > d->rows.size()) {
        qWarning("Chart: no row %d of %d", d->currentRow, int(d->rows.size()));
        return;
    }
    d->rows[d->currentRow - 1].label = label;
    d->markDirty();
}

void Chart::setRowValue(const QString& value)
{
    d->materialize();
    if (d->currentRow < 1 || d->currentRow > d->rows.size()) {
        qWarning("Chart: no row %d of %d", d->currentRow, int(d->rows.size()));
        return;
    }
    d->rows[d->currentRow - 1].value = value;
    d->markDirty();
}

void Chart::setRowsAt(QVector<Row> rows)
{
    d->numeric = false;
    d->numberLabels.clear();
    d->numberLabelOf.clear();
    d->numbers.clear();
    d->rows = std::move(rows);
    d->markDirty();
}

void Chart::setRowsAt(QStringList labels, QVector<int> labelOf, QVector<double> values,
                      QString (*valueText)(double))
{
    d->rows.clear();
    d->numeric = true;
    d->numberLabels = std::move(labels);
    d->numberLabelOf = std::move(labelOf);
    d->numbers = std::move(values);
    d->numberText = valueText;
    d->markDirty();
}

const QVector<Chart::Row>& Chart::rowsData() const
{
    d->materialize();
    return d->rows;
}

void Chart::setFixedAxis(double min, double max)
{
    d->fixed = std::make_pair(min, max);
    d->markDirty();
}

void Chart::setAutoAxis()
{
    if (!d->fixed)
        return;
    d->fixed.reset();
    d->markDirty();
}

std::optional<std::pair<double, double>> Chart::axis() const
{
    return d->fixed;
}

void Chart::refresh()
{
    if (d->dirty)
        d->rebuild();
}

QStringList Chart::shownLabels() const
{
    return d->labels;
}

std::pair<double, double> Chart::shownValueRange() const
{
    return d->range;
}

bool Chart::shownAsBars() const
{
    return d->bars;
}

bool Chart::event(QEvent* event)
{
    if (event->type() == QEvent::Show && d->dirty)
        d->rebuild();
    return QWidget::event(event);
}
