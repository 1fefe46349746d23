#include "SystemText.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace SystemText {

namespace {

struct Word
{
    int error;
    const char* text;
};

// The system's own texts are English (or the locale's, if any) and name the call rather than
// the problem; these say what the user can do something about.
const Word Words[] = {
    {ENOENT, "ファイルかフォルダが見つかりません"},
    {EACCES, "アクセスする権限がありません"},
    {EPERM, "この操作は許可されていません"},
    {ENOSPC, "ディスクの空きがありません"},
    {EDQUOT, "ディスクの使用量の上限を超えます"},
    {EROFS, "読み取り専用のディスクです"},
    {EIO, "ディスクの読み書きでエラーが起きました"},
    {EEXIST, "同じ名前のものがすでにあります"},
    {EISDIR, "ファイルではなくフォルダです"},
    {ENOTDIR, "途中にフォルダでないものがあります"},
    {ENOTEMPTY, "フォルダが空ではありません"},
    {EBUSY, "ほかのプログラムが使っています"},
    {ETXTBSY, "ほかのプログラムが使っています"},
    {ENAMETOOLONG, "名前が長すぎます"},
    {ELOOP, "リンクをたどれません"},
    {EMLINK, "リンクが多すぎます"},
    {EXDEV, "別のディスクへは移せません"},
    {EFBIG, "ファイルが大きすぎます"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {ENOMEM, "メモリが足りません"},
    {EAGAIN, "一時的に使えません。しばらくしてからもう一度試してください"},
    {EINTR, "途中で中断されました"},
    {EINVAL, "このファイルには使えない操作です"},
    {ENOTSUP, "このファイルシステムでは使えない操作です"},
    {ENOLCK, "ロックを使えません"},
    {ENXIO, "装置が見つかりません"},
    {ENODEV, "装置が見つかりません"},
    {ESTALE, "ネットワーク上のファイルが古くなっています。開き直してください"},
    {ETIMEDOUT, "ネットワークのディスクが応答しません"},
    {EBADF, "ファイルが閉じられています"},
};

QString systemsOwn(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString reason(int error)
{
    for (const Word& word : Words)
        if (word.error == error)
            return QString::fromUtf8(word.text);
    if (error == 0)
        return QStringLiteral("原因のわからないエラー");
    return QStringLiteral("システムのエラー (%1)").arg(systemsOwn(error));
}

QString reason(const QFileDevice& file, int error)
{
    if (error != 0)
        return reason(error);
    QString kind;
    switch (file.error()) {
    case QFileDevice::ReadError:
        kind = QStringLiteral("読み込みのエラー");
        break;
    case QFileDevice::WriteError:
        kind = QStringLiteral("書き込みのエラー");
        break;
    case QFileDevice::ResourceError:
        kind = QStringLiteral("ディスクの空きかメモリが足りません");
        break;
    case QFileDevice::PermissionsError:
        return reason(EACCES);
    case QFileDevice::RenameError:
        kind = QStringLiteral("名前を変えられません");
        break;
    case QFileDevice::RemoveError:
        kind = QStringLiteral("削除できません");
        break;
    case QFileDevice::CopyError:
        kind = QStringLiteral("コピーできません");
        break;
    default:
        kind = QStringLiteral("開けません");
        break;
    }
    const QString own = file.errorString();
    return own.isEmpty() || own == QLatin1String("Unknown error")
               ? kind
               : QStringLiteral("%1 (%2)").arg(kind, own);
}

} // namespace SystemText
