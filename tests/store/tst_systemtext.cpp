/*
 * Checks the Japanese wording SystemText::reason gives for system errors. One overload takes a
 * bare errno value and is run through a table of them; the other takes a failed QFile with the
 * errno saved after the call, and falls back on Qt's own error when that number is 0.
 */
#include "store/SystemText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

class TestSystemText : public QObject
{
    Q_OBJECT

private slots:
    // The common errno values in our words; the system's own text never stands alone.
    void theCommonErrorsInOurWords_data()
    {
        // The rows use the errno macros, not numbers, because the values differ between platforms.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("words");
        QTest::newRow("ENOENT") << ENOENT << u"ファイルかフォルダが見つかりません"_s;
        QTest::newRow("EACCES") << EACCES << u"アクセスする権限がありません"_s;
        QTest::newRow("EPERM") << EPERM << u"この操作は許可されていません"_s;
        QTest::newRow("ENOSPC") << ENOSPC << u"ディスクの空きがありません"_s;
        QTest::newRow("EDQUOT") << EDQUOT << u"ディスクの使用量の上限を超えます"_s;
        QTest::newRow("EROFS") << EROFS << u"読み取り専用のディスクです"_s;
        QTest::newRow("EIO") << EIO << u"ディスクの読み書きでエラーが起きました"_s;
        QTest::newRow("EEXIST") << EEXIST << u"同じ名前のものがすでにあります"_s;
        QTest::newRow("EISDIR") << EISDIR << u"ファイルではなくフォルダです"_s;
        QTest::newRow("ENOTDIR") << ENOTDIR << u"途中にフォルダでないものがあります"_s;
        QTest::newRow("ENOTEMPTY") << ENOTEMPTY << u"フォルダが空ではありません"_s;
        QTest::newRow("EBUSY") << EBUSY << u"ほかのプログラムが使っています"_s;
        QTest::newRow("ETXTBSY") << ETXTBSY << u"ほかのプログラムが使っています"_s;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << u"名前が長すぎます"_s;
        QTest::newRow("ELOOP") << ELOOP << u"リンクをたどれません"_s;
        QTest::newRow("EMLINK") << EMLINK << u"リンクが多すぎます"_s;
        QTest::newRow("EXDEV") << EXDEV << u"別のディスクへは移せません"_s;
        QTest::newRow("EFBIG") << EFBIG << u"ファイルが大きすぎます"_s;
        // EMFILE is the limit of the process and ENFILE that of the whole system; both get the
        // same words.
        QTest::newRow("EMFILE") << EMFILE << u"開いているファイルが多すぎます"_s;
        QTest::newRow("ENFILE") << ENFILE << u"開いているファイルが多すぎます"_s;
        QTest::newRow("ENOMEM") << ENOMEM << u"メモリが足りません"_s;
        QTest::newRow("EAGAIN") << EAGAIN
                                << u"一時的に使えません。しばらくしてからもう一度試してください"_s;
        QTest::newRow("EINTR") << EINTR << u"途中で中断されました"_s;
        QTest::newRow("EINVAL") << EINVAL << u"このファイルには使えない操作です"_s;
        QTest::newRow("ENOTSUP") << ENOTSUP << u"このファイルシステムでは使えない操作です"_s;
        QTest::newRow("ENOLCK") << ENOLCK << u"ロックを使えません"_s;
        QTest::newRow("ENXIO") << ENXIO << u"装置が見つかりません"_s;
        QTest::newRow("ENODEV") << ENODEV << u"装置が見つかりません"_s;
        QTest::newRow("ESTALE")
            << ESTALE << u"ネットワーク上のファイルが古くなっています。開き直してください"_s;
        QTest::newRow("ETIMEDOUT") << ETIMEDOUT << u"ネットワークのディスクが応答しません"_s;
        QTest::newRow("EBADF") << EBADF << u"ファイルが閉じられています"_s;
        // Any other: named as the system's, its own text in parentheses.
        QTest::newRow("ENOLINK") << ENOLINK
                                 << u"システムのエラー (%1)"_s.arg(
                                        QString::fromLocal8Bit(std::strerror(ENOLINK)));
        // 0 means that no error was recorded. It has words of its own, since strerror(0) would
        // describe a success.
        QTest::newRow("none") << 0 << u"原因のわからないエラー"_s;
    }

    void theCommonErrorsInOurWords()
    {
        QFETCH(int, error);
        QFETCH(QString, words);
        // The comparison is exact, so a wording changed in SystemText must change in the table
        // too. The ENOLINK row calls strerror at run time and so follows the C library and its
        // locale.
        QCOMPARE(SystemText::reason(error), words);
    }

    // A QFile's failure: errno as it stood after the call when there is one, else the kind Qt
    // names with its text in parentheses.
    void aFileFailureIsToldTheSameWay()
    {
        QTemporaryDir dir;
        QFile missing(dir.filePath(u"nothing/here.txt"_s));
        // A call that succeeds need not reset errno, so a value left from earlier could otherwise
        // pass for this failure's.
        errno = 0;
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        // Copied before reason() is called, as later library calls may overwrite errno.
        const int error = errno;
        QCOMPARE(SystemText::reason(missing, error), u"ファイルかフォルダが見つかりません"_s);

        // A path starting with ":/" is looked up in Qt's compiled-in resources, not on the disk,
        // so this failure has no errno of its own to report.
        QFile resource(u":/no-such-resource"_s);
        QVERIFY(!resource.open(QIODevice::ReadOnly));
        // With 0 the words come from the file's error, here a failed open, and not from the "none"
        // row above. The expected text takes errorString() from the same object, so it holds
        // whatever Qt's wording is.
        QCOMPARE(SystemText::reason(resource, 0), u"開けません (%1)"_s.arg(resource.errorString()));
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include has to follow the class,
// because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestSystemText)
#include "tst_systemtext.moc"
