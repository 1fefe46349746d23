#include "StoreText.h"

#include "Cp932.h"
#include "FieldLine.h"
#include "SafeWrite.h"

#include <QFileInfo>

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
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? n : end + 1;
        if (end < 0)
            end = n;
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        lines.append(bytes.mid(start, stop - start));
        start = next;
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

ReadResult<QStringList> readFields(const QString& path)
{
    ReadResult<QStringList> result;
    const ReadResult<QByteArray> read = SafeWrite::readFile(path);
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    result.value = fieldsOf(Cp932::decodeLossy(read.value));
    return result;
}

} // namespace StoreText
