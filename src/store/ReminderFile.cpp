#include "ReminderFile.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "FileUpdate.h"
#include "StoreText.h"

#include <QRegularExpression>

const QString ReminderFile::FileName = QStringLiteral("リマインダー.txt");

namespace {

const QString OnLabel = QStringLiteral("リマインダー");
const QString TimeLabel = QStringLiteral("時刻");
const QString DaysLabel = QStringLiteral("曜日");
const QString RuleLabel = QStringLiteral("条件");
const QString NothingSavedText = QStringLiteral("記録なし");
const QString GoalNotMetText = QStringLiteral("目標未達");
const QString RunEndingText = QStringLiteral("連続が途切れそう");
const QString ConditionSeparator = QStringLiteral("、");
const QString DayNames = QStringLiteral("日月火水木金土");

} // namespace

ReminderFile::ReminderFile(DiaryStore& store) : m_store(&store) {}

QString ReminderFile::path() const
{
    return m_store->filePath(FileName);
}

QString ReminderFile::weekdaysText(const std::array<bool, 7>& days)
{
    QString text;
    for (int i = 0; i < 7; ++i)
        if (days[i])
            text += DayNames[i];
    return text;
}

QString ReminderFile::conditionsText(const ReminderSettings::Conditions& when)
{
    QStringList words;
    if (when.nothingSaved)
        words.append(NothingSavedText);
    if (when.goalNotMet)
        words.append(GoalNotMetText);
    if (when.runEnding)
        words.append(RunEndingText);
    return words.isEmpty() ? NothingSavedText : words.join(ConditionSeparator);
}

bool ReminderFile::parseConditions(const QString& text, ReminderSettings::Conditions& when)
{
    static const QRegularExpression separators(QStringLiteral("[、,，・\\s]+"));
    ReminderSettings::Conditions read{false, false, false};
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
        read.nothingSaved = read.nothingSaved || word == NothingSavedText;
        read.goalNotMet = read.goalNotMet || word == GoalNotMetText;
        read.runEnding = read.runEnding || word == RunEndingText;
    }
    if (!read.any())
        return false;
    when = read;
    return true;
}

ReadResult<ReminderSettings> ReminderFile::read() const
{
    ReadResult<ReminderSettings> result;
    const ReadResult<QStringList> read = StoreText::readFields(*m_store, path());
    result.status = read.status;
    result.error = read.error;
    result.notice = read.notice;
    if (!read.ok())
        return result;
    const QStringList& f = read.value;
    ReminderSettings& s = result.value;
    for (qsizetype i = 0; i + 1 < f.size(); i += 2) {
        const QString label = f[i].trimmed();
        const QString value = f[i + 1].trimmed();
        if (label == OnLabel) {
            s.on = value == QLatin1String("1");
        } else if (label == TimeLabel) {
            const QTime time = QTime::fromString(value, QStringLiteral("H:mm"));
            if (time.isValid())
                s.time = time;
        } else if (label == DaysLabel) {
            for (int d = 0; d < 7; ++d)
                s.weekdays[d] = value.contains(DayNames[d]);
        } else if (label == RuleLabel) {
            parseConditions(value, s.when);
        }
    }
    return result;
}

WriteStatus ReminderFile::write(const ReminderSettings& s) const
{
    const QString target = path();
    const QString rule = conditionsText(s.when);
    const std::pair<QString, QString> lines[] = {
        {OnLabel, s.on ? QStringLiteral("1") : QStringLiteral("0")},
        {TimeLabel, s.time.toString(QStringLiteral("HH:mm"))},
        {DaysLabel, weekdaysText(s.weekdays)},
        {RuleLabel, rule}};
    QList<QByteArray> encoded;
    for (const auto& [label, value] : lines) {
        QByteArray line;
        const bool bare = label == OnLabel;
        if (const QString reason =
                StoreText::encodeFields({{label, label}, {label, value, !bare}}, line);
            !reason.isEmpty())
            return WriteStatus::failure(StoreText::refused(target, reason));
        encoded.append(line);
    }
    const QByteArray content = StoreText::joinLines(encoded);
    return FileUpdate::update(*m_store, FileName, target, FileUpdate::Backup::None,
                              FileUpdate::Basis::Current,
                              [&](const SafeWrite::Snapshot&, QByteArray& out, bool&) {
                                  out = content;
                                  return WriteStatus::success();
                              });
}
