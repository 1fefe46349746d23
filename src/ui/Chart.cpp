#include "Chart.h"
#include "ui/LayoutFont.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLineSeries>
#include <QLocale>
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
    int rowCount() const { return int(values.size()); }
    std::optional<QString> label(qsizetype row) const
    {
        const int k = row < labelOf.size() ? labelOf[row] : -1;
        return k >= 0 ? std::optional<QString>(labels.value(k)) : std::nullopt;
    }
    bool hasRow(int row) const
    {
        if (row >= 1 && row <= values.size())
            return true;
        qWarning("Chart: no row %d of %d", row, int(values.size()));
        return false;
    }

    Chart* q;
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    // Row i has the value values[i] and the label labels[labelOf[i]]; none where labelOf is
    // -1 or shorter than values.
    QVector<double> values;
    QStringList labels;
    QVector<int> labelOf;
    ValueText text = shortestText;
    int currentRow = 1;
    int seriesCount = 1;
    int currentSeries = 1;
    std::optional<std::pair<double, double>> fixed;
    bool dirty = true;
    bool posted = false;
    // The last drawing.
    QStringList shown;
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
    shown.clear();

    const int n = rowCount();
    // Read only: the values may be shared with the view that handed them over.
    const QVector<double>& data = values;
    double lowest = 0;
    double highest = 0;
    bool whole = true;
    for (int i = 0; i < n; ++i) {
        const double v = data[i];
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
        set->append(data);
        set->setColor(barColour);
        set->setBorderColor(barEdge);
        auto* series = new QBarSeries;
        series->setBarWidth(0.7);
        series->append(set);
        chart->addSeries(series);
        // The category axis drops repeated texts: tell repeats apart by invisible spaces.
        QStringList categories;
        QSet<QString> used;
        for (int i = 0; i < n; ++i) {
            const QString name = label(i).value_or(QString::number(i + 1));
            shown.append(name);
            QString category = name.isEmpty() ? QString(QChar(0x200B)) : name;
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
            points.append(QPointF(i + 1, data[i]));
    } else {
        points.reserve(2 * LineBuckets);
        for (int b = 0; b < LineBuckets; ++b) {
            const int from = int(qint64(n) * b / LineBuckets);
            const int to = int(qint64(n) * (b + 1) / LineBuckets);
            int low = from;
            int high = from;
            for (int i = from; i < to; ++i) {
                if (data[i] < data[low])
                    low = i;
                if (data[i] > data[high])
                    high = i;
            }
            const int first = std::min(low, high);
            const int second = std::max(low, high);
            points.append(QPointF(first + 1, data[first]));
            if (second != first)
                points.append(QPointF(second + 1, data[second]));
        }
    }
    // The line spans every row: keep the first and the last.
    if (points.first().x() != 1)
        points.prepend(QPointF(1, data.first()));
    if (points.last().x() != n)
        points.append(QPointF(n, data.last()));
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
    if (count == d->values.size())
        return;
    if (count == 0) {
        // Emptied with the room its rows took: a chart of every record of a long diary
        // holds megabytes.
        d->values = {};
        d->labelOf = {};
        d->labels = {};
    } else {
        d->values.resize(count);
        if (d->labelOf.size() > count)
            d->labelOf.resize(count);
    }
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
    if (!d->hasRow(d->currentRow))
        return;
    if (d->labelOf.size() < d->currentRow)
        d->labelOf.resize(d->currentRow, -1);
    d->labels.append(label);
    d->labelOf[d->currentRow - 1] = int(d->labels.size() - 1);
    d->markDirty();
}

void Chart::setRowValue(double value)
{
    if (!d->hasRow(d->currentRow))
        return;
    d->values[d->currentRow - 1] = value;
    d->markDirty();
}

void Chart::setRowsAt(const QVector<Row>& rows, ValueText text)
{
    d->values.resize(rows.size());
    d->labels.clear();
    d->labelOf.resize(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        d->values[i] = rows[i].value;
        d->labelOf[i] = rows[i].label ? int(d->labels.size()) : -1;
        if (rows[i].label)
            d->labels.append(*rows[i].label);
    }
    d->text = text;
    d->markDirty();
}

void Chart::setRowsAt(QStringList labels, QVector<int> labelOf, QVector<double> values,
                      ValueText text)
{
    d->labels = std::move(labels);
    d->labelOf = std::move(labelOf);
    d->values = std::move(values);
    if (d->labelOf.size() > d->values.size())
        d->labelOf.resize(d->values.size());
    d->text = text;
    d->markDirty();
}

QVector<Chart::Row> Chart::rowsData() const
{
    QVector<Row> rows(d->values.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = {d->label(i), d->values.at(i)};
    return rows;
}

QString Chart::valueText(double value) const
{
    return d->text(value);
}

QString Chart::shortestText(double value)
{
    // Whole values in the 64-bit range are written digit for digit, as their totals are.
    constexpr double Limit = 9223372036854775808.0; // 2^63
    if (std::floor(value) == value && value > -Limit && value < Limit)
        return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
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
    return d->shown;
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
