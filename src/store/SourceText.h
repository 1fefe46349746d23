#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file another program wrote (a sync tool's conflict copy made by an editor,
// another diary) in the diary's own encoding, CP932. A file that is UTF-8 (with or without its
// byte order mark) is decoded as such and encoded anew: read as CP932 it would come in as
// mojibake (ヨガ as 繝ｨ繧ｬ). A UTF-8 text with a character CP932 cannot hold, and UTF-16, are
// refused.
namespace SourceText {

struct Converted
{
    QByteArray bytes; // CP932
    QString encoding; // what the file was read as, when it was not CP932 ("UTF-8")
    QString error;    // why it cannot be read as the diary's text, a sentence naming the file:
                      // nothing else is meaningful
    bool ok() const { return error.isEmpty(); }
};

// `name` names the file in the refusal.
Converted toDiaryEncoding(const QByteArray& bytes, const QString& name);

// 「データ.sync-conflict-….txt」は UTF-8 で保存されているため、UTF-8 として読みました。
QString readAsNotice(const QString& name, const QString& encoding);

} // namespace SourceText
