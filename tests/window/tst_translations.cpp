// Qt's own texts in the program's boxes are Japanese once the translations are installed.
#include "window/AppSetup.h"
#include "window/MessageBoxDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Checks that the Cancel button of the program's boxes reads in Japanese. The translations are
// installed once, before the first data row; each row then opens one kind of box through
// MessageBoxDialogs. The call that opens a box blocks, so a timer set beforehand reads and clicks
// the button from inside the box's own event loop.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cancelButtonsSpeakJapanese_data();
    void cancelButtonsSpeakJapanese();
};

void TestTranslations::initTestCase()
{
    // A failure here makes Qt Test skip the data rows, so a missing file isn't reported as wrong
    // button texts.
    QVERIFY2(AppSetup::installTranslations(), "qtbase_ja.qm (qt6-translations-l10n) is missing");
}

void TestTranslations::cancelButtonsSpeakJapanese_data()
{
    QTest::addColumn<std::function<void(Dialogs&)>>("show");
    QTest::newRow("confirmation") << std::function<void(Dialogs&)>(
        [](Dialogs& d) { d.confirm(QStringLiteral("クリア確認"), QStringLiteral("消しますか")); });
    QTest::newRow("input box") << std::function<void(Dialogs&)>(
        [](Dialogs& d) { d.input(QStringLiteral("新しい項目"), QStringLiteral("追加")); });
}

void TestTranslations::cancelButtonsSpeakJapanese()
{
    QFETCH(std::function<void(Dialogs&)>, show);
    MessageBoxDialogs dialogs;
    QStringList texts;
    // Read while the box is open, then cancel it.
    QTimer::singleShot(0, [&texts] {
        QWidget* box = QApplication::activeModalWidget();
        // With no box open, texts stays empty and the comparison at the end fails.
        if (!box)
            return;
        for (QDialogButtonBox* buttons : box->findChildren<QDialogButtonBox*>())
            if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
                texts.append(cancel->text());
                cancel->click();
            }
    });
    show(dialogs);
    // Exactly one Cancel button must have been read: none or two fail as well.
    QCOMPARE(texts, QStringList{QStringLiteral("キャンセル")});
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
