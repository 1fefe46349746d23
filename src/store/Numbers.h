#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Number conventions shared by every file and view.
namespace Numbers {

// The largest count a record holds: far beyond any real count, and small enough that the
// whole-number total of every record a readable file can hold (SafeWrite::MaxFileSize) stays
// inside 64 bits. A line with a larger count is not a record; a writer refuses one.
inline constexpr double MaxCount = 1e11;

// Shortest decimal text that reads back as the same single-precision value: 20, 1.5, 0.1.
QString formatCount(float value);

// Reads a number field as the file format allows (leading and trailing blanks, "20", "1.5",
// ".5", "-3"). Returns false for anything else, including infinities and NaN.
bool parseCount(const QString& text, float& value);
// The same for the bytes of a field as the file holds them (only ASCII can be a number).
bool parseCount(QByteArrayView text, float& value);

// Value of a text that begins with a number ("12abc" gives 12, "abc" and "" give 0), as the
// count box's arrows read it.
double leadingNumber(const QString& text);

// Whole-number totals: add the single-precision count and round to nearest, halves to even.
// 2.5 + 2.5 added one after the other gives 2, then 4.
qint64 addRounded(qint64 total, float count);

// Rounds a single value the same way (for maxima taken from a count). A value beyond the
// 64-bit range gives the nearest end of the range, NaN gives 0: never an undefined conversion.
qint64 roundHalfEven(double value);

// "0.0": one decimal, halves rounded away from zero, from the value's shortest decimal form.
QString formatOneDecimal(float value);

} // namespace Numbers
