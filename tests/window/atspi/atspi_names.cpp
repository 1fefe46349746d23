// Every control a user operates has its own name on the accessibility bus (AT-SPI), in every
// view and window, as a screen reader walking the bus finds it: run by run-atspi.sh on a
// virtual display and a private session bus, which walk.py walks with pyatspi.
#include "support/AccessibleNameCheck.h"
#include "support/DiaryFixture.h"
#include "support/NamedWindows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// walk.py's exit status while the window is not on the bus.
constexpr int NotOnTheBusYet = 2;

class TestAtSpiNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namesOnTheBus_data();
    void namesOnTheBus();
};

void TestAtSpiNames::initTestCase()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb") ||
        qEnvironmentVariableIsEmpty("POLARINO_ATSPI_PYTHON"))
        QSKIP("needs a display and the accessibility bus: run through run-atspi.sh");
}

void TestAtSpiNames::namesOnTheBus_data()
{
    QTest::addColumn<QString>("open");
    for (const QString& row : NamedWindows::all())
        QTest::newRow(qPrintable(row)) << row;
}

void TestAtSpiNames::namesOnTheBus()
{
    QFETCH(QString, open);
    DiaryFixture d;
    NamedWindows::start(d);
    std::unique_ptr<MergeWindow> merge;
    QWidget* window = NamedWindows::open(d, open, merge);
    QVERIFY(window && window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The walk asks this program over the bus: the event loop runs while it does. The program
    // and a window just shown reach the bus a moment after: the walk is tried again then.
    QProcess walk;
    for (int attempt = 0; attempt < 20; ++attempt) {
        walk.start(qEnvironmentVariable("POLARINO_ATSPI_PYTHON"),
                   {QStringLiteral(POLARINO_SOURCE_DIR "/tests/window/atspi/walk.py"),
                    QString::number(QCoreApplication::applicationPid()), window->windowTitle()});
        QVERIFY(walk.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return walk.state() == QProcess::NotRunning; }, 120000));
        if (walk.exitStatus() != QProcess::NormalExit || walk.exitCode() != NotOnTheBusYet)
            break;
        QTest::qWait(250);
    }
    QVERIFY2(walk.exitStatus() == QProcess::NormalExit && walk.exitCode() == 0,
             walk.readAllStandardError().constData());

    QList<NamedControl> found;
    for (const QByteArray& line : walk.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject control = QJsonDocument::fromJson(line).object();
        QStringList values;
        for (const QJsonValue& v : control.value(QStringLiteral("values")).toArray())
            values.append(v.toString());
        found.append({control.value(QStringLiteral("where")).toString() + QLatin1Char(' ') +
                          control.value(QStringLiteral("name")).toString(),
                      control.value(QStringLiteral("name")).toString(), values});
    }
    if (qEnvironmentVariableIsSet("POLARINO_ATSPI_SHOW"))
        for (const NamedControl& c : found)
            qInfo("%s", qPrintable(c.where));
    if (qEnvironmentVariableIsSet("POLARINO_ATSPI_SHOW"))
        for (const NamedControl& c : found)
            qInfo("%s", qPrintable(c.where));
    QVERIFY(!found.isEmpty());
    const QStringList faults = nameFaults(found);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestAtSpiNames)
#include "atspi_names.moc"
