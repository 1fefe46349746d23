#include "DiaryFolder.h"

#include "SafeWrite.h"

#include <QDir>
#include <QFileInfo>

DiaryFolder::DiaryFolder(QString path) : m_path(std::move(path)) {}

QString DiaryFolder::filePath(const QString& name) const
{
    const QDir dir(m_path);
    const QString exact = dir.filePath(name);
    if (SafeWrite::entryExists(exact))
        return exact;
    // A diary copied from a case-insensitive disk may spell a name "データ.TXT"; one from a
    // disk that stores decomposed kana may spell "デ" as "テ" and a combining mark.
    const QString wanted = name.normalized(QString::NormalizationForm_C);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.normalized(QString::NormalizationForm_C).compare(wanted, Qt::CaseInsensitive) ==
            0)
            return dir.filePath(entry);
    }
    return exact;
}

bool DiaryFolder::exists(const QString& name) const
{
    // A link counts even when it leads nowhere (or in a loop): it is reported, never replaced
    // by a new empty file.
    return SafeWrite::entryExists(filePath(name));
}
