#pragma once

// A diary in a fresh temporary folder and the real window over it, with scripted dialogs and
// clock. Files are given as UTF-8 lines and written in CP932 with CR LF.

#include "support/Controls.h"

#include "document/Clock.h"
#include "document/ScriptedDialogs.h"
#include "scenario/StartUp.h"
#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class DiaryFixture
{
public:
    DiaryFixture() { clock.setToday(QDate(2008, 3, 1)); }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Writes a file from lines, each ended by CR LF.
    void write(const QString& name, const QStringList& lines) const
    {
        QByteArray bytes;
        for (const QString& line : lines) {
            QByteArray encoded;
            QVERIFY2(Cp932::encode(line, encoded), qPrintable(line));
            bytes += encoded + "\r\n";
        }
        writeBytes(name, bytes);
    }
    void writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile file(filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QByteArray readBytes(const QString& name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file's lines decoded from CP932, without their CR LF.
    QStringList readLines(const QString& name) const
    {
        QString text;
        Cp932::decode(readBytes(name), text);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // A complete diary with the help tour off: menu, private data, the records given.
    void writeDiary(const QStringList& menu, const QStringList& records,
                    const QString& zeroComment = QStringLiteral("休みの日"))
    {
        write(DiaryFiles::Menu, menu);
        write(DiaryFiles::Data, records);
        write(DiaryFiles::Private, {QStringLiteral("\"氏名\",\"テスト\"")});
        write(DiaryFiles::Theme, {QStringLiteral("\"テーマ\",\"\""),
                                  QStringLiteral("\"ゼロ回時\",\"%1\"").arg(zeroComment)});
        write(DiaryFiles::Memo, {});
        write(DiaryFiles::Settings, {QStringLiteral("\"ヘルプツアー\",0")});
    }

    // One record line in the file's form.
    static QString record(const QString& date, const QString& time, const QString& item,
                          const QString& count, const QString& note = QString())
    {
        return QStringLiteral("\"%1\",\"%2\",\"%3\",%4,\"%5\",\"\"")
            .arg(date, time, item, count, note);
    }

    FrmMain& start()
    {
        AppContext context{path(), &dialogs, &clock, &help};
        context.reminder = reminder;
        window = std::make_unique<FrmMain>(context);
        StartUp::run(*window);
        return *window;
    }

    template <class T> T* find(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    QStringList messageTitles() const
    {
        QStringList titles;
        for (const auto& e : dialogs.log())
            titles.append(e.title);
        return titles;
    }

    ScriptedDialogs dialogs;
    ScriptedClock clock;
    HelpSystem help;
    // None by default: the window keeps no list of diaries and asks no systemctl.
    ReminderPlaces reminder;
    std::unique_ptr<FrmMain> window;

private:
    QTemporaryDir m_dir;
};
