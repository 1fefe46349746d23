#include "UndoText.h"

#include "StoreText.h"

#include <QStringList>

#include <algorithm>

namespace UndoText {

namespace {

// The words of one direction.
struct Words
{
    QString notDone; // 元に戻せませんでした
    QString before;  // 元に戻す前
    QString after;   // 元に戻した後
    QString partly;  // 途中まで元に戻した
    QString command; // 元に戻す (the menu command)
    QString goesOn;  // 残りも元に戻します
};

Words wordsOf(Direction direction)
{
    if (direction == Direction::Undo)
        return {QStringLiteral("元に戻せませんでした"),
                QStringLiteral("元に戻す前"),
                QStringLiteral("元に戻した後"),
                QStringLiteral("途中まで元に戻した"),
                QStringLiteral("元に戻す"),
                QStringLiteral("残りも元に戻します")};
    return {QStringLiteral("やり直せませんでした"),
            QStringLiteral("やり直す前"),
            QStringLiteral("やり直した後"),
            QStringLiteral("途中までやり直した"),
            QStringLiteral("やり直す"),
            QStringLiteral("残りもやり直します")};
}

// The write that stopped the replay, in one sentence.
QString stoppedAt(const Failure& failure)
{
    const QString file = StoreText::fileLabel(failure.path);
    if (failure.status.conflict)
        return file + QStringLiteral("がほかのプログラムで書き換えられていたため、書き込みません"
                                     "でした。");
    if (failure.status.reason.isEmpty())
        return failure.status.error; // a whole sentence of its own (a read, a backup)
    return file +
           (failure.removal ? QStringLiteral("を削除できませんでした（")
                            : QStringLiteral("を書き込めませんでした（")) +
           failure.status.reason + QStringLiteral("）。");
}

// A file written by the replay that could not be put back, in one sentence.
QString notPutBack(const Failure& failure, const Words& words)
{
    const QString file = StoreText::fileLabel(failure.path);
    if (failure.status.conflict)
        return file + QStringLiteral("は、その間にほかのプログラムで書き換えられたため、戻して"
                                     "いません。");
    const QString sentence =
        file + (failure.removal ? QStringLiteral("も削除できませんでした")
                                : QStringLiteral("も") + words.before +
                                      QStringLiteral("の状態に戻せませんでした"));
    if (failure.status.reason.isEmpty())
        return sentence + QStringLiteral("。") + failure.status.error;
    return sentence + QStringLiteral("（") + failure.status.reason + QStringLiteral("）。");
}

QString stateOf(Left left, const Words& words)
{
    switch (left) {
    case Left::Before:
        return words.before + QStringLiteral("の状態");
    case Left::After:
        return words.after + QStringLiteral("の状態");
    case Left::Partly:
        return words.partly + QStringLiteral("状態");
    case Left::Changed:
        break;
    }
    return QStringLiteral("ほかのプログラムが書き換えた状態");
}

} // namespace

QString changedSince(const QString& path)
{
    return StoreText::fileLabel(path) +
           QStringLiteral("は、この変更の後にほかのプログラムで変更されています。その変更を消さない"
                          "よう、何も戻していません。");
}

QString removeFailed(const QString& path, const QString& reason)
{
    return StoreText::fileLabel(path) + QStringLiteral("を削除できませんでした（") + reason +
           QStringLiteral("）。");
}

QString told(const Stop& stop)
{
    const Words words = wordsOf(stop.direction);
    QString text = words.notDone + QStringLiteral("。") + stoppedAt(stop.stopped);
    for (const Failure& failure : stop.notPutBack)
        text += notPutBack(failure, words);
    const bool whole = std::all_of(stop.files.begin(), stop.files.end(),
                                   [](const FileLeft& f) { return f.left == Left::Before; });
    if (whole)
        return text +
               (stop.files.size() == 1 ? QStringLiteral("ファイルは")
                                       : QStringLiteral("ファイルはどれも")) +
               words.before + QStringLiteral("のままです。");
    QStringList states;
    for (const FileLeft& file : stop.files)
        states.append(StoreText::fileLabel(file.path) + QStringLiteral("は") +
                      stateOf(file.left, words));
    text += QStringLiteral("いま") + states.join(QStringLiteral("、")) + QStringLiteral("です。");
    // Files as the replay found them or as it leaves them: trying again finishes it.
    const bool resumable = std::all_of(stop.files.begin(), stop.files.end(), [](const FileLeft& f) {
        return f.left == Left::Before || f.left == Left::After;
    });
    if (resumable)
        text += QStringLiteral("もう一度「") + words.command + QStringLiteral("」を選ぶと、") +
                words.goesOn + QStringLiteral("。");
    return text;
}

} // namespace UndoText
