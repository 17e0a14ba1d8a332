// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DataFolder.h"

#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "text/Cp932.h"
#include "text/CutAtNul.h"

#include <array>

namespace karuvel {
namespace {

constexpr char kSection[] = "PATH";
constexpr char kFolderKey[] = "FILEPATH";
constexpr uint32_t kValueBufferSize = 1024;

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

QString ReadKey(const QString& programFolder, const char* key, uint32_t* copied, QString* error) {
  std::array<char, kValueBufferSize> buffer{};
  const uint32_t count = GetPrivateProfileString(kSection, key, "", buffer.data(), kValueBufferSize,
                                                 ConfigFilePath(programFolder), error);
  if (copied) *copied = count;
  return CutAtNul(DecodeCp932(QByteArrayView(buffer.data(), qsizetype(count))));
}

}  // namespace

std::optional<QString> FindConfigFile(const QString& programFolder) {
  return FindFileIgnoreCase(programFolder, kConfigFileName, FileKind::RegularOnly);
}

QString ConfigFilePath(const QString& programFolder) {
  return FindConfigFile(programFolder).value_or(JoinPath(programFolder, kConfigFileName));
}

QString ReadConfigKey(const QString& programFolder, const char* key, uint32_t* copied) {
  return ReadKey(programFolder, key, copied, nullptr);
}

int16_t ReadConfigValue(const QString& programFolder, FailureState& failures, const char* key,
                        QString& value, uint32_t* copied) {
  QString error;
  value = ReadKey(programFolder, key, copied, &error);
  if (error.isEmpty()) return 0;
  return failures.Fail(kConfigFileName + QStringLiteral("を読み込めませんでした : ") + error);
}

int16_t ReadStoredDataFolder(const QString& programFolder, FailureState& failures,
                             std::optional<QString>& folder) {
  uint32_t copied = 0;
  QString stored;
  if (ReadConfigValue(programFolder, failures, kFolderKey, stored, &copied) != 0) return -1;
  folder = copied > 0 ? std::optional<QString>(stored) : std::nullopt;
  return 0;
}

void StoreDataFolder(const QString& programFolder, const QString& folder, QStringList& notices) {
  std::optional<QByteArray> encoded;
  std::optional<QString> reason = WhyFolderCannotBeStored(folder, encoded);
  if (!reason) {
    QString error;
    if (WritePrivateProfileString(kSection, kFolderKey, QByteArrayView(*encoded),
                                  ConfigFilePath(programFolder), &error)) {
      return;
    }
    reason = error.isEmpty() ? QStringLiteral("書き込みに失敗しました") : error;
  }
  notices.append(
      QStringLiteral(
          "データフォルダ名を%1に保存できませんでした(x_x) %2。今回はこのフォルダを使います : %3")
          .arg(kConfigFileName, *reason, folder));
}

void ForgetDataFolder(const QString& programFolder) {
  WritePrivateProfileString(kSection, kFolderKey, std::nullopt, ConfigFilePath(programFolder));
}

}  // namespace karuvel
