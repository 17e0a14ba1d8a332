// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemErrorText.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QString>
#include <cerrno>

namespace karuvel {
namespace {

struct ErrorCase {
  const char* name;
  int number;
  const char* text;
};

// The errors a player can meet on the data file, its backups and the
// configuration, with what the user reads for each.
const ErrorCase kPlayerErrors[] = {
    {"ENOENT", ENOENT, "ファイルまたはフォルダがありません"},
    {"EACCES", EACCES, "アクセスが許可されていません"},
    {"EPERM", EPERM, "この操作は許可されていません"},
    {"EROFS", EROFS, "読み取り専用の場所です"},
    {"ENOSPC", ENOSPC, "ディスクの空きがありません"},
    {"EDQUOT", EDQUOT, "ディスクの使用量の上限に達しています"},
    {"EIO", EIO, "ディスクの読み書きでエラーが起きました"},
    {"EISDIR", EISDIR, "ファイルではなくフォルダです"},
    {"ENOTDIR", ENOTDIR, "途中にフォルダではないものがあります"},
    {"ELOOP", ELOOP, "シンボリックリンクが多すぎるか、循環しています"},
    {"ENAMETOOLONG", ENAMETOOLONG, "名前が長すぎます"},
    {"EEXIST", EEXIST, "同じ名前のものがすでにあります"},
    {"EBUSY", EBUSY, "使用中です"},
    {"ETXTBSY", ETXTBSY, "実行中のプログラムが使用しています"},
    {"EMFILE", EMFILE, "このプログラムが開いているファイルが多すぎます"},
    {"ENFILE", ENFILE, "システム全体で開いているファイルが多すぎます"},
    {"ENOMEM", ENOMEM, "メモリが足りません"},
    {"EFBIG", EFBIG, "ファイルが大きすぎます"},
    {"EXDEV", EXDEV, "別のドライブやファイルシステムへは移せません"},
    {"EINVAL", EINVAL, "指定が正しくありません"},
    {"EAGAIN", EAGAIN, "一時的に使えません。しばらくしてからやり直してください"},
    {"EWOULDBLOCK", EWOULDBLOCK, "一時的に使えません。しばらくしてからやり直してください"},
    {"ENXIO", ENXIO, "装置またはその相手が見つかりません"},
    {"ENODEV", ENODEV, "対応する装置がありません"},
    {"EOPNOTSUPP", EOPNOTSUPP, "この場所では使えない操作です"},
    {"ENOTSUP", ENOTSUP, "この場所では使えない操作です"},
    {"ESTALE", ESTALE, "ネットワーク上のファイルの情報が古くなっています"},
    {"EINTR", EINTR, "操作が中断されました"},
};

TEST(SystemErrorTextTest, ErrorsAPlayerCanMeetReadInJapanese) {
  QSet<QString> seen;
  for (const ErrorCase& c : kPlayerErrors) {
    SCOPED_TRACE(c.name);
    const QString text = SystemErrorText(c.number);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_FALSE(text.contains(qt_error_string(c.number))) << "the system's English text";
    seen.insert(text);
  }
  // Only the two pairs of aliases share a text.
  EXPECT_EQ(seen.size(), qsizetype(std::size(kPlayerErrors)) - 2);
}

// A number without a text of its own keeps the system's text and adds the
// number, so the message says no less than before.
TEST(SystemErrorTextTest, OtherNumbersKeepTheSystemTextAndTheNumber) {
  for (const int number : {EPIPE, ECONNREFUSED, EHOSTUNREACH, 4242}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(SystemErrorText(number),
              qt_error_string(number) + QStringLiteral("(エラー番号 ") + QString::number(number) +
                  QStringLiteral(")"));
    EXPECT_FALSE(qt_error_string(number).isEmpty());
  }
}

}  // namespace
}  // namespace karuvel
