#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

// A chart of one data series: rows counted from 1, each with a label under its point and a
// value. The value axis scales itself unless a view fixes it. It stays fast with one row per
// record of a long diary.
class Chart : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        std::optional<QString> label; // nullopt when never set
        double value = 0;
    };
    // How a chart writes its values as text (valueText): given with the rows.
    using ValueText = QString (*)(double);
    // A whole value as a whole number ("20", "0" for -0), any other as the shortest decimal
    // that reads back as it ("2.5", "0.1"). The text of rows handed over without another.
    static QString shortestText(double value);

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    void setSeriesCount(int count);
    void setCurrentSeries(int series);

    // 0 empties the chart. Growing keeps the existing rows; new rows have value 0 and no label.
    void setRowCount(int count);
    int rowCount() const;
    void setCurrentRow(int row); // from 1
    void setRowLabel(const QString& label);
    void setRowValue(double value);

    // Replaces every row at once (the fast path for rebuilds); text is how valueText writes
    // their values.
    void setRowsAt(const QVector<Row>& rows, ValueText text = shortestText);
    // The same for a chart of many rows: row i has the value values[i] and the label
    // labels[labelOf[i]]; labelOf may be shorter than values (the rest have no label).
    void setRowsAt(QStringList labels, QVector<int> labelOf, QVector<double> values,
                   ValueText text = shortestText);
    // The same from rows of any type with a label and a value (the calculations' own).
    template <class Rows> void setRowsOf(const Rows& rows, ValueText text = shortestText)
    {
        QVector<Row> own;
        own.reserve(rows.size());
        for (const auto& row : rows)
            own.append({row.label, row.value});
        setRowsAt(own, text);
    }
    // The rows as handed over.
    QVector<Row> rowsData() const;
    // A value as this chart writes it, by the text its rows were handed over with.
    QString valueText(double value) const;

    void setFixedAxis(double min, double max);
    void setAutoAxis();
    std::optional<std::pair<double, double>> axis() const;

    int seriesCount() const;
    int currentSeries() const;
    int currentRow() const;

    // Changes are drawn lazily: the rows are stored at once, the drawing is rebuilt once at
    // the next turn of the event loop or when the chart is shown. refresh() rebuilds now.
    void refresh();
    // What the drawing shows after the last rebuild (for tests and screenshots): the labels
    // under the bars (empty for a line of many rows) and the value axis range.
    QStringList shownLabels() const;
    std::pair<double, double> shownValueRange() const;
    bool shownAsBars() const;
    // Up to this many rows a chart draws one labelled bar per row; above it one line.
    static constexpr int MaxBars = 60;

protected:
    bool event(QEvent* event) override;

private:
    class Impl;
    Impl* d;
};
