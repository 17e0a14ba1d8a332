#include "config/DataFolder.h"

#include "app/Captions.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "text/Cp932.h"
#include "text/CutAtNul.h"
#include "text/Widen.h"

#include <array>
#include <optional>

namespace karuvel {
namespace {

constexpr char kSection[] = "PATH";
constexpr char kFolderKey[] = "FILEPATH";
constexpr uint32_t kValueBufferSize = 1024;

std::optional<QString> FindConfigFile(const ProgramState& state) {
  return FindFileIgnoreCase(state.ProgramFolder, kConfigFileName, FileKind::RegularOnly);
}

// Why `folder` cannot be stored under "FILEPATH" so that it reads back as it
// is; nullopt when it can.
std::optional<QString> WhyFolderCannotBeStored(const QString& folder,
                                               std::optional<QByteArray>& encoded) {
  if (folder.contains(QLatin1Char('\r')) || folder.contains(QLatin1Char('\n'))) {
    return QStringLiteral("フォルダ名に改行文字が含まれています");
  }
  encoded = EncodeCp932(folder);
  if (!encoded) return QStringLiteral("フォルダ名にShift-JISで表せない文字が含まれています");
  if (encoded->size() >= qsizetype(kValueBufferSize)) {
    return QStringLiteral("フォルダ名が長すぎます(Shift-JISで%1バイトまで)")
        .arg(kValueBufferSize - 1);
  }
  return std::nullopt;
}

// Stores `folder` under "FILEPATH". Where it cannot be stored the
// configuration stays as it was and the user is told in the log.
void StoreDataFolder(ProgramState& state, const QString& folder) {
  std::optional<QByteArray> encoded;
  std::optional<QString> reason = WhyFolderCannotBeStored(folder, encoded);
  if (!reason) {
    QString error;
    if (WritePrivateProfileString(kSection, kFolderKey, QByteArrayView(*encoded),
                                  ConfigFilePath(state), &error)) {
      return;
    }
    reason = error.isEmpty() ? QStringLiteral("書き込みに失敗しました") : error;
  }
  state.PendingNotices.append(
      QStringLiteral(
          "データフォルダ名を%1に保存できませんでした(x_x) %2。今回はこのフォルダを使います : %3")
          .arg(kConfigFileName, *reason, folder));
}

}  // namespace

QString ConfigFilePath(const ProgramState& state) {
  return FindConfigFile(state).value_or(JoinPath(state.ProgramFolder, kConfigFileName));
}

int16_t RequireConfigFile(ProgramState& state, UserPrompts& prompts) {
  if (FindConfigFile(state)) return 0;
  state.Failures.LastErrorMessage = kConfigFileName + QStringLiteral("が存在しません(x_x)");
  prompts.ShowErrorBox(kErrorBoxTitle, state.Failures.LastErrorMessage);
  return -1;
}

namespace {

QString ReadKey(const ProgramState& state, const char* key, uint32_t* copied, QString* error) {
  std::array<char, kValueBufferSize> buffer{};
  const uint32_t count = GetPrivateProfileString(kSection, key, "", buffer.data(), kValueBufferSize,
                                                 ConfigFilePath(state), error);
  if (copied) *copied = count;
  return CutAtNul(DecodeCp932(QByteArrayView(buffer.data(), qsizetype(count))));
}

}  // namespace

QString ReadConfigKey(const ProgramState& state, const char* key, uint32_t* copied) {
  return ReadKey(state, key, copied, nullptr);
}

int16_t ReadConfigValue(ProgramState& state, const char* key, QString& value, uint32_t* copied) {
  QString error;
  value = ReadKey(state, key, copied, &error);
  if (error.isEmpty()) return 0;
  return state.Failures.Fail(kConfigFileName + QStringLiteral("を読み込めませんでした : ") + error);
}

int16_t GetDataFolder(ProgramState& state, UserPrompts& prompts) {
  if (RequireConfigFile(state, prompts) != 0) return -1;
  uint32_t copied = 0;
  QString stored;
  if (ReadConfigValue(state, kFolderKey, stored, &copied) != 0) return -1;
  if (copied > 0) {
    state.DataFolder = stored;
    return 0;
  }
  state.DataFolder = AskDataFolder(state, prompts);
  return state.DataFolder.isEmpty() ? -1 : 0;
}

QString AskDataFolder(ProgramState& state, UserPrompts& prompts) {
  const QString chosen = TrimTrailingHalfWidthSpaces(
      prompts.ShowOpenFileDialog(kDataFileName + QStringLiteral("を指定してください"),
                                 QStringLiteral("S11ファイル (*.S11)"), kDataFileName));
  if (chosen.isEmpty()) {
    state.Failures.LastErrorMessage = QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)");
    return QString();
  }
  const std::optional<QString> folder = FolderOfPath(chosen);
  if (!folder || folder->isEmpty()) {
    // A path without a folder part names no folder: the stored one is
    // removed, as an empty value would be.
    WritePrivateProfileString(kSection, kFolderKey, std::nullopt, ConfigFilePath(state));
    state.Failures.Fail(
        QStringLiteral("選ばれたファイルのパスにフォルダがありません : %1").arg(chosen));
    return QString();
  }
  StoreDataFolder(state, *folder);
  return *folder;
}

}  // namespace karuvel
