// When the daily reminder speaks and what it says, without a bus.
#include "cli/ReminderCheck.h"
#include "support/RestText.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Feeds ReminderCheck::decide with settings, a clock time, records, goals and rest days built in
// memory, and compares its decision with text written in the rows. Qt Test runs each slot once for
// every row of the slot with the same name and "_data", so a row's columns must match the names
// and types its slot fetches. A decision to speak is flattened to "summary | body", and a silent
// one to an empty string. The slots share no fields, so every row builds its own input and the
// order of the rows does not matter.
class TestReminderCheck : public QObject
{
    Q_OBJECT

private slots:
    void decide_data()
    {
        // The words are split at single spaces and read by position, so several conditions must be
        // joined without a space, as with 、 in the conditions table.
        QTest::addColumn<QString>("settings"); // on/off, time, weekdays, conditions[, "unreadable"]
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("records"); // items saved today, joined by ","
        QTest::addColumn<QString>("told");    // empty: silent; else summary | body
        // 2008/03/05 is a Wednesday; the goals: 腕立て 100 a day, 腹筋 3 days a week.
        QTest::newRow("off") << "0 20:00 日月火水木金土 記録なし"
                             << "2008/03/05 21:00"
                             << ""
                             << ""
                             << "";
        // One minute short of 20:00; the "nothing saved" row, at exactly 20:00, speaks, so the set
        // time itself already counts.
        QTest::newRow("before the time") << "1 20:00 日月火水木金土 記録なし"
                                         << "2008/03/05 19:59"
                                         << ""
                                         << ""
                                         << "";
        // The weekdays leave out 水, and 2008/03/05 is a Wednesday.
        QTest::newRow("not its weekday") << "1 20:00 日月火木金土 記録なし"
                                         << "2008/03/05 21:00"
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("told today already") << "1 20:00 日月火水木金土 記録なし"
                                            << "2008/03/05 21:00"
                                            << "2008/03/05"
                                            << ""
                                            << "";
        // Told on the day before, which must not silence today. With no records, 腹筋 still needs
        // all 3 of its days this week.
        QTest::newRow("nothing saved") << "1 20:00 日月火水木金土 記録なし"
                                       << "2008/03/05 20:00"
                                       << "2008/03/04"
                                       << ""
                                       << "今日の記録がまだありません | 残り: 腕立て（あと "
                                          "100）・腹筋（今週あと 3日）";
        // 背筋 is not on the menu passed to decide, yet a record of it is enough to count as
        // something saved today.
        QTest::newRow("nothing saved: a record exists") << "1 20:00 日月火水木金土 記録なし"
                                                        << "2008/03/05 21:00"
                                                        << ""
                                                        << "背筋"
                                                        << "";
        // 腹筋 has only 1 of its 3 days this week, but it was done today, so it is not listed as
        // left; 腕立て has nothing of its 100.
        QTest::newRow("goal rule: a goal left") << "1 20:00 日月火水木金土 目標未達"
                                                << "2008/03/05 21:00"
                                                << ""
                                                << "腹筋"
                                                << "今日の目標がまだ残っています | 残り: "
                                                   "腕立て（あと 100）";
        // The record of 腕立て carries a count of 100, exactly its goal, and 腹筋 was done today.
        // Nothing more can be done today, so the rule is silent although the week still lacks 2
        // days.
        QTest::newRow("goal rule: every goal met") << "1 20:00 日月火水木金土 目標未達"
                                                   << "2008/03/05 21:00"
                                                   << ""
                                                   << "腕立て,腹筋"
                                                   << "";
        // "-" means neither records nor goals. With nothing left to list, the body falls back to a
        // general invitation.
        QTest::newRow("nothing saved, no goals on the menu")
            << "1 07:30 水 記録なし"
            << "2008/03/05 08:00"
            << ""
            << "-"
            << "今日の記録がまだありません | ポラリノで今日の記録をつけましょう。";
        // Goals that cannot be read (目標.txt a FIFO, say) are never met.
        QTest::newRow("goal rule: goals unreadable")
            << "1 20:00 日月火水木金土 目標未達 unreadable"
            << "2008/03/05 21:00"
            << ""
            << "腕立て,腹筋"
            << "今日の目標を確かめられません | 「目標.txt」を読み込めませんでした。ポラリノの"
               "「連続記録と目標」で確かめてください。";
        // The summary still follows from the missing record; only the list of what is left gives
        // way to the message about 目標.txt.
        QTest::newRow("nothing saved: goals unreadable")
            << "1 20:00 日月火水木金土 記録なし unreadable"
            << "2008/03/05 21:00"
            << ""
            << ""
            << "今日の記録がまだありません | 「目標.txt」を読み込めませんでした。ポラリノの"
               "「連続記録と目標」で確かめてください。";
        // No goal at all is not every goal met.
        QTest::newRow("goal rule: no goals") << "1 20:00 日月火水木金土 目標未達"
                                             << "2008/03/05 21:00"
                                             << ""
                                             << "-"
                                             << "";
    }

    // Turns a row's words into settings, records and goals, then checks both the text told and the
    // reason, which must be there whether the reminder speaks or not.
    void decide()
    {
        QFETCH(QString, settings);
        QFETCH(QString, now);
        QFETCH(QString, last);
        QFETCH(QString, records);
        QFETCH(QString, told);
        const QStringList s = settings.split(u' ');
        ReminderSettings r;
        r.on = s[0] == u"1"_s;
        r.time = QTime::fromString(s[1], u"HH:mm"_s);
        const QString names = u"日月火水木金土"_s;
        // Index 0 is Sunday and 6 is Saturday, so Wednesday is 3. QDate::dayOfWeek() counts
        // differently, from Monday as 1 to Sunday as 7.
        for (int d = 0; d < 7; ++d)
            r.weekdays[d] = s[2].contains(names[d]);
        QVERIFY(ReminderFile::parseConditions(s[3], r.when));
        QVector<DiaryRecord> list;
        const bool noGoals = records == u"-"_s;
        // Empty parts are skipped so that an empty column gives no records instead of one with an
        // empty item name. Each record gets the count 100, which alone meets the daily goal of
        // 腕立て.
        for (const QString& item : records.split(u',', Qt::SkipEmptyParts))
            if (!noGoals)
                list.append({u"2008/03/05"_s, u"07:00:00"_s, item, 100, {}, {}});
        GoalList goals;
        if (!noGoals) {
            goals.goals.append({u"腕立て"_s, Goal{0, 100.0f}});
            goals.goals.append({u"腹筋"_s, Goal{3, std::nullopt}});
        }
        // value(4) gives an empty string where the fifth word is absent, so rows of four words
        // count as readable; s[4] would be out of range there.
        const bool readable = s.value(4) != u"unreadable"_s;
        // Unreadable goals arrive as an empty list with the flag false, while a diary without
        // goals is an empty list with the flag true. The flag is all that tells the two apart. An
        // empty "last" column parses to an invalid date, which stands for never told.
        const ReminderCheck::Decision d = ReminderCheck::decide(
            r, QDateTime::fromString(now, u"yyyy/MM/dd HH:mm"_s),
            QDate::fromString(last, u"yyyy/MM/dd"_s), list, {u"腕立て"_s, u"腹筋"_s},
            readable ? goals : GoalList(), readable);
        QCOMPARE(d.notify ? d.summary + u" | "_s + d.body : QString(), told);
        QVERIFY(!d.why.isEmpty());
        // Never "met" for goals unknown or none.
        QVERIFY(!d.why.contains(u"達成しています"_s) || (readable && !noGoals));
        // Silence under the goals' rule without goals must be explained by their absence; the row
        // that speaks without goals is passed over.
        if (noGoals && r.when.goalNotMet && !d.notify)
            QVERIFY2(d.why.contains(u"目標がない"_s), qPrintable(d.why));
    }

    // Conditions ticked together: it speaks when any holds, titled by nothing saved where
    // nothing is, else by the first that holds; a run ends today when its last day is before
    // today (passing over rest days) and today is no rest day of its own. Wednesday 2008/03/05
    // at 21:00 (the week began on Sunday 2008/03/02); the goals as above, every count 100.
    void conditions_data()
    {
        // Rows can tick several conditions, joined by 、, and one notification has to cover those
        // that hold.
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QString>("records"); // "mm/dd item" of 2008, joined by ","
        QTest::addColumn<QString>("rest");    // see restOf
        QTest::addColumn<QString>("told");    // empty: silent (then the why); else summary | body
        // 腕立て has 03/03 and 03/04, a run of 2 days, and 腹筋 has 03/04 alone, a run of 1; the diary
        // as a whole has both days, so 2. One day of 腹筋 this week leaves 2 of 3.
        QTest::newRow("a run ending, nothing saved")
            << "連続が途切れそう"
            << "03/03 腕立て,03/04 腕立て,03/04 腹筋"
            << ""
            << "今日の記録がまだありません | 残り: 腕立て（あと 100）・腹筋（今週あと 2日）\n"
               "今日記録すると続く連続: 日記全体 2日・腕立て 2日・腹筋 1日";
        // Today's 腹筋 already carries on its own run and the diary's, so only the run of 腕立て is at
        // stake. Something is saved today, so the summary names the run.
        QTest::newRow("today's record keeps the diary's run, an item's ends")
            << "連続が途切れそう"
            << "03/04 腕立て,03/04 腹筋,03/05 腹筋"
            << ""
            << "連続記録が今日で途切れそうです | 残り: 腕立て（あと 100）\n"
               "今日記録すると続く連続: 腕立て 1日";
        // The only run ends on today itself, not before it, and 腹筋 has no run to lose.
        QTest::newRow("no run to end") << "連続が途切れそう"
                                       << "03/05 腕立て"
                                       << ""
                                       << "why: 今日で途切れる連続記録はありません。";
        // The rest day on 03/04 bridges the gap from 03/03 to today but adds nothing to the
        // length, so the run is 1 day, not 2.
        QTest::newRow("a run over yesterday's rest day")
            << "連続が途切れそう"
            << "03/03 腕立て"
            << "2008/03/04"
            << "今日の記録がまだありません | 残り: 腕立て（あと 100）・腹筋（今週あと 3日）\n"
               "今日記録すると続く連続: 日記全体 1日・腕立て 1日";
        // 腕立て drops out of both lists, what is left and the runs that end, while the diary's own
        // run still needs a record today.
        QTest::newRow("an item at rest today: its run stays")
            << "連続が途切れそう"
            << "03/04 腕立て,03/04 腹筋"
            << "腕立て:2008/03/05"
            << "今日の記録がまだありません | 残り: 腹筋（今週あと 2日）\n"
               "今日記録すると続く連続: 日記全体 1日・腹筋 1日";
        QTest::newRow("nothing saved or a goal left: the goal holds")
            << "記録なし、目標未達"
            << "03/05 腹筋"
            << ""
            << "今日の目標がまだ残っています | 残り: 腕立て（あと 100）";
        QTest::newRow("nothing saved and a run ending: both told")
            << "記録なし、連続が途切れそう"
            << "03/04 腹筋"
            << ""
            << "今日の記録がまだありません | 残り: 腕立て（あと 100）・腹筋（今週あと 2日）\n"
               "今日記録すると続く連続: 日記全体 1日・腹筋 1日";
        // Both conditions hold and the goal comes first, so it gives the summary; the ending run
        // is added as a second line of the body.
        QTest::newRow("a goal left and a run ending, something saved")
            << "目標未達、連続が途切れそう"
            << "03/04 腕立て,03/05 腹筋"
            << ""
            << "今日の目標がまだ残っています | 残り: 腕立て（あと 100）\n"
               "今日記録すると続く連続: 腕立て 1日";
        // The reasons are joined in the order of the conditions, with nothing between the
        // sentences.
        QTest::newRow("all three silent: each says why")
            << "記録なし、目標未達、連続が途切れそう"
            << "03/04 腕立て,03/05 腕立て,03/05 腹筋"
            << ""
            << "why: "
               "今日の記録があります。今日の目標はすべて達成しています。今日で途切れる連続記録は"
               "ありません。";
    }

    void conditions()
    {
        QFETCH(QString, conditions);
        QFETCH(QString, records);
        QFETCH(QString, rest);
        QFETCH(QString, told);
        // The time and weekdays keep their defaults, and the rows that speak rely on those letting
        // a Wednesday at 21:00 through.
        ReminderSettings r;
        r.on = true;
        QVERIFY(ReminderFile::parseConditions(conditions, r.when));
        QVector<DiaryRecord> list;
        for (const QString& entry : records.split(u',', Qt::SkipEmptyParts)) {
            // "03/04 腹筋" becomes a record of 腹筋 on 2008/03/04; an entry without the space would
            // have no parts[1].
            const QStringList parts = entry.split(u' ');
            list.append({u"2008/"_s + parts[0], u"07:00:00"_s, parts[1], 100, {}, {}});
        }
        GoalList goals;
        goals.goals.append({u"腕立て"_s, Goal{0, 100.0f}});
        goals.goals.append({u"腹筋"_s, Goal{3, std::nullopt}});
        const ReminderCheck::Decision d =
            ReminderCheck::decide(r, QDateTime(QDate(2008, 3, 5), QTime(21, 0)), QDate(), list,
                                  {u"腕立て"_s, u"腹筋"_s}, goals, true, restOf(rest));
        // The prefix "why: " is 5 characters long, so mid(5) is the exact reason expected from a
        // silent check.
        if (told.startsWith(u"why: "_s)) {
            QVERIFY(!d.notify);
            QCOMPARE(d.why, told.mid(5));
        } else {
            QCOMPARE(d.notify ? d.summary + u" | "_s + d.body : QString(), told);
        }
    }

    // Silent on the whole diary's rest days; an item's goals do not count on its own. Nothing
    // is saved on Wednesday 2008/03/05; the goals as above.
    void restDays_data()
    {
        QTest::addColumn<QString>("rest"); // see restOf
        QTest::addColumn<QString>("told");
        // Today lies in the middle of the range, so neither of its ends decides the result.
        QTest::newRow("a rest day of the whole diary") << "2008/03/04..2008/03/06"
                                                       << "";
        QTest::newRow("every Wednesday") << "毎週:水"
                                         << "";
        // Rest for one item does not silence the diary: 腕立て leaves the list and 腹筋 stays.
        QTest::newRow("an item's rest day")
            << "腕立て:2008/03/05"
            << "今日の記録がまだありません | 残り: 腹筋（今週あと 3日）";
        QTest::newRow("a rest day yesterday")
            << "2008/03/04"
            << "今日の記録がまだありません | 残り: 腕立て（あと 100）・腹筋（今週あと 3日）";
    }

    void restDays()
    {
        QFETCH(QString, rest);
        QFETCH(QString, told);
        // The conditions are left at their defaults as well, so these rows also depend on the
        // default settings speaking when nothing is saved.
        ReminderSettings r;
        r.on = true;
        GoalList goals;
        goals.goals.append({u"腕立て"_s, Goal{0, 100.0f}});
        goals.goals.append({u"腹筋"_s, Goal{3, std::nullopt}});
        const ReminderCheck::Decision d =
            ReminderCheck::decide(r, QDateTime(QDate(2008, 3, 5), QTime(21, 0)), QDate(), {},
                                  {u"腕立て"_s, u"腹筋"_s}, goals, true, restOf(rest));
        QCOMPARE(d.notify ? d.summary + u" | "_s + d.body : QString(), told);
        // Checking the reason shows that the rest day caused the silence, not the time, the
        // weekday or a condition.
        if (told.isEmpty())
            QCOMPARE(d.why, u"今日は休みの日です。"_s);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestReminderCheck)
#include "tst_remindercheck.moc"
