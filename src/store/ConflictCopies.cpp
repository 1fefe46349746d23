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

// One line per form a tool gives its copies.
const Tag Tags[] = {
    {"Syncthing", R"(\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7})"},
    {"Nextcloud/ownCloud", R"( \(conflicted copy (?:[^()]+ )?\d{4}-\d{2}-\d{2} \d{6}\))"},
    {"Nextcloud/ownCloud", R"(_conflict(?:[-_][^()]+)?-\d{8}-\d{6})"},
    {"Dropbox", R"( \([^()]+'s conflicted copy(?: \d{4}-\d{2}-\d{2})?(?: \(\d+\))?\))"},
    {"Dropbox", R"( \([^()]*競合コピー(?: \d{4}-\d{2}-\d{2})?(?: \(\d+\))?\))"},
};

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
        if (p.expression.match(normalized).hasMatch()) {
            copy = {name, p.fileName, p.tool};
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
