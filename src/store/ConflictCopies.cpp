#include "ConflictCopies.h"

#include "DiaryFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Tag
{
    const char* tool;
    const char* pattern; // what stands between the file's base name and its extension
};

// One line per form a tool gives its copies; the date and the time of day the tool puts in
// the name, where it does, are the groups "date" and "time".
const Tag Tags[] = {
    {"Syncthing", R"(\.sync-conflict-(?<date>\d{8})-(?<time>\d{6})-[A-Z0-9]{7})"},
    {"Nextcloud/ownCloud",
     R"( \(conflicted copy (?:[^()]+ )?(?<date>\d{4}-\d{2}-\d{2}) (?<time>\d{6})\))"},
    {"Nextcloud/ownCloud", R"(_conflict(?:[-_][^()]+)?-(?<date>\d{8})-(?<time>\d{6}))"},
    {"Dropbox", R"( \([^()]+'s conflicted copy(?: (?<date>\d{4}-\d{2}-\d{2}))?(?: \(\d+\))?\))"},
    {"Dropbox", R"( \([^()]*競合コピー(?: (?<date>\d{4}-\d{2}-\d{2}))?(?: \(\d+\))?\))"},
};

// The time in the name: a date alone stands for its midnight.
QDateTime madeIn(const QRegularExpressionMatch& match)
{
    QString date = match.captured(QStringLiteral("date"));
    date.remove(QLatin1Char('-'));
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        return QDateTime();
    const QString time = match.captured(QStringLiteral("time"));
    const QTime at =
        time.isEmpty() ? QTime(0, 0) : QTime::fromString(time, QStringLiteral("HHmmss"));
    return at.isValid() ? QDateTime(day, at) : QDateTime();
}

struct Pattern
{
    QString fileName;
    QString tool;
    QRegularExpression expression;
};

QVector<Pattern> patternsOf(const QString& file)
{
    QVector<Pattern> list;
    const QFileInfo info(file);
    const QString base = QRegularExpression::escape(info.completeBaseName());
    const QString suffix = QRegularExpression::escape(info.suffix());
    for (const Tag& tag : Tags)
        list.append(
            {file, QString::fromLatin1(tag.tool),
             QRegularExpression(
                 QStringLiteral("^%1%2\\.%3$").arg(base, QString::fromUtf8(tag.pattern), suffix),
                 QRegularExpression::CaseInsensitiveOption |
                     QRegularExpression::UseUnicodePropertiesOption)});
    return list;
}

const QVector<Pattern>& patterns()
{
    static const QVector<Pattern> all = [] {
        QVector<Pattern> list;
        for (const QString& file : ConflictCopies::diaryFiles())
            list += patternsOf(file);
        return list;
    }();
    return all;
}

bool matchAny(const QVector<Pattern>& among, const QString& name, ConflictCopies::Copy& copy)
{
    const QString normalized = name.normalized(QString::NormalizationForm_C);
    for (const Pattern& p : among) {
        const QRegularExpressionMatch found = p.expression.match(normalized);
        if (found.hasMatch()) {
            copy = {name, p.fileName, p.tool, madeIn(found)};
            return true;
        }
    }
    return false;
}

} // namespace

namespace ConflictCopies {

QStringList diaryFiles()
{
    return {DiaryFiles::Data, DiaryFiles::Menu, DiaryFiles::Memo, DiaryFiles::Private,
            DiaryFiles::Theme};
}

bool match(const QString& name, Copy& copy)
{
    return matchAny(patterns(), name, copy);
}

bool matchOf(const QString& name, const QString& fileName, Copy& copy)
{
    return matchAny(patternsOf(fileName), name, copy);
}

QVector<Copy> find(const QString& folder)
{
    QVector<Copy> copies;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        Copy copy;
        if (match(name, copy))
            copies.append(copy);
    }
    return copies;
}

} // namespace ConflictCopies
