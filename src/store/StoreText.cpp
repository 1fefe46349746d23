#include "StoreText.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "FieldLine.h"
#include "LargeBuffer.h"
#include "LineSpan.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>

namespace StoreText {

QString fileLabel(const QString& path)
{
    return QStringLiteral("「") + QFileInfo(path).fileName() + QStringLiteral("」");
}

QString refused(const QString& path, const QString& reason)
{
    return fileLabel(path) + QStringLiteral("に保存できません。") + reason + QStringLiteral("。");
}

QString writeFailed(const QString& path, const QString& reason)
{
    return fileLabel(path) + QStringLiteral("を保存できませんでした（") + reason +
           QStringLiteral("）。ファイルは以前の内容のままです。");
}

QString createFailed(const QString& path, const QString& reason)
{
    return fileLabel(path) + QStringLiteral("を作成できませんでした（") + reason +
           QStringLiteral("）。");
}

QString changedOutside(const QString& path)
{
    return fileLabel(path) +
           QStringLiteral("は、読み込んだ後にほかのプログラムで変更されています。その変更を"
                          "消さないよう、保存を取りやめました。画面を開き直して今の内容を確かめて"
                          "から、もう一度保存してください。");
}

namespace {

// True when the bytes decode as UTF-8 without an error. Decoded a piece at a time and given up
// at the first error: CP932 text fails at its first Japanese character, and a long file is not
// decoded whole into a copy. A piece never ends inside a character: it ends before a byte
// that does not continue one (or, after three such bytes, where a whole decode fails as well).
bool readsAsUtf8(const QByteArray& bytes)
{
    constexpr qsizetype Piece = 64 * 1024;
    auto continues = [](char c) { return (uchar(c) & 0xC0) == 0x80; };
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QVarLengthArray<QChar, 1> buffer(utf8.requiredSpace(Piece));
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size) {
        qsizetype end = std::min(size, at + Piece);
        for (int back = 0; back < 3 && end < size && end - 1 > at && continues(bytes[end]); ++back)
            --end;
        utf8.appendToBuffer(buffer.data(), QByteArrayView(bytes.constData() + at, end - at));
        if (utf8.hasError())
            return false;
        at = end;
    }
    return true;
}

} // namespace

QString otherEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Utf8WithBom;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Utf16;
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }) &&
        readsAsUtf8(bytes))
        // Text in CP932 with any Japanese in it is practically never valid UTF-8 as well.
        return Utf8;
    return QString();
}

QString encodingNotice(const QString& path, const QByteArray& bytes, bool decodes)
{
    const QString encoding = otherEncoding(bytes);
    if (!encoding.isEmpty())
        return fileLabel(path) +
               QStringLiteral("は %1 で保存されているようです。ポラリノのファイルは "
                              "Shift_JIS (CP932) で読み書きするため、文字が正しく"
                              "表示されません。Shift_JIS (CP932) で保存し直して"
                              "ください。")
                   .arg(encoding);
    if (!decodes)
        return fileLabel(path) +
               QStringLiteral("に Shift_JIS (CP932) として読めないバイトがあります。その文字は"
                              "「\uFFFD」と表示され、その項目は保存し直せません。");
    return QString();
}

QString gone(const QString& path)
{
    return fileLabel(path) +
           QStringLiteral("がなくなっています（読み込んだ後に削除されたか、日記のフォルダが作り"
                          "直されたようです）。保存を取りやめました。バックアップから戻すときは"
                          "今は保存しないでください。もう一度保存すると、新しい") +
           fileLabel(path) + QStringLiteral("を作って保存します。");
}

QString missing(const QString& path)
{
    return fileLabel(path) + QStringLiteral("が見つかりません。");
}

QString readFailed(const QString& path, const QString& reason)
{
    return fileLabel(path) + QStringLiteral("を読み込めませんでした（") + reason +
           QStringLiteral("）。");
}

QString encodeFields(std::initializer_list<Field> fields, QByteArray& line)
{
    QString text;
    for (const Field& field : fields) {
        if (field.quoted) {
            const QString reason = FieldLine::refusalFor(field.text);
            if (!reason.isEmpty())
                return field.label + QStringLiteral("に") + reason;
        }
        if (&field != fields.begin())
            text += QLatin1Char(',');
        text += field.quoted ? FieldLine::quoted(field.text) : field.text;
    }
    if (Cp932::encode(text, line))
        return QString();
    line.clear();
    for (const Field& field : fields) {
        const QString reason = Cp932::refusalFor(field.text);
        if (!reason.isEmpty())
            return field.label + QStringLiteral("に") + reason;
    }
    return QStringLiteral("Shift_JIS で保存できない文字があります");
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    const qsizetype n = bytes.size();
    for (qsizetype start = 0; start < n;) {
        const LineSpan line = LineSpan::at(bytes.constData(), start, n);
        lines.append(bytes.mid(line.start, line.stop - line.start));
        start = line.next;
    }
    return lines;
}

QStringList fieldsOf(const QString& text)
{
    QStringList fields;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        fields += FieldLine::split(line);
    }
    return fields;
}

QByteArray joinLines(const QList<QByteArray>& lines)
{
    qsizetype size = 0;
    for (const QByteArray& line : lines)
        size += line.size() + 2;
    QByteArray content;
    content.reserve(size);
    for (const QByteArray& line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

QByteArray withLine(const QByteArray& bytes, const QByteArray& line)
{
    QByteArray content;
    LargeBuffer::reserve(content, bytes.size() + line.size() + 4);
    content.append(bytes); // into the room made, not a copy that grows
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += content.endsWith('\r') ? "\n" : "\r\n";
    content += line;
    content += "\r\n";
    return content;
}

ReadResult<QStringList> readFields(DiaryStore& store, const QString& path)
{
    ReadResult<QStringList> result;
    const ReadResult<QByteArray> read = store.readFile(path);
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    QString text;
    const bool decodes = Cp932::decode(read.value, text);
    if (!decodes)
        text = Cp932::decodeLossy(read.value);
    result.value = fieldsOf(text);
    result.notice = encodingNotice(path, read.value, decodes);
    return result;
}

ReadResult<bool> readLines(DiaryStore& store, const QString& path, const TakeLine& take,
                           const KeepBadLine& keepBad)
{
    ReadResult<bool> result;
    const ReadResult<QByteArray> read = store.readFile(path);
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    bool decodes = true;
    int number = 0;
    for (const QByteArray& raw : splitLines(read.value)) {
        ++number;
        QString text;
        bool blank = false;
        const bool decoded = Cp932::decode(raw, text);
        decodes = decodes && decoded;
        if (decoded && take(text, blank))
            continue;
        if (!blank || !decoded)
            keepBad(number, decoded ? text : Cp932::decodeLossy(raw));
    }
    result.value = decodes;
    result.notice = encodingNotice(path, read.value, decodes);
    return result;
}

} // namespace StoreText
