#include "SourceText.h"

#include "Cp932.h"
#include "StoreText.h"

#include <QStringDecoder>

namespace SourceText {

Converted toDiaryEncoding(const QByteArray& bytes, const QString& name)
{
    const QString file = QStringLiteral("「%1」は ").arg(name);
    Converted converted;
    const QString encoding = StoreText::otherEncoding(bytes);
    if (encoding.isEmpty()) {
        converted.bytes = bytes;
        return converted;
    }
    if (encoding == StoreText::Utf16) {
        converted.error = file + QStringLiteral("UTF-16 で保存されているため読めません。"
                                                "Shift_JIS (CP932) か UTF-8 で保存し直して"
                                                "ください。");
        return converted;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(encoding == StoreText::Utf8WithBom ? bytes.mid(3) : bytes);
    if (utf8.hasError()) {
        converted.error = file + QStringLiteral("UTF-8 の印が付いていますが、UTF-8 として読め"
                                                "ないバイトがあるため読めません。");
        return converted;
    }
    QString bad;
    if (!Cp932::encode(text, converted.bytes, &bad)) {
        converted.bytes.clear();
        converted.error = file + QStringLiteral("UTF-8 で保存されていて、%1は Shift_JIS で保存"
                                                "できない文字のため読めません。")
                                     .arg(Cp932::describeChar(bad));
        return converted;
    }
    converted.encoding = StoreText::Utf8;
    return converted;
}

QString readAsNotice(const QString& name, const QString& encoding)
{
    return QStringLiteral("「%1」は %2 で保存されているため、%2 として読みました。")
        .arg(name, encoding);
}

} // namespace SourceText
