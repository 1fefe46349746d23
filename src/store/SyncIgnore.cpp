#include "SyncIgnore.h"

#include "SafeWrite.h"

#include <QDir>
#include <QFileInfo>

namespace SyncIgnore {

namespace {

const QString IgnoreName = QStringLiteral(".stignore");
const QString MarkerName = QStringLiteral(".stfolder");

// The pattern a line of the file stands for: Syncthing's prefixes ((?d) delete, (?i) case)
// and an anchor at the folder's root or at any depth say the same about the name.
QString patternOf(QString line)
{
    line = line.trimmed();
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const QLatin1String prefix : {QLatin1String("(?d)"), QLatin1String("(?i)")})
            if (line.startsWith(prefix)) {
                line = line.mid(prefix.size());
                stripped = true;
            }
    }
    if (line.startsWith(QLatin1String("**/")))
        return line.mid(3);
    const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? line.mid(slash + 1) : line;
}

} // namespace

QStringList lines()
{
    return {QStringLiteral("polarino.lock"), QStringLiteral(".polarino-*.tmp")};
}

QString mark()
{
    return QStringLiteral("// ポラリノ: ロックと保存中の一時ファイルは送らない");
}

QString syncthingRoot(const QString& diaryFolder)
{
    QDir dir(QFileInfo(diaryFolder).absoluteFilePath());
    for (;;) {
        if (QFileInfo::exists(dir.filePath(MarkerName)))
            return dir.path();
        if (!dir.cdUp())
            return QString();
    }
}

Outcome ensure(SystemCalls& calls, const QString& diaryFolder)
{
    Outcome outcome;
    const QString root = syncthingRoot(diaryFolder);
    if (root.isEmpty())
        return outcome;
    outcome.ignoreFile = QDir(root).filePath(IgnoreName);
    const ReadResult<QByteArray> read = SafeWrite::readCurrent(outcome.ignoreFile);
    SafeWrite::Snapshot before;
    if (!SafeWrite::snapshotOf(read, before)) {
        outcome.status = WriteStatus::failure(read.error);
        return outcome;
    }
    const QString text = QString::fromUtf8(before.bytes);
    QStringList patterns;
    bool marked = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        marked = marked || line.trimmed() == mark();
        patterns.append(patternOf(line));
    }
    if (marked)
        return outcome; // added once already: what the user did with the lines since stays
    QStringList missing;
    for (const QString& line : lines())
        if (!patterns.contains(line))
            missing.append(line);
    if (missing.isEmpty())
        return outcome;

    const QByteArray end = before.bytes.contains("\r\n") ? "\r\n" : "\n";
    QByteArray content = before.bytes;
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += end;
    content += mark().toUtf8() + end;
    for (const QString& line : missing)
        content += line.toUtf8() + end;
    outcome.status = SafeWrite::replace(calls, outcome.ignoreFile, before, content);
    if (outcome.status.ok())
        outcome.added = missing;
    return outcome;
}

} // namespace SyncIgnore
