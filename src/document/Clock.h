#pragma once

#include <QDate>
#include <QTime>

// Where "today" and "now" come from. Every date calculation asks this at the moment of the
// action; tests and scenarios set it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
    QTime now() const override { return QTime::currentTime(); }
};

class ScriptedClock : public Clock
{
public:
    QDate today() const override { return m_date; }
    QTime now() const override { return m_time; }
    void setToday(QDate date) { m_date = date; }
    void setNow(QTime time) { m_time = time; }

private:
    QDate m_date = QDate::currentDate();
    QTime m_time = QTime(12, 0, 0);
};
