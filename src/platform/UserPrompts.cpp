// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserPrompts.h"

#include "text/Cp932.h"

#include <QDir>
#include <QFileInfo>

namespace karuvel {

namespace {

// The path's length in Shift-JIS; a character without a Shift-JIS form
// counts as two bytes, the width of a double-byte character.
qsizetype ShiftJisLength(const QString& path) {
  qsizetype length = 0;
  // Whole code points, so a character outside the BMP counts as one unmappable character (two
  // bytes), not as two surrogates (four).
  for (const char32_t c : path.toUcs4()) {
    const EncodedChar encoded = EncodeCp932Char(c);
    length += encoded.kind == CharEncoding::Unmappable ? 2 : encoded.bytes.size();
  }
  return length;
}

}  // namespace

QString CheckedOpenFilePath(const QString& chosen, const QString& fileName, QString* refusal) {
  // Cleaned before the length is taken, so "/a/x/../b" is measured as "/a/b".
  const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
  const QFileInfo info(path);
  // A wrong name or a missing file leaves `refusal` untouched; only the length check below fills
  // it.
  if (info.fileName().compare(fileName, Qt::CaseInsensitive) != 0 || !info.isFile()) return {};
  // The NUL takes one byte: with a buffer of 250, a path of 249 bytes passes and one of 250 is
  // refused.
  if (ShiftJisLength(path) >= kOpenFilePathBufferSize) {
    if (refusal) {
      *refusal = QStringLiteral("選ばれたファイルのパスが長すぎます(Shift-JISで%1バイトまで)。"
                                "短いパスのフォルダに置いてください :\n%2")
                     .arg(kOpenFilePathBufferSize - 1)
                     .arg(path);
    }
    return {};
  }
  return path;
}

ChangedSlotAnswer UserPrompts::AskChangedSlot(const QString&, const QString&,
                                             const QStringList&) {
  return ChangedSlotAnswer::Cancel;
}

std::optional<HistoryChoice> UserPrompts::ShowHistory(const QString&, const QStringList&,
                                                      const QStringList&) {
  return std::nullopt;
}

}  // namespace karuvel
