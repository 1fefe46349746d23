#include "document/Dialogs.h"
#include "scenario/ScenarioRunner.h"
#include "support/Controls.h"
#include "ui/GraphicalButton.h"
#include "window/FrmMain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// The runner's own failures: every one names the line and the reason.
class TestScenarioRunner : public QObject
{
    Q_OBJECT
private slots:
    void failures_data();
    void failures();
    void dumpsBeforeAFailureArePrinted();
    void confirmationNeedsAnAnswer();
    void usageErrors();

private:
    // A diary of six empty files: no records, so only imgNashi of the four faces shows.
    static QString emptyDiary();
};

QString TestScenarioRunner::emptyDiary()
{
    return QStringLiteral(
        "emptyfile データ.txt\nemptyfile メニュー.txt\nemptyfile プライベート.txt\n"
        "emptyfile テーマ.txt\nemptyfile メモ.TXT\nemptyfile 設定.txt\n");
}

void TestScenarioRunner::failures_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown command")
        << QStringLiteral("today 2008/03/01\n\n# a comment\nfrobnicate cmdMain\n")
        << QStringLiteral("line 4: unknown command \"frobnicate\"");
    QTest::newRow("unknown control") << emptyDiary() + QStringLiteral("start\nclick cmdNothing\n")
                                     << QStringLiteral("line 8: unknown control cmdNothing");
    QTest::newRow("click before start")
        << QStringLiteral("click cmdMain\n")
        << QStringLiteral("line 1: the window has not been started (no start step yet)");
    QTest::newRow("click on an invisible control")
        << emptyDiary() + QStringLiteral("start\nclick imgkana\n")
        << QStringLiteral("line 8: imgkana is not visible");
    QTest::newRow("click after the end")
        << emptyDiary() + QStringLiteral("start\nclose\nclick cmdMain\n")
        << QStringLiteral("line 9: the program has ended");
    QTest::newRow("answers left over")
        << QStringLiteral("input 名前\n# the confirmation never comes\nanswer ok\n")
        << QStringLiteral("line 1: input left over: no input box took it");
    QTest::newRow("a save-file answer left over")
        << QStringLiteral("savefile out.csv\nanswer ok\n")
        << QStringLiteral("line 1: savefile left over: no save-file dialog took it");
    QTest::newRow("a save-file dialog without an answer")
        << emptyDiary() + QStringLiteral("today 2008/03/01\nstart\nkey cmdMain Ctrl+E\n")
        << QStringLiteral("line 9: unanswered save-file dialog \"CSV に書き出す\": ") +
               QDir(QDir::homePath()).filePath(QStringLiteral("ポラリノ_20080301.csv"));
    QTest::newRow("a key with Control that is not known")
        << emptyDiary() + QStringLiteral("start\nkey cmdMain Ctrl+é\n")
        << QStringLiteral("line 8: unknown key \"Ctrl+é\" (known: Enter, Up, Down, Escape, Tab, "
                          "Left, Right, Home, End, PageUp, PageDown, Backspace, Delete, Space, "
                          "F1, F2, 0 … 9, Ctrl+A … Ctrl+Z, Ctrl+ or Ctrl+Shift+ with any of these, "
                          "Alt+A … Alt+Z, Alt+ with any of these)");
    QTest::newRow("file without endfile")
        << QStringLiteral("file メニュー.txt\n腹筋\n")
        << QStringLiteral("line 1: file メニュー.txt has no endfile");
    QTest::newRow("wait without milliseconds")
        << QStringLiteral("wait a while\n")
        << QStringLiteral("line 1: wait needs milliseconds from 0 to 60000, not \"a while\"");
    QTest::newRow("character outside CP932")
        << QStringLiteral("file メニュー.txt\n腹筋\nş\nendfile\n")
        << QStringLiteral("line 3: 「ş」(U+015F) cannot be written in CP932");
}

void TestScenarioRunner::failures()
{
    QFETCH(QString, scenario);
    QFETCH(QString, error);
    QString out;
    QTextStream stream(&out);
    QString actual;
    QCOMPARE(ScenarioRunner::run(scenario, QString(), stream, actual), 1);
    QCOMPARE(actual, error);
}

void TestScenarioRunner::dumpsBeforeAFailureArePrinted()
{
    QString out;
    QTextStream stream(&out);
    QString error;
    QCOMPARE(ScenarioRunner::run(QStringLiteral("dump help\nbogus\ndump help\n"), QString(), stream,
                                 error),
             1);
    QCOMPARE(out, QStringLiteral(
                      "{\"name\":\"help\",\"kind\":\"help\",\"requests\":[],\"open\":false}\n"));
    QCOMPARE(error, QStringLiteral("line 2: unknown command \"bogus\""));
}

void TestScenarioRunner::confirmationNeedsAnAnswer()
{
    // No view asks for a confirmation on cmdMain: the test makes it ask.
    const QString scenario = emptyDiary() + QStringLiteral("start\nanswer cancel\nclick cmdMain\n"
                                                           "dump messages\nclick cmdMain\n");
    QTemporaryDir dir;
    QString out;
    QTextStream stream(&out);
    ScenarioRunner runner(dir.path(), stream);
    connect(&runner, &ScenarioRunner::started, this, [](FrmMain* window) {
        connect(ctl<GraphicalButton>(*window, "cmdMain"), &QAbstractButton::clicked, window,
                [window] {
                    window->diary().dialogs().confirm(QStringLiteral("確認"),
                                                      QStringLiteral("よろしいですか"));
                });
    });
    QCOMPARE(runner.execute(scenario), 1);
    QCOMPARE(runner.error(),
             QStringLiteral("line 11: unanswered confirmation \"確認\": よろしいですか"));
    QVERIFY2(out.contains(QStringLiteral(
                 "{\"type\":\"message\",\"title\":\"確認\",\"text\":\"よろしいですか\","
                 "\"icon\":\"warning\",\"buttons\":\"okcancel\",\"answer\":\"cancel\"}")),
             qPrintable(out));
}

void TestScenarioRunner::usageErrors()
{
    QProcess process;
    process.start(QStringLiteral(POLARINO_SCENARIO_EXE), {});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 2);
    process.start(QStringLiteral(POLARINO_SCENARIO_EXE), {QStringLiteral("/nonexistent/x.scn")});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 2);
}

QTEST_MAIN(TestScenarioRunner)
#include "tst_scenariorunner.moc"
