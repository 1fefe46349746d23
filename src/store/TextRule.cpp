#include "TextRule.h"

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7f;
}

bool isLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool refused(char16_t c, TextRule::Lines lines)
{
    if (lines == TextRule::Lines::Several && (c == u'\r' || c == u'\n'))
        return false;
    return isControl(c) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

namespace TextRule {

qsizetype firstRefused(QStringView text, Lines lines)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (refused(text[i].unicode(), lines))
            return i;
    return -1;
}

QString describe(QChar c)
{
    const QString code =
        QStringLiteral("U+%1").arg(QString::number(c.unicode(), 16).toUpper(), 4, QLatin1Char('0'));
    if (c == QLatin1Char('\t'))
        return code + QStringLiteral("（タブ）");
    if (isLineBreak(c.unicode()))
        return code + QStringLiteral("（改行）");
    return code + QStringLiteral("（制御文字）");
}

QString refusalFor(QStringView text, Lines lines)
{
    const qsizetype at = firstRefused(text, lines);
    if (at < 0)
        return QString();
    if (lines == Lines::One && isLineBreak(text[at].unicode()))
        return QStringLiteral("改行は使えません");
    return describe(text[at]) + QStringLiteral("は使えません");
}

QString visible(const QString& text)
{
    if (firstRefused(text) < 0)
        return text;
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7f)
            c = QChar(char16_t(0x2421));
        else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            c = QChar(char16_t(0x2424));
    }
    return shown;
}

} // namespace TextRule
