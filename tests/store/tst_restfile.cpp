/*
 * Checks how rest days, given as spans of dates or as weekly days, are read from and written to
 * their file, for one item or, where the item is empty, for the whole diary. Each test has a new
 * temporary folder with a store on it and puts the file there as CP932 bytes. What was read is
 * flattened to one line of text for comparing; what was written is compared byte for byte. The
 * changes to make are short action strings in the data rows, which the test functions split and
 * turn into calls. Lines that cannot be read are told by number and have to outlive changes made
 * around them.
 */
#include "StoreTestUtil.h"

#include "store/DiaryStore.h"
#include "store/RestFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "first-last:item" per span, "毎週:days:item" per weekly rest, "#N" per bad line N.
QString listText(const RestList& list)
{
    // Spans come first, then weekly rests, then bad lines, whatever their order in the file, so
    // only the order within each kind is checked. An empty item leaves the colon at the end, as in
    // "2008/08/10-2008/08/16:".
    QStringList parts;
    for (const RestSpan& s : list.spans)
        parts.append(RestFile::dateText(s.first) + u'-' + RestFile::dateText(s.last) + u':' +
                     s.item);
    for (const WeeklyRest& w : list.weekly)
        parts.append(u"毎週:"_s + RestFile::weekdaysText(w.days) + u':' + w.item);
    for (const RestBadLine& b : list.badLines)
        parts.append(u"#"_s + QString::number(b.lineNumber));
    return parts.join(u' ');
}

QDate day(const QString& text)
{
    return RestFile::parseDate(text);
}

// "-" stands for no days and gives the empty set. Bad letters stop the program with qFatal,
// because QVERIFY leaves by a plain return and cannot be used in a function that returns a value.
WeekdaySet weekdays(const QString& letters)
{
    WeekdaySet days{};
    if (letters != u"-"_s && !RestFile::parseWeekdays(letters, days))
        qFatal("bad weekdays in a test");
    return days;
}

} // namespace

class TestRestFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DiaryStore> m_store;
    QString restPath() const { return m_dir->filePath(RestFile::FileName); }
    // A new RestFile for each call, so that no test can pass because the object remembers what it
    // read or wrote before.
    RestFile file() const { return RestFile(*m_store); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // When this fails, Qt Test does not run the test function, so nothing is written to a
        // folder that was not made.
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<DiaryStore>(m_dir->path());
    }
    void cleanup()
    {
        // The store goes before the folder it works in, which m_dir deletes.
        m_store.reset();
        m_dir.reset();
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("list");
        QTest::newRow("a span, an item's day, weekly rests")
            << sjis(u"\"2008/08/10\",\"2008/08/16\",\"\"\r\n\"2008/03/05\",\"2008/03/05\","
                    u"\"腕立て\"\r\n\"毎週\",\"日土\",\"腕立て\"\r\n\"毎週\",\"水\",\"\"\r\n"_s)
            << u"2008/08/10-2008/08/16: 2008/03/05-2008/03/05:腕立て 毎週:日土:腕立て 毎週:水:"_s;
        // Quotes may be left out and blanks around a field are dropped. A last day that is empty
        // or not there is the first day, and an item that is not there is the whole diary.
        QTest::newRow("short forms: one date, an empty last day, one-digit month and day")
            << sjis(u"\"2008/03/05\"\r\n\"2008/3/6\",,\"腹筋\"\r\n 2008/03/07 , 2008/03/08\r\n"_s)
            << u"2008/03/05-2008/03/05: 2008/03/06-2008/03/06:腹筋 2008/03/07-2008/03/08:"_s;
        // Read as a set and shown from Sunday on, so 土日 comes back as 日土. The line has no line end
        // and is read all the same.
        QTest::newRow("weekdays in any order")
            << sjis(u"\"毎週\",\"土日\",\"a\""_s) << u"毎週:日土:a"_s;
        QTest::newRow("blank lines skipped")
            << sjis(u"\r\n  \r\n\"2008/03/05\"\r\n"_s) << u"2008/03/05-2008/03/05:"_s;
        // In order: a day that does not exist, a last day before the first, a weekday given twice,
        // a letter that is no weekday, no weekdays field, a fourth field, a year of two digits,
        // and empty weekdays. The ninth line is good and must still be read.
        QTest::newRow("bad lines told with their numbers")
            << sjis(u"\"2008/02/30\"\r\n\"2008/03/06\",\"2008/03/05\"\r\n\"毎週\",\"土土\"\r\n"
                    u"\"毎週\",\"X\"\r\n\"毎週\"\r\n\"2008/03/05\",\"\",\"a\",\"b\"\r\n"
                    u"\"08/03/05\"\r\n\"毎週\",\"\",\"a\"\r\n\"2008/03/05\",\"\",\"ok\"\r\n"_s)
            << u"2008/03/05-2008/03/05:ok #1 #2 #3 #4 #5 #6 #7 #8"_s;
        // 0x82 is the first byte of a two-byte character, and the quote after it cannot be the
        // second. Only that line is lost; the next one is read.
        QTest::newRow("bytes that are not CP932 make a bad line")
            << QByteArray("\"\x82\"\r\n\"2008/03/05\"\r\n") << u"2008/03/05-2008/03/05: #1"_s;
    }

    // read.ok() is expected for the rows with bad lines too: such lines are told in the list and
    // do not make the read fail.
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, list);
        writeBytes(restPath(), bytes);
        const ReadResult<RestList> read = file().read();
        QVERIFY(read.ok());
        QCOMPARE(listText(read.value), list);
    }

    // A missing file has a status of its own and an empty list. The calls below could only take
    // away or rename, so with no file they succeed and have nothing to write.
    void missingFileHasNoRestDays()
    {
        const ReadResult<RestList> read = file().read();
        QCOMPARE(read.status, ReadStatus::Missing);
        QVERIFY(read.value.spans.isEmpty() && read.value.weekly.isEmpty());
        // Taking back, renames and deletes do not make the file.
        bool changed = true;
        QVERIFY(file().clear(day(u"2008/03/05"_s), day(u"2008/03/05"_s), QString(), &changed).ok());
        QVERIFY(!changed);
        QVERIFY(file().setWeekly(u"a"_s, WeekdaySet{}).ok());
        QVERIFY(file().renameItem(u"a"_s, u"b"_s).ok());
        QVERIFY(file().keepOnly({}).ok());
        QVERIFY(!QFile::exists(restPath()));
    }

    void writes_data()
    {
        // A null text means that there is no file before the action, which is not the same as an
        // empty one.
        QTest::addColumn<QString>("before");
        // mark FIRST..LAST ITEM | clear FIRST..LAST ITEM | weekly ITEM DAYS | rename OLD NEW |
        // keep A,B ("-": no item, no days)
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");
        QTest::newRow("the first rest day makes the file")
            << QString() << u"mark 2008/03/05..2008/03/05 -"_s
            << u"\"2008/03/05\",\"2008/03/05\",\"\"\r\n"_s;
        // 08/04 touches the span ending on 08/03, and 08/06 the one beginning on 08/07, so the
        // three become 08/01 to 08/09 on the first one's line. The span of 腕立て lies within these
        // dates but is another item's, so it stays, as does the broken line.
        QTest::newRow("spans that overlap or touch join it, in the place of the first")
            << u"\"2008/08/01\",\"2008/08/03\",\"\"\r\nこわれた行\r\n"
               u"\"2008/08/05\",\"2008/08/06\",\"腕立て\"\r\n\"2008/08/07\",\"2008/08/09\",\"\"\r\n"
               u"\"2008/08/20\",\"2008/08/21\",\"\"\r\n"_s
            << u"mark 2008/08/04..2008/08/06 -"_s
            << u"\"2008/08/01\",\"2008/08/09\",\"\"\r\nこわれた行\r\n"
               u"\"2008/08/05\",\"2008/08/06\",\"腕立て\"\r\n\"2008/08/20\",\"2008/08/21\",\"\"\r\n"_s;
        // Spans of different items are not joined, even where one holds the other. The old last
        // line had no line end and gets one before the new line is added.
        QTest::newRow("an item's day beside the whole diary's span")
            << u"\"2008/08/01\",\"2008/08/03\",\"\""_s << u"mark 2008/08/02..2008/08/02 腕立て"_s
            << u"\"2008/08/01\",\"2008/08/03\",\"\"\r\n\"2008/08/02\",\"2008/08/02\",\"腕立て\"\r\n"_s;
        QTest::newRow("a day taken out of a span cuts it in two")
            << u"\"2008/08/10\",\"2008/08/16\",\"\"\r\n"_s << u"clear 2008/08/12..2008/08/12 -"_s
            << u"\"2008/08/10\",\"2008/08/11\",\"\"\r\n\"2008/08/13\",\"2008/08/16\",\"\"\r\n"_s;
        // The first span of 腹筋 lies wholly within 08/01 to 08/15 and goes. The second loses 08/14
        // and 08/15 and now begins on 08/16. The whole diary's span has the same dates as the
        // first and is left alone.
        QTest::newRow("a span taken back over several lines, other items' kept")
            << u"\"2008/08/10\",\"2008/08/12\",\"腹筋\"\r\n\"2008/08/10\",\"2008/08/12\",\"\"\r\n"
               u"\"2008/08/14\",\"2008/08/20\",\"腹筋\"\r\n"_s
            << u"clear 2008/08/01..2008/08/15 腹筋"_s
            << u"\"2008/08/10\",\"2008/08/12\",\"\"\r\n\"2008/08/16\",\"2008/08/20\",\"腹筋\"\r\n"_s;
        QTest::newRow("weekly rest days of an item added")
            << u"\"2008/08/10\",\"2008/08/16\",\"\""_s << u"weekly 腕立て 土日"_s
            << u"\"2008/08/10\",\"2008/08/16\",\"\"\r\n\"毎週\",\"日土\",\"腕立て\"\r\n"_s;
        // The item's first weekly line takes the new days and keeps its place. Its second line has
        // to go, or Monday would still be a rest day.
        QTest::newRow("weekly rest days changed in their place, a second line dropped")
            << u"\"毎週\",\"日\",\"\"\r\n\"毎週\",\"日土\",\"腕立て\"\r\n\"毎週\",\"月\",\"腕立て\"\r\n"_s
            << u"weekly 腕立て 水"_s << u"\"毎週\",\"日\",\"\"\r\n\"毎週\",\"水\",\"腕立て\"\r\n"_s;
        // Both are "-": the item is the whole diary and the set of days is empty. The weekly line
        // of 腕立て is not touched.
        QTest::newRow("no weekly rest days removes the line")
            << u"\"毎週\",\"日\",\"\"\r\n\"毎週\",\"日土\",\"腕立て\"\r\n"_s << u"weekly - -"_s
            << u"\"毎週\",\"日土\",\"腕立て\"\r\n"_s;
        QTest::newRow("rename takes the item's lines along")
            << u"\"2008/03/05\",\"2008/03/05\",\"腹筋\"\r\n\"毎週\",\"日\",\"腹筋\"\r\n"
               u"\"2008/03/06\",\"2008/03/06\",\"\"\r\n"_s
            << u"rename 腹筋 クランチ"_s
            << u"\"2008/03/05\",\"2008/03/05\",\"クランチ\"\r\n\"毎週\",\"日\",\"クランチ\"\r\n"
               u"\"2008/03/06\",\"2008/03/06\",\"\"\r\n"_s;
        // keepOnly() is given the items that remain. Lines of 腹筋 and 背筋 go, while the line with an
        // empty item and the broken one stay, though neither is in the list.
        QTest::newRow("deleted items lose their rest days, the whole diary keeps its own")
            << u"\"2008/03/05\",\"2008/03/05\",\"腹筋\"\r\n\"毎週\",\"日\",\"\"\r\nだめ\r\n"
               u"\"毎週\",\"日\",\"腕立て\"\r\n\"2008/03/06\",\"2008/03/06\",\"背筋\"\r\n"_s
            << u"keep 腕立て"_s
            << u"\"毎週\",\"日\",\"\"\r\nだめ\r\n\"毎週\",\"日\",\"腕立て\"\r\n"_s;
    }

    void writes()
    {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, after);
        if (!before.isNull())
            writeBytes(restPath(), sjis(before));
        const QStringList a = action.split(u' ');
        // Turns "-" into a null string, the whole diary. The action is split at blanks, so an item
        // in it cannot contain one.
        const auto item = [&](int i) { return a[i] == u"-"_s ? QString() : a[i]; };
        WriteStatus status;
        if (a[0] == u"mark"_s || a[0] == u"clear"_s) {
            const QStringList span = a[1].split(u".."_s);
            bool changed = false;
            status = a[0] == u"mark"_s
                         ? file().mark(day(span[0]), day(span[1]), item(2), &changed)
                         : file().clear(day(span[0]), day(span[1]), item(2), &changed);
            // Each mark and clear row alters the file, so the call must say so; the opposite is
            // checked in noChangeWritesNothing().
            QVERIFY(changed);
        } else if (a[0] == u"weekly"_s) {
            status = file().setWeekly(item(1), weekdays(a[2]));
        } else if (a[0] == u"rename"_s) {
            status = file().renameItem(a[1], a[2]);
        } else {
            status = file().keepOnly(a[1].split(u','));
        }
        QVERIFY2(status.ok(), qPrintable(status.error));
        QCOMPARE(readBytes(restPath()), sjis(after));
    }

    // A day that rests already, a span without such a day and the same weekly days are no
    // change: the file keeps its bytes (here a last line without its line end).
    void noChangeWritesNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("marked inside a span") << u"mark 2008/08/11..2008/08/12 -"_s;
        // 08/17 is the day after the span's last, so this also checks that the end is not taken
        // one day too far.
        QTest::newRow("cleared where nothing rests") << u"clear 2008/08/17..2008/08/20 -"_s;
        QTest::newRow("cleared for another item") << u"clear 2008/08/11..2008/08/11 腹筋"_s;
        QTest::newRow("the same weekly days") << u"weekly 腕立て 日土"_s;
    }
    void noChangeWritesNothing()
    {
        QFETCH(QString, action);
        // The last line has neither an item field nor a line end, so a file written anew in the
        // usual form would differ from these bytes.
        const QByteArray before =
            sjis(u"\"毎週\",\"日土\",\"腕立て\"\r\n\"2008/08/10\",\"2008/08/16\""_s);
        writeBytes(restPath(), before);
        const QStringList a = action.split(u' ');
        // Of use to mark and clear only: in the weekly row the third word is the days, and the
        // item is the second.
        const QString item = a[2] == u"-"_s ? QString() : a[2];
        bool changed = true;
        WriteStatus status;
        if (a[0] == u"weekly"_s) {
            // The null pointer says that there are no days shown earlier to check against the
            // file; weeklyChangedOutsideIsRefused() passes them.
            status = file().setWeekly(a[1], weekdays(a[2]), nullptr, &changed);
        } else {
            const QStringList span = a[1].split(u".."_s);
            status = a[0] == u"mark"_s ? file().mark(day(span[0]), day(span[1]), item, &changed)
                                       : file().clear(day(span[0]), day(span[1]), item, &changed);
        }
        QVERIFY2(status.ok(), qPrintable(status.error));
        QVERIFY(!changed);
        QCOMPARE(readBytes(restPath()), before);
    }

    // The backup named in the status must hold the file as it was before the change, not the
    // result of it.
    void changeBackedUp()
    {
        const QByteArray before = sjis(u"\"2008/08/10\",\"2008/08/16\",\"\"\r\n"_s);
        writeBytes(restPath(), before);
        const WriteStatus status = file().clear(day(u"2008/08/10"_s), day(u"2008/08/10"_s), {});
        QVERIFY(status.ok());
        QVERIFY(!status.backupPath.isEmpty());
        QCOMPARE(readBytes(status.backupPath), before);
    }

    void weeklyChangedOutsideIsRefused()
    {
        writeBytes(restPath(), sjis(u"\"毎週\",\"日\",\"腕立て\"\r\n"_s));
        const WeekdaySet shown = file().read().value.weeklyOf(u"腕立て"_s);
        writeBytes(restPath(), sjis(u"\"毎週\",\"月\",\"腕立て\"\r\n"_s)); // another program
        // The days the user was shown go along with the new ones. They were Sunday, the file now
        // has Monday, so the call is refused as a conflict and the other program's line stays.
        const WriteStatus refused = file().setWeekly(u"腕立て"_s, weekdays(u"土"_s), &shown);
        QVERIFY(refused.conflict);
        QVERIFY(refused.error.contains(RestFile::FileName));
        QCOMPARE(readBytes(restPath()), sjis(u"\"毎週\",\"月\",\"腕立て\"\r\n"_s));
    }

    void refusesWhatCannotBeStored()
    {
        // The quote is what encloses a field, so an item with one in it is refused. The error has
        // to name the field, and the refusal must not leave a new file behind.
        const WriteStatus status =
            file().mark(day(u"2008/03/05"_s), day(u"2008/03/05"_s), u"a\"b"_s);
        QVERIFY(!status.ok());
        QVERIFY(status.error.contains(u"項目"_s));
        QVERIFY(!QFile::exists(restPath()));
    }

    void unreadableFileIsTold()
    {
        // Something of that name exists but cannot be read as a file, which must not pass for a
        // missing one: mark() would then start from an empty list.
        QVERIFY(QDir(m_dir->path()).mkdir(RestFile::FileName)); // a folder of that name
        const ReadResult<RestList> read = file().read();
        QCOMPARE(read.status, ReadStatus::Unreadable);
        QVERIFY(read.error.contains(RestFile::FileName));
        QVERIFY(!file().mark(day(u"2008/03/05"_s), day(u"2008/03/05"_s), {}).ok());
    }

    void restDayOf_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("item"); // "-": the whole diary
        QTest::addColumn<bool>("rest");
        // The whole diary rests 08/10 to 08/12 and every Wednesday; 腕立て on 08/21 and every
        // Saturday. 2008/08/13 is a Wednesday, 2008/08/16 a Saturday.
        QTest::newRow("the whole diary's span") << u"2008/08/11"_s << u"-"_s << true;
        QTest::newRow("the whole diary's span is every item's")
            << u"2008/08/12"_s << u"腹筋"_s << true;
        QTest::newRow("the whole diary's weekly day") << u"2008/08/13"_s << u"腕立て"_s << true;
        QTest::newRow("an item's day") << u"2008/08/21"_s << u"腕立て"_s << true;
        // Rest days hold in one direction only: the whole diary's are every item's, but an item's
        // are not the whole diary's.
        QTest::newRow("an item's day is not the whole diary's")
            << u"2008/08/21"_s << u"-"_s << false;
        QTest::newRow("an item's weekly day") << u"2008/08/16"_s << u"腕立て"_s << true;
        QTest::newRow("not another item's") << u"2008/08/16"_s << u"腹筋"_s << false;
        QTest::newRow("a day after the span") << u"2008/08/14"_s << u"腕立て"_s << false;
    }
    void restDayOf()
    {
        QFETCH(QString, date);
        QFETCH(QString, item);
        QFETCH(bool, rest);
        // Written in the short forms: without an item field a line is the whole diary's, and the
        // empty last day makes 08/21 a single day.
        writeBytes(restPath(),
                   sjis(u"\"2008/08/10\",\"2008/08/12\"\r\n\"毎週\",\"水\"\r\n"
                        u"\"2008/08/21\",,\"腕立て\"\r\n\"毎週\",\"土\",\"腕立て\"\r\n"_s));
        const RestList list = file().read().value;
        QCOMPARE(list.isRestDay(day(date), item == u"-"_s ? QString() : item), rest);
    }
};

QTEST_GUILESS_MAIN(TestRestFile)
#include "tst_restfile.moc"
