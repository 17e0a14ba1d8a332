// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemErrorText.h"

#include <QByteArray>
#include <cerrno>

namespace karuvel {

namespace {

struct SystemError {
  int number;
  const char* text;  // UTF-8
};

// The errors a player can meet around the data file, its backups and the
// configuration. EWOULDBLOCK and ENOTSUP are the same numbers as EAGAIN and
// EOPNOTSUPP on Linux.
constexpr SystemError kSystemErrors[] = {
    {ENOENT, "ファイルまたはフォルダがありません"},
    {EACCES, "アクセスが許可されていません"},
    {EPERM, "この操作は許可されていません"},
    {EROFS, "読み取り専用の場所です"},
    {ENOSPC, "ディスクの空きがありません"},
    {EDQUOT, "ディスクの使用量の上限に達しています"},
    {EIO, "ディスクの読み書きでエラーが起きました"},
    {EISDIR, "ファイルではなくフォルダです"},
    {ENOTDIR, "途中にフォルダではないものがあります"},
    {ELOOP, "シンボリックリンクが多すぎるか、循環しています"},
    {ENAMETOOLONG, "名前が長すぎます"},
    {EEXIST, "同じ名前のものがすでにあります"},
    {EBUSY, "使用中です"},
    {ETXTBSY, "実行中のプログラムが使用しています"},
    {EMFILE, "このプログラムが開いているファイルが多すぎます"},
    {ENFILE, "システム全体で開いているファイルが多すぎます"},
    {ENOMEM, "メモリが足りません"},
    {EFBIG, "ファイルが大きすぎます"},
    {EXDEV, "別のドライブやファイルシステムへは移せません"},
    {EINVAL, "指定が正しくありません"},
    {EAGAIN, "一時的に使えません。しばらくしてからやり直してください"},
    {ENXIO, "装置またはその相手が見つかりません"},
    {ENODEV, "対応する装置がありません"},
    {EOPNOTSUPP, "この場所では使えない操作です"},
    {ESTALE, "ネットワーク上のファイルの情報が古くなっています"},
    {EINTR, "操作が中断されました"},
};

}  // namespace

QString SystemErrorText(int errorNumber) {
  for (const SystemError& error : kSystemErrors) {
    if (error.number == errorNumber) return QString::fromUtf8(error.text);
  }
  return QStringLiteral("%1(エラー番号 %2)").arg(qt_error_string(errorNumber)).arg(errorNumber);
}

}  // namespace karuvel
