#pragma once

#include <QString>

// The folder that holds one diary. Resolves bare file names: the exact name when that file
// exists; otherwise a file whose name differs only in letter case ("データ.TXT", a diary
// copied from a case-insensitive disk); otherwise the exact name (for creating it).
class DiaryFolder
{
public:
    explicit DiaryFolder(QString path);

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QString m_path;
};
