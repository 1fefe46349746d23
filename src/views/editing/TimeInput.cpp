#include "views/editing/TimeInput.h"

#include <QDate>
#include <QRegularExpression>

namespace {

bool parseClock(const QString& text, QTime& time)
{
    static const QRegularExpression clock(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = clock.match(text);
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    if (h > 23 || min > 59 || s > 59)
        return false;
    time = QTime(h, min, s);
    return true;
}

bool isDate(const QString& text)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    const QRegularExpressionMatch m = date.match(text);
    return m.hasMatch() &&
           QDate::isValid(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

} // namespace

namespace TimeInput {

bool parse(const QString& text, QTime& time)
{
    // NFKC makes full-width digits, colons, slashes and the ideographic space plain.
    const QString plain = text.normalized(QString::NormalizationForm_KC).simplified();
    if (parseClock(plain, time))
        return true;
    if (isDate(plain)) {
        time = QTime(0, 0, 0);
        return true;
    }
    const qsizetype blank = plain.indexOf(QLatin1Char(' '));
    return blank > 0 && isDate(plain.left(blank)) && parseClock(plain.mid(blank + 1), time);
}

} // namespace TimeInput
