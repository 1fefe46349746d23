#pragma once

// Small helpers shared by the store's tests: CP932 bytes from readable text, and files
// written and read back byte for byte.

#include "store/Cp932.h"
#include "store/DiaryRecord.h"
#include "store/Numbers.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The CP932 bytes of a text (the codec itself is pinned by tst_cp932).
inline QByteArray sjis(const QString& text)
{
    QByteArray bytes;
    if (!Cp932::encode(text, bytes))
        qFatal("test text not encodable");
    return bytes;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open>");
    return file.readAll();
}

// What a folder holds besides the backup folder (which the tests of backups look into).
inline QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    entries.removeAll(QStringLiteral("バックアップ"));
    return entries;
}

inline DiaryRecord record(const QString& date, const QString& time, const QString& item,
                          float count, const QString& note = QString())
{
    return DiaryRecord{date, time, item, count, note, QString()};
}

namespace QTest {
template <> inline char* toString(const DiaryRecord& r)
{
    return qstrdup(QStringLiteral("(%1 %2 %3 %4 note=%5 spare=%6)")
                       .arg(r.date, r.time, r.item, Numbers::formatCount(r.count), r.note, r.spare)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
