#pragma once

#include <QString>

// The names of the diary's files in the working directory.
namespace DiaryFiles {

inline const QString Data = QStringLiteral("データ.txt");
inline const QString Menu = QStringLiteral("メニュー.txt");
inline const QString Private = QStringLiteral("プライベート.txt");
inline const QString Theme = QStringLiteral("テーマ.txt");
inline const QString Memo = QStringLiteral("メモ.TXT");
inline const QString Settings = QStringLiteral("設定.txt");
inline const QString DataCopy = QStringLiteral("データコピー.txt");
inline const QString DataRename = QStringLiteral("データＣＨＧ.txt");
inline const QString MenuRename = QStringLiteral("状況リストＣＨＧ.txt");

// The six files of a diary, in the order start-up reads them.
QStringList all();

} // namespace DiaryFiles
