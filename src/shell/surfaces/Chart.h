#pragma once

#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>

// A chart of one data series: rows counted from 1, each with a label under its point and a
// value handed over as the text of a number. The value axis scales itself unless a view fixes
// it. It stays fast with one row per record of a long diary.
class Chart : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        std::optional<QString> label; // nullopt when never set
        QString value;
    };

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    void setSeriesCount(int count);
    void setCurrentSeries(int series);

    // 0 empties the chart. Growing keeps the existing rows; new rows have value "" and no label.
    void setRowCount(int count);
    int rowCount() const;
    void setCurrentRow(int row); // from 1
    void setRowLabel(const QString& label);
    void setRowValue(const QString& value);

    // Replaces every row at once (the fast path for rebuilds).
    void setRowsAt(QVector<Row> rows);
    const QVector<Row>& rowsData() const;

    void setFixedAxis(double min, double max);
    void setAutoAxis();
    std::optional<std::pair<double, double>> axis() const;

private:
    class Impl;
    Impl* d;
};
