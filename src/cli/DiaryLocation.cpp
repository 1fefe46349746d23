/*
 * Decides which folder holds the diary and makes it usable. choose() and defaultFolder() only work
 * out a path and create nothing; prepare() then touches the disk. open() runs both in that order
 * and returns an empty string once it has told the user of a problem.
 */
#include "cli/DiaryLocation.h"

#include "document/Dialogs.h"
#include "store/DiaryFiles.h"
#include "store/DiaryFolder.h"
#include "store/SystemText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>
#include <cerrno>
#include <sys/stat.h>

namespace DiaryLocation {

QString userFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/polarino"));
}

bool holdsDiary(const QString& folder)
{
    const DiaryFolder diary(folder);
    return diary.exists(DiaryFiles::Data) && diary.exists(DiaryFiles::Menu);
}

QString defaultFolder(const QString& workingDir, const QString& userFolder)
{
    return QDir::cleanPath(holdsDiary(workingDir) ? QDir(workingDir).absolutePath() : userFolder);
}

QString choose(const QString& given, bool userDiary, const QString& workingDir,
               const QString& userFolder)
{
    // A given folder wins over --user-diary. An absolute one stays as it is; "../d" from /home/u/w
    // becomes /home/u/d.
    if (!given.isEmpty())
        return QDir::cleanPath(QDir(workingDir).absoluteFilePath(given));
    return userDiary ? QDir::cleanPath(userFolder) : defaultFolder(workingDir, userFolder);
}

namespace {

// Creates the folder and every missing parent, each readable only by the user (a diary is
// private); an existing parent keeps its permissions. Empty, or the system's reason.
QString makeFolders(const QString& folder)
{
    // Walks up to the first path that exists. If only /a exists, /a/b/c gives the list /a/b,
    // /a/b/c: parents first, as mkdir() needs them.
    QStringList missing;
    for (QString path = folder; !QFileInfo(path).exists();) {
        // exists() follows links, so a link without a target looks missing. mkdir() would answer
        // EEXIST for it, which is taken as success below.
        if (QFileInfo(path).isSymLink())
            return QStringLiteral("リンク先がありません");
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        // The root is its own parent; without this stop the walk would not end.
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& path : missing) {
        // EEXIST means that the folder appeared since the walk, which is fine; prepare() still
        // checks that the result is a folder.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return SystemText::reason(errno);
    }
    return QString();
}

} // namespace

QString prepare(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    QFileInfo info(folder);
    if (!info.exists()) {
        const QString reason = makeFolders(folder);
        if (!reason.isEmpty())
            return QStringLiteral("日記のフォルダ「%1」を作れません（%2）。").arg(shown, reason);
        // QFileInfo keeps what it read, so without this the new folder would still count as
        // missing.
        info.refresh();
    }
    if (!info.isDir())
        return QStringLiteral("「%1」はフォルダではありません。").arg(shown);
    // For a folder, the execute permission is the right to enter it.
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("日記のフォルダ「%1」を読めません（権限がありません）。").arg(shown);
    // Every save writes a temporary file beside the diary and renames it: try it once.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".polarino-probe-XXXXXX")));
    // Cleared first, so that a failure without a system error does not report an old one; copied
    // right after open(), before other calls can change it. The probe file is removed when the
    // object goes out of scope.
    errno = 0;
    if (!probe.open()) {
        const int error = errno;
        return QStringLiteral("日記のフォルダ「%1」に書き込めません（%2）。")
            .arg(shown, SystemText::reason(probe, error));
    }
    return QString();
}

QString open(const QString& given, bool userDiary, const QString& workingDir, Dialogs& dialogs,
             QTextStream& err)
{
    const QString folder = choose(given, userDiary, workingDir, userFolder());
    const QString problem = prepare(folder);
    if (problem.isEmpty())
        return folder;
    err << "polarino: " << problem << '\n';
    // Flushed so that the terminal has the message before the box is shown.
    err.flush();
    dialogs.warning(QStringLiteral("ポラリノ"), problem);
    return QString();
}

} // namespace DiaryLocation
