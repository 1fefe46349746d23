// Every control a user operates has a name for assistive technology, in every view.
#include "support/DiaryFixture.h"

#include "ui/AccessibleNames.h"

#include <QAbstractButton>

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void everyOperableControlIsNamed_data();
    void everyOperableControlIsNamed();
    void namesOfTheRecordEntryAndToolbar_data();
    void namesOfTheRecordEntryAndToolbar();

private:
    FrmMain& start(DiaryFixture& d)
    {
        d.writeDiary({QStringLiteral("腹筋"), QStringLiteral("背筋")},
                     {DiaryFixture::record("2008/02/29", "07:00:00", "腹筋", "10")});
        return d.start();
    }
};

void TestAccessibility::everyOperableControlIsNamed_data()
{
    QTest::addColumn<QString>("button");
    for (const char* b : {"cmdMain", "cmdRentai", "cmdTaijyu", "cmdSyuukei", "cmdBunseki",
                          "cmdCale", "cmdMemo", "cmdSettei"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestAccessibility::everyOperableControlIsNamed()
{
    QFETCH(QString, button);
    DiaryFixture d;
    FrmMain& w = start(d);
    if (button != QLatin1String("cmdMain"))
        ctl<QAbstractButton>(w, "cmdRentai")->click();
    w.findChild<QAbstractButton*>(button)->click();
    QStringList unnamed;
    int checked = 0;
    for (QWidget* control : AccessibleNames::operable(&w)) {
        if (!control->isVisibleTo(&w))
            continue;
        ++checked;
        if (control->accessibleName().trimmed().isEmpty())
            unnamed.append(control->objectName() + QLatin1Char(' ') +
                           QString::fromLatin1(control->metaObject()->className()));
    }
    QVERIFY(checked > 11); // the toolbar and the view's own
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void TestAccessibility::namesOfTheRecordEntryAndToolbar_data()
{
    QTest::addColumn<QString>("name");
    const std::pair<const char*, const char*> rows[] = {
        {"cmdTaiHozon", "保存"},   {"cmdDn", "回数を1減らす"}, {"cmdUp", "回数を1増やす"},
        {"txtTaiInp", "回数"},     {"lstAct", "メニュー"},     {"cmdMain", "メイン"},
        {"cmdRentai", "全グラフ"}, {"cmdSettei", "編集"},      {"cmdHelp", "ヘルプ"},
        {"cmdOwari", "終了"},      {"mtvmain", "カレンダー"},
    };
    for (const auto& [control, name] : rows)
        QTest::newRow(control) << QString::fromUtf8(name);
}

void TestAccessibility::namesOfTheRecordEntryAndToolbar()
{
    QFETCH(QString, name);
    DiaryFixture d;
    FrmMain& w = start(d);
    QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->accessibleName(), name);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
