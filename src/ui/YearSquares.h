#pragma once

#include <QColor>
#include <QDate>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>

// A year of days as squares: 53 weeks in columns, seven days in rows (Sunday at the top), the
// months named above their first week and the weekdays on the left. It paints a plain array
// of squares, each a colour band and flags, so that a year is drawn in the same few steps
// whatever the diary holds. A day is kept by its square's index from the first one (a Sunday).
// The arrows move the keyboard's day (across a week, Left and Right; along it, Up and Down),
// marked while the squares have the focus; a day past the first or the last square, or
// PageUp and PageDown, are asked of the owner, which shows the weeks that hold it.
class YearSquares : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Weeks = 53;
    static constexpr int Count = Weeks * 7;

    enum Flag : quint8
    {
        Outside = 1, // a day of the year before or after, drawn faint
        Rest = 2,    // a rest day: a stroke across the square
        Today = 4,   // outlined
    };
    struct Square
    {
        quint8 band = 0; // 0: nothing recorded (the palette's base), else an index of the colours
        quint8 flags = 0;
        bool operator==(const Square&) const = default;
    };
    using Squares = std::array<Square, Count>;

    explicit YearSquares(QWidget* parent = nullptr);

    // The squares from `first` (a Sunday) on.
    void setSquares(const QDate& first, const Squares& squares);
    // The fill of each band from 1 on (index 0 is not used).
    void setBandColours(const QVector<QColor>& colours);
    // Asked for the tool tip of a square when it is about to show.
    void setTipSource(std::function<QString(int index)> tip);

    const Square& square(int index) const { return m_squares[index]; }
    QDate first() const { return m_first; }
    QDate dateAt(int index) const { return m_first.addDays(index); }
    int indexOf(const QDate& day) const;

    // The keyboard's day; moved by the arrows and a click.
    int current() const { return m_current; }
    void setCurrent(int index);

    QRect squareRect(int index) const;
    int indexAt(const QPoint& pos) const; // -1 off the squares
    // The fill a square is painted with.
    QColor fillOf(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void currentChanged(int index);
    // The arrows went past the squares to this day.
    void dayOutside(const QDate& day);
    // PageUp (-1) or PageDown (+1).
    void yearTurned(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Square side and the pitch between squares, the room of the weekday and month names.
    int side() const;
    int pitch() const { return side() + 3; }
    QPoint origin() const;

    QDate m_first;
    Squares m_squares{};
    QVector<QColor> m_bands;
    std::function<QString(int)> m_tip;
    int m_current = 0;
};
