#include "Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {

// The converter keeps its error flag once set, so every text gets a fresh one.
QStringDecoder makeDecoder()
{
    return QStringDecoder("CP932", QStringConverter::Flag::Stateless);
}

QStringEncoder makeEncoder()
{
    return QStringEncoder("CP932", QStringConverter::Flag::Stateless);
}

bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
}

bool isTrailByte(uchar b)
{
    return (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc);
}

// Characters the code page holds as the same byte: ASCII but for three controls that ICU's
// CP932 swaps (0x1A, 0x1C, 0x7F).
bool plainAscii(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x7f || u == 0x1a || u == 0x1c)
            return false;
    }
    return true;
}

// Length in UTF-16 units of the character that starts at i.
qsizetype charLength(const QString& text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

namespace Cp932 {

bool available()
{
    return makeDecoder().isValid() && makeEncoder().isValid();
}

bool decode(const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder = makeDecoder();
    if (!decoder.isValid())
        return false;
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString decodeLossy(const QByteArray& bytes)
{
    QString text;
    if (decode(bytes, text))
        return text;

    // The converter substitutes U+001A for some bad bytes, which would look like a control
    // character in a message: walk the bytes and make every bad sequence U+FFFD instead.
    text.clear();
    text.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = uchar(bytes.at(i));
        if (b < 0x80) {
            text.append(QChar(b));
            ++i;
        } else if (b >= 0xa1 && b <= 0xdf) { // half-width katakana
            text.append(QChar(0xff61 + (b - 0xa1)));
            ++i;
        } else if (isLeadByte(b) && i + 1 < n && isTrailByte(uchar(bytes.at(i + 1)))) {
            QString pair;
            text.append(decode(bytes.mid(i, 2), pair) ? pair
                                                      : QString(QChar::ReplacementCharacter));
            i += 2;
        } else {
            text.append(QChar::ReplacementCharacter);
            ++i;
        }
    }
    return text;
}

QString normalizeLookAlikes(const QString& text)
{
    // The JIS forms a Linux input method or a web page gives, and the forms CP932 holds in
    // their places (the code page has no code for the JIS forms).
    static constexpr struct
    {
        char16_t from, to;
    } map[] = {
        {u'\u301c', u'\uff5e'}, // WAVE DASH -> FULLWIDTH TILDE (0x81 0x60)
        {u'\u2016', u'\u2225'}, // DOUBLE VERTICAL LINE -> PARALLEL TO (0x81 0x61)
        {u'\u2212', u'\uff0d'}, // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS (0x81 0x7C)
        {u'\u00a2', u'\uffe0'}, // CENT SIGN -> FULLWIDTH CENT SIGN (0x81 0x91)
        {u'\u00a3', u'\uffe1'}, // POUND SIGN -> FULLWIDTH POUND SIGN (0x81 0x92)
        {u'\u00ac', u'\uffe2'}, // NOT SIGN -> FULLWIDTH NOT SIGN (0x81 0xCA)
        {u'\u2014', u'\u2015'}, // EM DASH -> HORIZONTAL BAR (0x81 0x5C)
    };
    auto mapped = [&](QChar ch) {
        for (const auto& m : map)
            if (ch.unicode() == m.from)
                return QChar(m.to);
        return ch;
    };
    // Most texts hold none of them and are handed back shared, not copied.
    const qsizetype first =
        std::find_if(text.cbegin(), text.cend(), [&](QChar ch) { return mapped(ch) != ch; }) -
        text.cbegin();
    if (first == text.size())
        return text;
    QString result = text;
    for (qsizetype i = first; i < result.size(); ++i)
        result[i] = mapped(result[i]);
    return result;
}

bool encode(const QString& text, QByteArray& bytes, QString* badChar)
{
    if (plainAscii(text)) {
        bytes = text.toLatin1();
        return true;
    }
    const QString normalized = normalizeLookAlikes(text);
    {
        // Making a converter looks the code page up by its name: each thread keeps one, and a
        // fresh one after a refusal, whose error flag stays set. It is made in its place: ICU's
        // converter tells its errors to the state it was made with, which a move leaves behind.
        thread_local std::optional<QStringEncoder> kept;
        if (!kept)
            kept.emplace("CP932", QStringConverter::Flag::Stateless);
        QStringEncoder& encoder = *kept;
        if (!encoder.isValid()) {
            bytes.clear();
            if (badChar)
                *badChar = normalized.left(normalized.isEmpty() ? 0 : charLength(normalized, 0));
            return false;
        }
        bytes = encoder.encode(normalized);
        if (!encoder.hasError())
            return true;
        kept.reset();
    }
    bytes.clear();
    // Find the first character that the code page cannot hold, to name it.
    for (qsizetype i = 0; i < normalized.size();) {
        const qsizetype len = charLength(normalized, i);
        const QString ch = normalized.mid(i, len);
        QStringEncoder one = makeEncoder();
        const QByteArray encoded = one.encode(ch); // the encoding runs on conversion
        if (one.hasError()) {
            if (badChar)
                *badChar = ch;
            return false;
        }
        i += len;
    }
    if (badChar)
        badChar->clear();
    return false;
}

QString describeChar(const QString& ch)
{
    if (ch.isEmpty())
        return QString();
    char32_t code = ch.at(0).unicode();
    if (ch.size() > 1 && ch.at(0).isHighSurrogate() && ch.at(1).isLowSurrogate())
        code = QChar::surrogateToUcs4(ch.at(0), ch.at(1));
    const QString hex = QStringLiteral("(U+%1)").arg(QString::number(uint(code), 16).toUpper(), 4,
                                                     QLatin1Char('0'));
    // A control or format character has no glyph to show between the brackets.
    const QChar::Category category = QChar::category(code);
    const bool visible = category != QChar::Other_Control && category != QChar::Other_Format &&
                         category != QChar::Other_Surrogate && category != QChar::Separator_Line &&
                         category != QChar::Separator_Paragraph;
    if (!visible)
        return hex;
    return QStringLiteral("「") + QString::fromUcs4(&code, 1) + QStringLiteral("」") + hex;
}

QString refusalFor(const QString& text)
{
    QByteArray bytes;
    QString bad;
    if (encode(text, bytes, &bad))
        return QString();
    return describeChar(bad) + QStringLiteral("は Shift_JIS で保存できない文字のため使えません");
}

} // namespace Cp932
