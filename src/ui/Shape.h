#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with a thin border (the rating marks).
class Shape : public QWidget
{
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);

    void setFill(const QColor& colour);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::white;
};
