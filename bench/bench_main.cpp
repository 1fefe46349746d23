// Benchmarks of the window on a long diary. Not a test: run by hand, figures go to the README.
//
//   polarino-bench [--records N] [--runs R] [--shots FOLDER] [--only startup|files]
//                  [--drop-cache]
//   polarino-bench [--records N] --diary FOLDER
//
// Generates a diary of N records (default 32,766: several records a day over about nine years,
// nine items, notes on some) in a temporary folder, then measures each action R times and prints
// the median and the spread. --only startup measures the floor and the start-up alone, --only
// files the floor and the actions on the files without a window (the reminder's early answer,
// export, merge, put back, import); --diary writes the diary into FOLDER and ends (to profile
// the program on it). Under a display the program's starts are timed warm (one right after
// the other) and cold (4 s apart); --drop-cache drops the diary from the page cache before each
// cold start too, so that it is read from the disk.
#include "calc/ItemTallies.h"
#include "document/Clock.h"
#include "document/DiaryContext.h"
#include "document/ScriptedDialogs.h"
#include "scenario/InputDriver.h"
#include "scenario/StartUp.h"
#include "store/BackupDiff.h"
#include "store/Backups.h"
#include "store/CopyMerge.h"
#include "store/Cp932.h"
#include "store/CsvExport.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/MenuFile.h"
#include "store/PrivateData.h"
#include "store/RecordFile.h"
#include "store/RecordWriter.h"
#include "store/SafeWrite.h"
#include "store/SettingsFile.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "views/tally/GraphicalOption.h"
#include "window/AppSetup.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"
#include "window/RunStatus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

const QStringList Items = {"腕立て伏せ", "腹筋",     "背筋",       "スクワット", "ダンベルカール",
                           "懸垂",       "プランク", "ジョギング", "ストレッチ"};

struct Diary
{
    QDate first;
    QDate last;
};

// The diary is written line by line as it is made, so that making it does not add to the
// benchmark's peak memory.
Diary generate(const QString& dir, int records)
{
    DiaryStore folder(dir);
    RecordWriter writer;
    QRandomGenerator random(20041023);
    QByteArray bytes;
    QDate day(2004, 10, 23);
    QDate last = day;
    const QStringList notes = {"調子よし", "少し疲れ気味", "雨なので室内で", "新記録！", "朝練"};
    auto check = [](const WriteStatus& s) {
        if (!s.ok())
            qFatal("%s", qPrintable(s.error));
    };
    int made = 0;
    while (made < records) {
        const int perDay = random.bounded(6, 15);
        QTime time(6, 30, 0);
        for (int i = 0; i < perDay && made < records; ++i, ++made) {
            DiaryRecord r;
            r.date = day.toString("yyyy/MM/dd");
            time = time.addSecs(random.bounded(300, 4000));
            r.time = time.toString("HH:mm:ss");
            r.item = Items[random.bounded(Items.size())];
            r.count = r.item == "ジョギング" ? 0.5f * random.bounded(2, 20)
                                             : float(random.bounded(5, 60));
            if (random.bounded(10) == 0)
                r.note = notes[random.bounded(notes.size())];
            check(writer.append(r, bytes));
            last = day;
        }
        day = day.addDays(1);
    }
    check(folder.replaceFile(folder.filePath(DiaryFiles::Data), bytes));
    check(MenuFile(folder).rewriteAll(Items));
    check(PrivateFiles(folder).write({"ベンチ", "筋トレ", "休養日"}));
    check(SettingsFile(folder).writeHelpTour(0));
    check(folder.replaceFile(folder.filePath(DiaryFiles::Memo), QByteArray()));
    return {QDate(2004, 10, 23), last};
}

struct Harness
{
    ScriptedDialogs dialogs;
    ScriptedClock clock;
    HelpSystem help;
    std::unique_ptr<FrmMain> window;

    Harness(const QString& dir, QDate today)
    {
        clock.setToday(today);
        window = std::make_unique<FrmMain>(AppContext{dir, &dialogs, &clock, &help});
    }
};

// A control of the window by its name, as a user finds it by what the window shows.
template <class T> T* control(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// A click on a grid's cell, scrolled into view first.
void clickCell(Grid* grid, int row, int col)
{
    grid->scrollToCell(row, col);
    InputDriver::settle();
    InputDriver::clickAt(grid->cellWidget(row, col), grid->cellRect(row, col).center());
}

// Everything the action left for the event loop (a chart's drawing, a grid's rows), then the
// window painted with it.
void paint(QWidget* w)
{
    QCoreApplication::processEvents();
    w->repaint();
    QCoreApplication::processEvents();
}

// Calls back once the window's first paint has been done (the paint and its flush run before
// the queued call).
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> painted) : m_painted(std::move(painted)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(this, m_painted, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
    bool m_seen = false;
};

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// The floor every action is measured against: reading "データ.txt", decoding it from CP932 and
// splitting the text into lines, as the simplest reader of the whole file would.
double floorOnce(const QString& dir)
{
    QElapsedTimer t;
    t.start();
    QFile file(DiaryFolder(dir).filePath(DiaryFiles::Data));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the diary");
    const QByteArray bytes = file.readAll();
    QString text;
    if (!Cp932::decode(bytes, text))
        qFatal("the diary is not CP932");
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    const double ms = msSince(t);
    if (lines.size() < 2)
        qFatal("no lines");
    return ms;
}

double median(QVector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

struct Target
{
    double ms;
    double floors; // 0: no target as a multiple of the floor
};

// The process's peak resident memory so far; targetMb 0: no target.
void reportPeakMemory(QTextStream& out, const QString& what, double targetMb)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double mb = usage.ru_maxrss / 1024.0;
    out << QString("%1  %2 MB").arg(what).arg(mb, 0, 'f', 1);
    if (targetMb > 0)
        out << QString("  target < %1 MB  %2").arg(targetMb).arg(mb < targetMb ? "ok" : "HIGH");
    out << "\n";
}

// A diary far longer than 300,000 records is held to the multiples of the floor alone: its
// floor is past most of the targets in milliseconds, which are those of 300,000 records.
bool g_multiplesOnly = false;

void report(QTextStream& out, const QString& what, QVector<double> ms, Target target,
            double floorMs)
{
    std::sort(ms.begin(), ms.end());
    const double m = median(ms);
    const double floors = m / floorMs;
    if (g_multiplesOnly && target.floors != 0)
        target.ms = 1e9;
    const bool ok = m < target.ms && (target.floors == 0 || floors < target.floors);
    // A target of 1e9 ms or more is none.
    QStringList targets;
    if (target.ms < 1e9)
        targets.append(QString("< %1 ms").arg(target.ms));
    if (target.floors != 0)
        targets.append(QString("< %1x").arg(target.floors));
    out << QString("%1  median %2 ms  %3x floor  (min %4, max %5, %6 runs)  target %7  %8\n")
               .arg(what, -44)
               .arg(m, 7, 'f', 1)
               .arg(floors, 5, 'f', 2)
               .arg(ms.first(), 0, 'f', 1)
               .arg(ms.last(), 0, 'f', 1)
               .arg(ms.size())
               .arg(targets.isEmpty() ? QString("none") : targets.join(", "))
               .arg(ok ? "ok" : "SLOW");
    out.flush();
}

// From exec to the first painted window on a real display (Xvfb), in ms: the program
// (polarino-startup) and, run by run in turn with it, a bare Qt window with a Japanese label
// (polarino-bare-window). Both empty without a display or without them beside the benchmark.
struct ExecTimes
{
    QVector<double> program;
    QVector<double> bare;
};

// How the starts follow each other: right after one another (warm), or each at least
// ColdSpacingMs after the one before ended (cold: the system has taken back the memory the
// last one freed, as when the user opens the program), the diary's pages dropped from the page
// cache before each of the program's starts when dropCache.
struct Starts
{
    static constexpr int ColdSpacingMs = 4000;
    bool cold = false;
    bool dropCache = false;
};

// Asks the kernel to drop the file's pages from the page cache (they are clean: the diary was
// written and synced by its generation).
void dropFromPageCache(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) ||
        posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED) != 0)
        qFatal("cannot drop %s from the page cache", qPrintable(path));
}

ExecTimes execToFirstPaint(const QString& dir, int runs, Starts starts = {})
{
    ExecTimes times;
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/polarino-startup");
    const QString bare =
        QCoreApplication::applicationDirPath() + QStringLiteral("/polarino-bare-window");
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QFile::exists(program) || !QFile::exists(bare))
        return times;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QElapsedTimer sinceLast;
    const auto once = [&](const QString& exe) {
        if (starts.cold && sinceLast.isValid())
            QThread::msleep(
                ulong(std::max<qint64>(0, Starts::ColdSpacingMs - sinceLast.elapsed())));
        if (starts.dropCache && exe == program)
            dropFromPageCache(DiaryFolder(dir).filePath(DiaryFiles::Data));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir);
        QElapsedTimer t;
        t.start();
        process.start(exe, {});
        QByteArray said;
        while (!said.contains("painted") && process.waitForReadyRead(10000))
            said += process.readAllStandardOutput();
        const double elapsed = msSince(t);
        process.waitForFinished(10000);
        sinceLast.start();
        if (!said.contains("painted"))
            qFatal("%s did not report its first paint", qPrintable(exe));
        return elapsed;
    };
    for (int run = 0; run < runs; ++run) {
        times.program.append(once(program));
        times.bare.append(once(bare));
    }
    return times;
}

// The program's exec to first paint as a multiple of the bare window's: under 1.35x for the
// usual diary, 2x at ten times its size, 3x at thirty.
double execTarget(int records)
{
    return records <= 100'000 ? 1.35 : records <= 500'000 ? 2.0 : 3.0;
}

// The program's exec to first paint, the bare window's, and the one as a multiple of the
// other; `cold` names the starts spaced apart.
void reportExec(QTextStream& out, const ExecTimes& exec, int records, bool cold, double floorMs)
{
    if (exec.program.isEmpty()) {
        out << "exec to the first painted window: needs a display (run under xvfb-run)\n";
        return;
    }
    const QString spaced =
        cold ? QString(", starts %1 s apart").arg(Starts::ColdSpacingMs / 1000) : QString();
    report(out,
           QString("%1exec to the first painted window (Xvfb%2)").arg(cold ? "cold " : "", spaced),
           exec.program, records > 100'000 || cold ? Target{1e9, 0} : Target{120, 0}, floorMs);
    report(out,
           QString("bare Qt window with a Japanese label, %1exec to first paint (Xvfb%2)")
               .arg(cold ? "cold " : "", spaced),
           exec.bare, {1e9, 0}, floorMs);
    const double ratio = median(exec.program) / median(exec.bare);
    const double target = execTarget(records);
    out << QString("%1exec to first paint against the bare window: %2x, target < %3x: %4\n")
               .arg(cold ? "cold " : "")
               .arg(ratio, 0, 'f', 2)
               .arg(target)
               .arg(ratio < target ? "ok" : "SLOW");
    out.flush();
}

// The warm starts, then the cold ones.
void reportStarts(QTextStream& out, const QString& dir, int runs, int records, bool dropCache,
                  double floorMs)
{
    reportExec(out, execToFirstPaint(dir, runs), records, false, floorMs);
    reportExec(out, execToFirstPaint(dir, runs, {true, dropCache}), records, true, floorMs);
}

// `polarino --remind DIARY` (the program beside the benchmark) while the diary's reminder is on
// but today is none of its weekdays: an early answer, as the timer gets most of its 144 a day,
// from exec to exit, and its peak resident memory. False when the program fails.
bool remindEarlyAnswer(QTextStream& out, int records, int runs, double floorMs)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/polarino");
    if (!QFile::exists(program)) {
        out << "polarino --remind: no build/polarino beside the benchmark\n";
        return true;
    }
    QTemporaryDir fresh;
    generate(fresh.path(), records);
    QByteArray settings;
    if (!Cp932::encode(
            QStringLiteral("\"リマインダー\",1\r\n\"時刻\",\"00:00\"\r\n\"曜日\",\"\"\r\n"),
            settings))
        qFatal("cannot encode the reminder's settings");
    DiaryStore folder(fresh.path());
    if (!folder.replaceFile(folder.filePath(QStringLiteral("リマインダー.txt")), settings).ok())
        qFatal("cannot write the reminder's settings");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), fresh.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), fresh.filePath(QStringLiteral("config")));
    QVector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        process.start(program, {QStringLiteral("--remind"), fresh.path()});
        if (!process.waitForFinished(10000) || process.exitCode() != 0) {
            out << "polarino --remind failed: " << process.readAllStandardError() << '\n';
            return false;
        }
        ms.append(msSince(t));
    }
    report(out, "polarino --remind, an early answer: exec to exit", ms, {10, 0}, floorMs);
    // The program's own peak, from a small parent: a child of the benchmark would count the
    // benchmark's pages it was forked with.
    const QString time = QStringLiteral("/usr/bin/time");
    if (!QFile::exists(time)) {
        out << "polarino --remind, an early answer: peak resident memory needs GNU time\n";
        return true;
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(time, {QStringLiteral("-f"), QStringLiteral("%M"), program,
                         QStringLiteral("--remind"), fresh.path()});
    process.waitForFinished(10000);
    const QList<QByteArray> said = process.readAllStandardError().trimmed().split('\n');
    const double mb = said.constLast().toDouble() / 1024.0;
    out << QString("polarino --remind, an early answer: peak resident memory  %1 MB  target < 25 "
                   "MB  %2\n")
               .arg(mb, 0, 'f', 1)
               .arg(mb > 0 && mb < 25 ? "ok" : "HIGH");
    return true;
}

} // namespace

// The actions on the files alone, without a window: the reminder's early answer, the export to
// CSV, the merge of a conflict copy and the import of a CSV file. 0, or 1 when one failed.
int fileActions(QTextStream& out, int records, int runs, bool large, double floorMs)
{
    if (!remindEarlyAnswer(out, records, runs, floorMs))
        return 1;
    // The export to CSV of a diary as generated (the window's was changed by its saves):
    // read, parse, the CSV text, UTF-8 and the atomic write with its sync.
    {
        QTemporaryDir fresh;
        generate(fresh.path(), records);
        DiaryStore folder(fresh.path());
        const QString target = QDir(fresh.path()).filePath("export.csv");
        QVector<double> exports;
        int written = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            const CsvExport::Result result = CsvExport::exportRecords(folder, target);
            exports.append(msSince(t));
            if (!result.status.ok()) {
                out << "export failed: " << result.message << '\n';
                return 1;
            }
            written = result.records;
        }
        report(out, QString("export to CSV (%1 records)").arg(written), exports,
               large ? Target{1e9, 2} : Target{100, 0}, floorMs);
    }
    // The merge of a sync tool's conflict copy: the other machine's データ.txt, the diary's
    // records and 1,000 of its own in the last days; read both, compare, write with the
    // backup, put the copy away.
    {
        QTemporaryDir fresh;
        generate(fresh.path(), records);
        DiaryStore folder(fresh.path());
        const QString data = folder.filePath(DiaryFiles::Data);
        const QString copy = folder.filePath("データ.sync-conflict-20861229-101010-ABCDEFG.txt");
        // Both sides wait on disk between the runs, not in memory beside the merge's own.
        QTemporaryDir sides;
        const QString original = QDir(sides.path()).filePath("original.txt");
        const QString other = QDir(sides.path()).filePath("theirs.txt");
        QByteArray theirs = SafeWrite::readCurrent(data).value;
        if (theirs.isEmpty() || !SafeWrite::writeFile(folder.systemCalls(), original, theirs).ok())
            return 1;
        RecordWriter writer;
        for (int i = 0; i < 1000; ++i)
            (void)writer.append({QString("%1/12/%2").arg(2100).arg(1 + i % 28, 2, 10, QChar('0')),
                                 QString("23:%1:%2")
                                     .arg(i / 60 % 60, 2, 10, QChar('0'))
                                     .arg(i % 60, 2, 10, QChar('0')),
                                 Items[i % Items.size()],
                                 float(1 + i % 50),
                                 "別のパソコン",
                                 {}},
                                theirs);
        if (!SafeWrite::writeFile(folder.systemCalls(), other, theirs).ok())
            return 1;
        theirs = QByteArray();
        QVector<double> merges;
        for (int run = 0; run < runs; ++run) {
            for (const auto& [from, to] : {std::pair{original, data}, std::pair{other, copy}})
                (void)SafeWrite::writeFile(folder.systemCalls(), to,
                                           SafeWrite::readCurrent(from).value);
            // A store of its own, as `polarino --merge` makes: the files were put back behind
            // the one above.
            DiaryStore store(fresh.path());
            QElapsedTimer t;
            t.start();
            const CopyMerge::Offer offer = CopyMerge::examine(store, copy, DiaryFiles::Data);
            const CopyMerge::Outcome outcome =
                CopyMerge::apply(store, offer, CopyMerge::everything(offer), true);
            merges.append(msSince(t));
            if (!outcome.status.ok() || outcome.records != 1000) {
                out << "merge failed: " << outcome.status.error << '\n';
                return 1;
            }
        }
        report(out, QString("merge of a conflict copy, 1,000 new records"), merges,
               large ? Target{1e9, 2} : Target{100, 0}, floorMs);
    }
    // The put back of 100 records a backup copy holds that the diary lacks, spread over the
    // diary's dates, as the restore window puts them back: one undo step through the diary.
    {
        QTemporaryDir fresh;
        const Diary made = generate(fresh.path(), records);
        DiaryStore folder(fresh.path());
        const QString data = folder.filePath(DiaryFiles::Data);
        constexpr int PutBack = 100;
        // The copy and the diary that lacks its records wait on disk between the runs, not in
        // memory beside the put back's own.
        QTemporaryDir sides;
        const QString original = QDir(sides.path()).filePath("original.txt");
        const QString lackingFile = QDir(sides.path()).filePath("lacking.txt");
        QVector<DiaryRecord> missing;
        {
            const QByteArray copy = SafeWrite::readCurrent(data).value;
            // The diary cut into 100 stretches of lines, each lacks its middle one.
            QByteArray lacking;
            lacking.reserve(copy.size());
            const qsizetype stretch = copy.count('\n') / PutBack;
            qsizetype line = 0;
            for (qsizetype at = 0; at < copy.size(); ++line) {
                const qsizetype next = copy.indexOf('\n', at) + 1;
                if (line % stretch != stretch / 2 || line / stretch >= PutBack)
                    lacking.append(copy.constData() + at, next - at);
                at = next;
            }
            missing = BackupDiff::records(copy, lacking).missing;
            if (!SafeWrite::writeFile(folder.systemCalls(), original, copy).ok() ||
                !SafeWrite::writeFile(folder.systemCalls(), lackingFile, lacking).ok())
                return 1;
        }
        if (missing.size() != PutBack) {
            out << "put back: the copy lacks " << missing.size() << " records, not 100\n";
            return 1;
        }
        QVector<double> putBacks;
        for (int run = 0; run < runs; ++run) {
            if (!SafeWrite::writeFile(folder.systemCalls(), data,
                                      SafeWrite::readCurrent(lackingFile).value)
                     .ok())
                return 1;
            ScriptedDialogs dialogs;
            ScriptedClock clock;
            clock.setToday(made.last);
            HelpSystem help;
            DiaryContext diary(AppContext{fresh.path(), &dialogs, &clock, &help});
            QElapsedTimer t;
            t.start();
            const WriteStatus status = diary.document().putBackRecords(missing);
            putBacks.append(msSince(t));
            if (!status.ok()) {
                out << "put back failed: " << status.error << '\n';
                return 1;
            }
        }
        if (BackupDiff::records(SafeWrite::readCurrent(original).value,
                                SafeWrite::readCurrent(data).value)
                .missing.size() != 0) {
            out << "put back: records still missing\n";
            return 1;
        }
        report(out, "put back of 100 records from a copy", putBacks,
               large ? Target{1e9, 2} : Target{100, 0}, floorMs);
    }
    // The import into an empty diary of 32,766 rows (the export of a diary of that size) and,
    // in a long diary's run, of as many rows as the diary has records, up to 300,000.
    QVector<int> rowCounts{32'766};
    // A diary of a million records exports past the import's 32 MB: it imports 300,000 rows.
    if (large)
        rowCounts.append(std::min(records, 300'000));
    for (const int rows : rowCounts) {
        QTemporaryDir source;
        generate(source.path(), rows);
        DiaryStore from(source.path());
        const QString csv = QDir(source.path()).filePath("export.csv");
        if (!CsvExport::exportRecords(from, csv).status.ok())
            return 1;
        QVector<double> imports;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir empty;
            DiaryStore into(empty.path());
            QElapsedTimer t;
            t.start();
            const CsvImport::Outcome outcome =
                CsvImport::import(into, CsvImport::plan(into, csv), true, false);
            imports.append(msSince(t));
            if (!outcome.status.ok() || outcome.records != rows) {
                out << "import failed: " << outcome.status.error << '\n';
                return 1;
            }
        }
        report(out,
               QString("import of a CSV file of %1 rows")
                   .arg(QLocale(QLocale::English).toString(rows)),
               imports, rows == 32'766 ? Target{300, 0} : Target{1e9, 3}, floorMs);
    }
    return 0;
}

int main(int argc, char* argv[])
{
    AppSetup::returnFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppSetup::installFonts();
    AppSetup::installStyle();
    AppSetup::takeScreenScale();

    int records = 32766;
    int runs = 7;
    QString shots; // a folder for pictures of the history view's charts
    QString diaryFolder;
    bool startupOnly = false;
    bool dropCache = false; // the cold starts read the diary from the disk
    for (const QString& arg : app.arguments())
        dropCache = dropCache || arg == "--drop-cache";
    bool filesOnly = false;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--records")
            records = args[i + 1].toInt();
        else if (args[i] == "--runs")
            runs = args[i + 1].toInt();
        else if (args[i] == "--shots")
            shots = args[i + 1];
        else if (args[i] == "--diary")
            diaryFolder = args[i + 1];
        else if (args[i] == "--only") {
            startupOnly = args[i + 1] == "startup";
            filesOnly = args[i + 1] == "files";
        }
    }
    g_multiplesOnly = records > 500'000;
    QTextStream out(stdout);
    if (!diaryFolder.isEmpty()) {
        if (!QDir().mkpath(diaryFolder))
            qFatal("cannot make %s", qPrintable(diaryFolder));
        const Diary made = generate(diaryFolder, records);
        out << QString("Diary: %1 records, %2 to %3 in %4\n")
                   .arg(records)
                   .arg(made.first.toString("yyyy/MM/dd"), made.last.toString("yyyy/MM/dd"),
                        diaryFolder);
        return 0;
    }

    QTemporaryDir dir;
    const Diary diary = generate(dir.path(), records);
    out << QString("Diary: %1 records, %2 to %3, %4 items\n")
               .arg(records)
               .arg(diary.first.toString("yyyy/MM/dd"), diary.last.toString("yyyy/MM/dd"))
               .arg(Items.size());
    if (filesOnly) {
        QVector<double> floor;
        for (int run = 0; run < runs; ++run)
            floor.append(floorOnce(dir.path()));
        const double floorMs = median(floor);
        report(out, "floor: read + CP932 decode + line split", floor, {1e9, 0}, floorMs);
        return fileActions(out, records, runs, records > 100000, floorMs);
    }

    QVector<double> floor, startup, startupDone, dspMain, append, insert;
    QVector<double> history;
    QVector<double> calendar;
    QVector<double> streaksOpen, yearTurn, restoreOpen, restoreDiff;
    QVector<double> appendQuiet;
    int monthRows = 0;
    int weekRows = 0;
    QVector<double> notesOpen, noteSave, editingOpen, recordChange, rowDelete, undoDelete;
    QVector<QVector<double>> charts(6);
    QVector<double> tallyOpen, sortedOpen;
    QVector<QVector<double>> tallyOptions(3), sorts(8);
    QVector<double> filterOpen, filterReopen, filterWeekday, filterYear, filterWord;
    const QDate midYear(diary.last.year(), 6, 15);

    {
        // Copies to go back to: the records with one of them deleted since, a few times over.
        DiaryStore folder(dir.path());
        QByteArray bytes = SafeWrite::readCurrent(folder.filePath(DiaryFiles::Data)).value;
        const qsizetype cut = bytes.indexOf('\n', bytes.size() / 2) + 1;
        const QByteArray withOneMore = bytes.left(cut) +
                                       "\"2004/10/23\",\"07:00:00\",\"gone\",1,\"\",\"\"\r\n" +
                                       bytes.mid(cut);
        folder.setCurrentAction(QStringLiteral("記録の削除"));
        for (int i = 0; i < 4; ++i)
            if (!folder.backups().save(DiaryFiles::Data, i % 2 ? bytes : withOneMore).ok())
                qFatal("cannot make the copies");
    }
    for (int run = 0; run < runs; ++run) {
        floor.append(floorOnce(dir.path()));
        QElapsedTimer t;
        t.start();
        Harness h(dir.path(), diary.last);
        // The first paint of the window ends the start-up that the user sees; the views not
        // on screen are built after it, before start-up ends.
        double firstPaint = -1;
        FirstPaint watch([&] {
            if (firstPaint < 0)
                firstPaint = msSince(t);
        });
        h.window->installEventFilter(&watch);
        StartUp::run(*h.window);
        paint(h.window.get());
        h.window->removeEventFilter(&watch);
        startupDone.append(msSince(t));
        startup.append(firstPaint < 0 ? msSince(t) : firstPaint);
        if (startupOnly)
            continue;

        // The daily view rebuilt for another day.
        const FrmMain& window = *h.window;
        t.restart();
        h.window->diary().session().setDisplayDate(diary.last.addDays(-1 - run));
        paint(h.window.get());
        dspMain.append(msSince(t));

        auto save = [&](QDate day) {
            h.window->diary().session().setDisplayDate(day);
            auto* list = control<QListWidget>(window, "lstAct");
            InputDriver::pickEntry(list, list->item(run % Items.size()));
            control<QLineEdit>(window, "txtTaiInp")->setText("20");
            auto* saveButton = control<GraphicalButton>(window, "cmdTaiHozon");
            QElapsedTimer s;
            s.start();
            saveButton->click();
            paint(h.window.get());
            return msSince(s);
        };
        // The same save with the status line of the runs left as it was, for its cost.
        auto* runs = h.window->findChild<RunStatus*>("runStatus");
        runs->setFollowing(false);
        appendQuiet.append(save(diary.last));
        runs->setFollowing(true);
        append.append(save(diary.last));
        insert.append(save(midYear));

        t.restart();
        h.window->findChild<GraphicalButton*>("cmdRentai")->click();
        paint(h.window.get());
        history.append(msSince(t));
        GraphicalButton* buttons[6];
        const char* chartButtons[] = {"cmdTotal2",  "cmdJikan2",  "cmdHigoto",
                                      "cmdHigoto2", "cmdHigoto3", "cmdDay2"};
        for (int i = 0; i < 6; ++i)
            buttons[i] = control<GraphicalButton>(window, chartButtons[i]);
        for (int i = 0; i < 6; ++i) {
            if (!buttons[i])
                continue;
            t.restart();
            buttons[i]->click();
            paint(h.window.get());
            charts[i].append(msSince(t));
        }
        h.window->findChild<GraphicalButton*>("cmdMain")->click();

        t.restart();
        h.window->findChild<GraphicalButton*>("cmdCale")->click();
        paint(h.window.get());
        calendar.append(msSince(t));
        monthRows = control<Grid>(window, "msgCale")->rows() - 1;
        weekRows = control<Grid>(window, "msgCale_w")->rows() - 1;
        h.window->findChild<GraphicalButton*>("cmdMain")->click();

        // The streaks and goals window: every record gone through once for every item.
        t.restart();
        h.window->openStreaks();
        if (QWidget* streaks = h.window->findChild<QWidget*>("frmStreaks")) {
            paint(streaks);
            streaksOpen.append(msSince(t));
            // The year at a glance turned back a year: its squares worked out from every
            // record and painted.
            auto* previous = control<QPushButton>(*streaks, "cmdYearPrev");
            t.restart();
            previous->click();
            paint(streaks);
            yearTurn.append(msSince(t));
            streaks->close();
        }

        // The restore window: the copies listed (their records counted afterwards), then the
        // newest copy's difference from the file.
        t.restart();
        h.window->openRestore();
        if (QWidget* restore = h.window->findChild<QWidget*>("frmRestore")) {
            paint(restore);
            restoreOpen.append(msSince(t));
            t.restart();
            control<QListWidget>(*restore, "lstBackups")->setCurrentRow(1);
            paint(restore);
            restoreDiff.append(msSince(t));
            restore->close();
        }

        // Tally view: the opening (count tables), then each option in turn, the counts last.
        t.restart();
        h.window->findChild<GraphicalButton*>("cmdSyuukei")->click();
        paint(h.window.get());
        tallyOpen.append(msSince(t));
        for (int i : {1, 2, 0}) {
            t.restart();
            const QByteArray option = "optList2(" + QByteArray::number(i) + ")";
            control<GraphicalOption>(window, option.constData())->click();
            paint(h.window.get());
            tallyOptions[i].append(msSince(t));
        }
        h.window->findChild<GraphicalButton*>("cmdMain")->click();

        // Sorted list: the opening, then each sort button twice (ascending, descending).
        t.restart();
        h.window->findChild<GraphicalButton*>("cmdBunseki")->click();
        paint(h.window.get());
        sortedOpen.append(msSince(t));
        GraphicalButton* sortButtons[] = {control<GraphicalButton>(window, "cmdSort1"),
                                          control<GraphicalButton>(window, "cmdSort2"),
                                          control<GraphicalButton>(window, "cmdSort3"),
                                          control<GraphicalButton>(window, "cmdSort4")};
        for (int i = 0; i < 8; ++i) {
            t.restart();
            sortButtons[i / 2]->click();
            paint(h.window.get());
            sorts[i].append(msSince(t));
        }
        h.window->findChild<GraphicalButton*>("cmdMain")->click();

        // The filter view: opened on every record after the saves above, then one condition
        // at a time.
        t.restart();
        h.window->findChild<GraphicalButton*>("cmdTaijyu")->click();
        paint(h.window.get());
        filterOpen.append(msSince(t));
        t.restart();
        const QByteArray weekday = "cmdWeek(" + QByteArray::number(1 + run % 6) + ")";
        control<GraphicalButton>(window, weekday.constData())->click();
        paint(h.window.get());
        filterWeekday.append(msSince(t));
        control<GraphicalButton>(window, "cmdAllWeek")->click();
        t.restart();
        control<GraphicalButton>(window, "cmdKikan7")->click(); // １年
        paint(h.window.get());
        filterYear.append(msSince(t));
        control<GraphicalButton>(window, "cmdAllDay")->click();
        auto* word = control<QLineEdit>(window, "txtKey");
        word->setText("ダンベル");
        t.restart();
        QTest::keyClick(word, Qt::Key_Return);
        paint(h.window.get());
        filterWord.append(msSince(t));
        h.window->findChild<GraphicalButton*>("cmdMain")->click();
        // Opened again with the file as it was: its records are not parsed again.
        t.restart();
        h.window->findChild<GraphicalButton*>("cmdTaijyu")->click();
        paint(h.window.get());
        filterReopen.append(msSince(t));
        h.window->findChild<GraphicalButton*>("cmdMain")->click();

        // The notes view: opening, then a note saved into a record in the middle.
        t.restart();
        h.window->findChild<GraphicalButton*>("cmdMemo")->click();
        paint(h.window.get());
        notesOpen.append(msSince(t));
        auto* notes = control<Grid>(window, "msgMemoList");
        const int middle = notes->rows() / 2;
        clickCell(notes, middle, 1);
        control<QLineEdit>(window, "txtMemo")->setText(QString("ベンチ %1").arg(run));
        auto* saveNote = control<QPushButton>(window, "cmdMemoHozon");
        t.restart();
        saveNote->click();
        paint(h.window.get());
        noteSave.append(msSince(t));

        // The editing view: opening, a record's time and count changed, a record deleted.
        t.restart();
        h.window->findChild<GraphicalButton*>("cmdSettei")->click();
        paint(h.window.get());
        editingOpen.append(msSince(t));
        auto* records = control<Grid>(window, "msgHenList");
        clickCell(records, middle, 1);
        control<QLineEdit>(window, "txtJikan")->setText("7:5");
        control<QLineEdit>(window, "txtKaisu")->setText("21");
        auto* change = control<QPushButton>(window, "cmdHenkou");
        h.dialogs.queueConfirm(true);
        t.restart();
        change->click();
        paint(h.window.get());
        recordChange.append(msSince(t));
        clickCell(records, middle + 1, 1);
        auto* remove = control<QPushButton>(window, "cmdRowDel");
        h.dialogs.queueConfirm(true);
        t.restart();
        remove->click();
        paint(h.window.get());
        rowDelete.append(msSince(t));
        // The delete taken back (元に戻す): the file put back, the editing and daily views
        // rebuilt.
        auto* undoAction = h.window->findChild<QAction*>("actUndo");
        t.restart();
        undoAction->trigger();
        paint(h.window.get());
        undoDelete.append(msSince(t));
        h.window->findChild<GraphicalButton*>("cmdMain")->click();
    }

    // The targets: a long diary (ten times the usual) gets its own, and the multiples of the
    // floor compare across machines and busy runs.
    const bool large = records > 100000;
    const Target startTarget = large ? Target{150, 3} : Target{30, 0};
    const Target viewTarget = large ? Target{150, 1} : Target{30, 0};
    const Target rebuildTarget = large ? Target{50, 1} : Target{30, 0};
    const Target chartTarget = large ? Target{50, 1} : Target{30, 0};
    const Target appendTarget = large ? Target{60, 2} : Target{40, 0};
    const Target insertTarget = large ? Target{100, 2} : Target{40, 0};
    const double floorMs = median(floor);
    report(out, "floor: read + CP932 decode + line split", floor, {1e9, 0}, floorMs);
    report(out, "start-up to the first painted window", startup, startTarget, floorMs);
    report(out, "start-up until every view is built", startupDone, {1e9, 0}, floorMs);
    if (startupOnly) {
        reportStarts(out, dir.path(), runs, records, dropCache, floorMs);
        return 0;
    }
    report(out, "DSP_MAIN with paint (a day with records)", dspMain, rebuildTarget, floorMs);
    report(out, "save that appends (with rebuild)", append, appendTarget, floorMs);
    report(out, "save that appends, the status line's runs not worked out", appendQuiet,
           appendTarget, floorMs);
    report(out, "save that inserts mid-year (with rebuild)", insert, insertTarget, floorMs);
    report(out, "open the history view", history, viewTarget, floorMs);
    const char* chartNames[] = {"項目別トータル回数", "時間別トータル回数", "日別推移 （セット数）",
                                "日別推移 （合計）",  "日別推移 （平均）",  "時系列データ"};
    for (int i = 0; i < 6; ++i)
        if (!charts[i].isEmpty())
            report(out, QString("history chart %1").arg(QString::fromUtf8(chartNames[i])),
                   charts[i], chartTarget, floorMs);

    if (!shots.isEmpty()) {
        Harness h(dir.path(), diary.last);
        StartUp::run(*h.window);
        h.window->findChild<GraphicalButton*>("cmdRentai")->click();
        const std::pair<GraphicalButton*, const char*> pictures[] = {
            {control<GraphicalButton>(*h.window, "cmdDay2"), "history-records.png"},
            {control<GraphicalButton>(*h.window, "cmdHigoto"), "history-day-sets.png"},
            {control<GraphicalButton>(*h.window, "cmdHigoto3"), "history-day-averages.png"},
            {control<GraphicalButton>(*h.window, "cmdJikan2"), "history-hours.png"}};
        for (const auto& [button, name] : pictures) {
            button->click();
            paint(h.window.get());
            const QString file = QDir(shots).filePath(QString::fromUtf8(name));
            if (!h.window->grab().save(file))
                qFatal("cannot save %s", qPrintable(file));
            out << "picture: " << file << "\n";
        }
    }

    reportStarts(out, dir.path(), runs, records, dropCache, floorMs);

    report(out,
           QString("open the calendar view (%1 month rows, %2 week rows)")
               .arg(monthRows)
               .arg(weekRows),
           calendar, viewTarget, floorMs);
    // The tally and filter views: under the floor at 300,000 records, one pass over the records
    // read; like every view action under 30 ms at 32,766.
    const Target tallyTarget = large ? Target{150, 1} : Target{30, 0};
    const Target filterTarget = large ? Target{50, 1} : Target{30, 0};
    report(out, "open the tally view (count tables)", tallyOpen, tallyTarget, floorMs);
    report(out, "open the streaks and goals window", streaksOpen, tallyTarget, floorMs);
    report(out, "streaks window: the year at a glance turned (◀)", yearTurn,
           large ? Target{1e9, 1} : Target{30, 0}, floorMs);
    report(out, "open the restore window (バックアップから戻す)", restoreOpen, tallyTarget,
           floorMs);
    report(out, "restore window: a copy's difference from the file", restoreDiff,
           large ? Target{150, 1} : Target{30, 1}, floorMs);
    const char* optionNames[] = {"回数", "件数", "回数 & 件数"};
    for (int i : {1, 2, 0})
        report(out, QString("tally option %1").arg(QString::fromUtf8(optionNames[i])),
               tallyOptions[i], tallyTarget, floorMs);
    report(out, "open the sorted list", sortedOpen, viewTarget, floorMs);
    const char* sortNames[] = {"回 （日付）", "項目", "回数", "一言日記"};
    for (int i = 0; i < 8; ++i)
        report(
            out,
            QString("sort %1 %2")
                .arg(QString::fromUtf8(sortNames[i / 2]), i % 2 == 0 ? "ascending" : "descending"),
            sorts[i], chartTarget, floorMs);
    // Opening the filter view is a view's opening; each condition then redraws the list and
    // its chart, held to a chart switch's target.
    report(out, "open the filter view after a save (every record)", filterOpen, viewTarget,
           floorMs);
    report(out, "open the filter view again, file unchanged", filterReopen, viewTarget, floorMs);
    report(out, "filter: a weekday", filterWeekday, filterTarget, floorMs);
    report(out, "filter: the period １年", filterYear, filterTarget, floorMs);
    report(out, "filter: a word search (Enter in the box)", filterWord, filterTarget, floorMs);
    // A rewrite writes and syncs the whole file: under twice the floor at 300,000 records, like
    // the other saves under 40 ms at 32,766.
    const Target rewriteTarget = large ? Target{1e9, 2} : Target{40, 0};
    report(out, "open the notes view", notesOpen, viewTarget, floorMs);
    report(out, "note save (rewrite, sync, redraw)", noteSave, rewriteTarget, floorMs);
    report(out, "open the editing view", editingOpen, viewTarget, floorMs);
    report(out, "record change (rewrite, sync, redraw)", recordChange, rewriteTarget, floorMs);
    report(out, "record delete (rewrite, sync, redraw)", rowDelete, rewriteTarget, floorMs);
    report(out, "undo of the record delete (rewrite, sync, two views rebuilt)", undoDelete,
           rewriteTarget, floorMs);
    if (fileActions(out, records, runs, large, floorMs) != 0)
        return 1;
    // The program's own actions end here; the cases below are extremes of their own.
    // A diary of a million records may take up to 2.5 times what one of 300,000 may.
    reportPeakMemory(out, "peak resident memory (the actions above)",
                     records > 500'000 ? 2.5 * 150 : 150);

    // The same diary with a record of the first and one of the last day the format can name:
    // 3.6 million calendar days for the day table and the day-trend charts.
    {
        QTemporaryDir far;
        for (const QString& name : DiaryFiles::all())
            QFile::copy(QDir(dir.path()).filePath(name), QDir(far.path()).filePath(name));
        DiaryStore farStore(far.path());
        const RecordFile file = farStore.records();
        (void)file.insertInDateOrder({"0001/01/01", "07:00:00", Items[0], 1, {}, {}});
        (void)file.append({"9999/12/31", "07:00:00", Items[0], 1, {}, {}});
        QVector<double> open, trend;
        for (int run = 0; run < runs; ++run) {
            Harness h(far.path(), diary.last);
            StartUp::run(*h.window);
            paint(h.window.get());
            QElapsedTimer t;
            t.start();
            h.window->findChild<GraphicalButton*>("cmdRentai")->click();
            paint(h.window.get());
            open.append(msSince(t));
            auto* button = control<GraphicalButton>(*h.window, "cmdHigoto2");
            t.restart();
            button->click();
            paint(h.window.get());
            trend.append(msSince(t));
        }
        report(out, "open the history view, dates 0001/01/01 to 9999/12/31", open, Target{1000, 0},
               floorMs);
        report(out, "history chart 日別推移 （合計）, dates 0001/01/01 to 9999/12/31", trend,
               Target{1000, 0}, floorMs);
    }

    // Item tallies with a menu of 100,000 items: one look-up per record, whatever the menu.
    {
        const QVector<DiaryRecord> all = DiaryStore(dir.path()).records().readAll().value.records;
        QStringList menu;
        for (int i = 0; i < 100'000; ++i)
            menu.append(QString("項目%1").arg(i));
        for (const QString& item : Items)
            menu.append(item);
        QVector<double> tallies;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            ItemTallies items(menu);
            for (const DiaryRecord& r : all)
                items.add(r.item, r.count);
            tallies.append(msSince(t));
        }
        report(out, "item tallies, 100,000 menu items", tallies, Target{1000, 0}, floorMs);
    }

    reportPeakMemory(out, "peak resident memory (with the far dates and the long menu)", 0);

    // Extreme inputs of their own, each in a diary of two records: the first and the last day
    // the format can name under a menu of 200 items (a tally per day and item would be 730
    // million), a menu of as many items as may be, a menu of one 10 MB line (refused).
    auto smallDiary = [](const QString& folder, const QByteArray& menu) {
        auto check = [](const WriteStatus& s) {
            if (!s.ok())
                qFatal("%s", qPrintable(s.error));
        };
        DiaryStore store(folder);
        check(store.replaceFile(store.filePath(DiaryFiles::Menu), menu));
        const RecordFile file = store.records();
        check(file.append({"0001/01/01", "07:00:00", "項目0", 1, {}, {}}));
        check(file.append({"9999/12/31", "07:00:00", "項目0", 1, {}, {}}));
        check(PrivateFiles(store).write({"ベンチ", "筋トレ", "休養日"}));
        check(SettingsFile(store).writeHelpTour(0));
        check(store.replaceFile(store.filePath(DiaryFiles::Memo), QByteArray()));
    };
    auto menuOf = [](int items) {
        QStringList lines;
        for (int i = 0; i < items; ++i)
            lines.append(QString("項目%1").arg(i));
        QByteArray bytes;
        Cp932::encode(lines.join("\r\n") + "\r\n", bytes);
        return bytes;
    };
    {
        QTemporaryDir extreme;
        smallDiary(extreme.path(), menuOf(200));
        QVector<double> open;
        for (int run = 0; run < runs; ++run) {
            Harness h(extreme.path(), QDate(2026, 12, 20));
            StartUp::run(*h.window);
            paint(h.window.get());
            QElapsedTimer t;
            t.start();
            h.window->findChild<GraphicalButton*>("cmdSyuukei")->click();
            paint(h.window.get());
            open.append(msSince(t));
        }
        report(out, "open the tally view, 0001/01/01 and 9999/12/31, 200 items", open,
               Target{1000, 0}, floorMs);
    }
    for (const auto& [what, menu] :
         {std::pair{QString("start-up, a menu of 10,000 items"), menuOf(MenuFile::MaxItems)},
          std::pair{QString("start-up, one 10 MB line in メニュー.txt (refused)"),
                    QByteArray(10 << 20, 'a') + "\r\n"}}) {
        QTemporaryDir extreme;
        smallDiary(extreme.path(), menu);
        QVector<double> start;
        for (int run = 0; run < runs; ++run) {
            Harness h(extreme.path(), QDate(2026, 12, 20));
            QElapsedTimer t;
            t.start();
            StartUp::run(*h.window);
            paint(h.window.get());
            start.append(msSince(t));
        }
        report(out, what, start, Target{1000, 0}, floorMs);
    }
    reportPeakMemory(out, "peak resident memory (with the extreme inputs)",
                     records > 500'000 ? 2.5 * 300 : 300);
    return 0;
}
