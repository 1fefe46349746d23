#include "FieldLine.h"

#include "Cp932.h"
#include "TextRule.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

namespace FieldLine {

QStringList split(QStringView line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && isBlank(line[i]))
        ++i;
    if (i == n)
        return fields; // an empty line, or blanks only, holds no field

    const QChar quote = QLatin1Char('"');
    const QChar comma = QLatin1Char(',');
    while (true) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i < n && line[i] == quote) {
            const qsizetype start = i + 1;
            qsizetype end = line.indexOf(quote, start);
            if (end < 0)
                end = n; // an unclosed quote runs to the line end
            fields.append(line.mid(start, end - start).toString());
            i = end;
            while (i < n && line[i] != comma) // whatever follows the closing quote is skipped
                ++i;
        } else {
            qsizetype end = line.indexOf(comma, i);
            if (end < 0)
                end = n;
            fields.append(line.mid(i, end - i).toString());
            i = end;
        }
        if (i >= n)
            break;
        ++i; // the comma: another field follows, if only an empty one
    }
    return fields;
}

QString refusalFor(const QString& text)
{
    // The form has no escape: a quote would end the field early, a line break the record.
    if (text.contains(QLatin1Char('"')))
        return QStringLiteral("二重引用符「\"」(U+0022)は使えません");
    return TextRule::refusalFor(text);
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString storableRefusal(const QString& text)
{
    const QString reason = refusalFor(text);
    return reason.isEmpty() ? Cp932::refusalFor(text) : reason;
}

} // namespace FieldLine
