#include "Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Shortest fixed-point text that reads back as the same single-precision value.
std::string shortestFixed(float value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

char charOf(QChar c)
{
    return c.unicode() < 0x80 ? char(c.unicode()) : '\x80';
}

char charOf(char c)
{
    return c;
}

// Length of the number at the start of text (sign, digits, fraction, exponent), 0 when there
// is none. The exponent counts only when digits follow it. Text is a QStringView or a view of
// bytes: anything but ASCII ends the number.
template <class View> qsizetype numberLength(View text)
{
    auto at = [&text](qsizetype i) { return charOf(text[i]); };
    auto digit = [&at](qsizetype i) { return at(i) >= '0' && at(i) <= '9'; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (at(i) == '+' || at(i) == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && at(i) == '.') {
        ++i;
        while (i < n && digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (at(i) == 'e' || at(i) == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (at(j) == '+' || at(j) == '-'))
            ++j;
        if (j < n && digit(j)) {
            while (j < n && digit(j))
                ++j;
            i = j;
        }
    }
    return i;
}

template <class T> bool convertAscii(const char* begin, const char* end, T& value)
{
    // from_chars takes no leading plus sign.
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

template <class T> bool convert(QStringView number, T& value)
{
    const QByteArray ascii = number.toLatin1();
    return convertAscii(ascii.constData(), ascii.constData() + ascii.size(), value);
}

} // namespace

namespace Numbers {

QString formatCount(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0"); // also for -0
    return QString::fromStdString(shortestFixed(value));
}

bool parseCount(const QString& text, float& value)
{
    QStringView view(text);
    while (!view.isEmpty() && isBlank(view.front()))
        view = view.mid(1);
    while (!view.isEmpty() && isBlank(view.back()))
        view.chop(1);
    if (view.isEmpty() || numberLength(view) != view.size())
        return false;
    float parsed = 0.0f;
    if (!convert(view, parsed))
        return false;
    value = parsed;
    return true;
}

bool parseCount(QByteArrayView text, float& value)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    if (text.isEmpty())
        return false;
    // Whole numbers of up to seven digits, as most counts are, are exact in single precision.
    if (text.size() <= 7) {
        int whole = 0;
        qsizetype i = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            whole = whole * 10 + (text[i++] - '0');
        if (i == text.size()) {
            value = float(whole);
            return true;
        }
    }
    if (numberLength(text) != text.size())
        return false;
    float parsed = 0.0f;
    if (!convertAscii(text.data(), text.data() + text.size(), parsed))
        return false;
    value = parsed;
    return true;
}

double leadingNumber(const QString& text)
{
    QStringView view(text);
    while (!view.isEmpty() && isBlank(view.front()))
        view = view.mid(1);
    const qsizetype length = numberLength(view);
    double value = 0.0;
    if (length == 0 || !convert(view.left(length), value))
        return 0.0;
    return value;
}

qint64 addRounded(qint64 total, float count)
{
    return roundHalfEven(double(total) + double(count));
}

qint64 roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    // The default rounding mode rounds to nearest, a half to the even neighbour.
    return qint64(std::nearbyint(value));
}

QString formatOneDecimal(float value)
{
    if (!std::isfinite(value))
        return QString::fromStdString(shortestFixed(value));
    // Round the shortest decimal text, not the binary value: 2.45f is stored a little below
    // 2.45 but is shown and typed as 2.45, so it gives 2.5.
    const bool negative = std::signbit(value);
    std::string digits = shortestFixed(std::fabs(value));
    const std::size_t dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    std::string kept = whole + (fraction.empty() ? '0' : fraction[0]);
    if (fraction.size() > 1 && fraction[1] >= '5') { // a half and more: away from zero
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    std::string result = kept.substr(0, kept.size() - 1) + '.' + kept.back();
    if (negative && result.find_first_not_of("0.") != std::string::npos)
        result.insert(result.begin(), '-');
    return QString::fromStdString(result);
}

} // namespace Numbers
