#pragma once

#include "store/Cp932.h"

#include <QFile>
#include <QString>
#include <QTest>
#include <QTextStream>

// What a command of the command line printed and returned.
struct Run
{
    int code = 0;
    QString out;
    QString err;
};

// Runs command(out, err), which returns the exit status, with both streams collected.
template <class Command> Run runCommand(Command&& command)
{
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = command(out, err);
    out.flush();
    err.flush();
    return r;
}

// Writes a test's own fixture file: the bytes as they are, or a text in CP932.
inline void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline void put(const QString& path, const char* bytes)
{
    put(path, QByteArray(bytes));
}

// A file a command wrote, read back as CP932 text; "<none>" when there is none.
inline QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? Cp932::decodeLossy(file.readAll())
                                          : QStringLiteral("<none>");
}

inline void put(const QString& path, const QString& text)
{
    QByteArray bytes;
    QVERIFY(Cp932::encode(text, bytes));
    put(path, bytes);
}
