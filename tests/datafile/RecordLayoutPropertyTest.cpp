// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save over many random records: the bytes the editor does not
// understand survive, codes in their tables come back as themselves, codes
// outside them normalise to the row they are shown as.

#include "datafile/RecordLayout.h"

#include "UntouchedOffsets.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <random>
#include <set>
#include <vector>

namespace karuvel {
namespace {

using testing::UntouchedOffsets;

// Each code byte: the codes it keeps, and what any other code becomes.
struct CodeByte {
  int offset;
  std::set<int> kept;
  int other;
};

const std::vector<CodeByte>& CodeBytes() {
  static const std::vector<CodeByte> bytes{
      {55, {0, 1}, 1},                                  // 性別
      {118, {0, 1, 2, 3, 4, 5, 6, 7}, 0},               // 成長期 / 能力持続
      {129, {0, 1, 2, 3}, 0},                           // 性格
      {130, {0, 1, 2, 3, 4, 5}, 0},                     // 音声
      {131, {5, 6, 8, 9, 10, 11, 12, 13, 14, 15}, 14},  // 口調
      {132, {0, 1, 2}, 0},                              // 漢室
  };
  return bytes;
}

// Text slots: offset and character positions.
const std::vector<std::pair<int, int>> kTextSlots{{0, 2}, {5, 2}, {10, 2}, {15, 12}, {40, 6}};

// Double-byte Shift-JIS codes that decode to one character and encode back
// to themselves.
const std::vector<std::array<uint8_t, 2>>& CanonicalDoubleBytes() {
  static const std::vector<std::array<uint8_t, 2>> pool = [] {
    std::vector<std::array<uint8_t, 2>> codes;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (lead > 0x9F && lead < 0xE0) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const char pair[2]{char(lead), char(trail)};
        const QList<uint> chars = DecodeCp932(QByteArrayView(pair, 2)).toUcs4();
        if (chars.size() != 1 || chars[0] == 0xFFFD || chars[0] == 0x1A) continue;
        const EncodedChar back = EncodeCp932Char(char32_t(chars[0]));
        if (back.kind == CharEncoding::DoubleByte && back.bytes == QByteArray(pair, 2)) {
          codes.push_back({uint8_t(lead), uint8_t(trail)});
        }
      }
    }
    return codes;
  }();
  return pool;
}

class RandomRecords {
 public:
  explicit RandomRecords(uint32_t seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Random bytes everywhere; code bytes mostly from their tables.
  RecordBytes Raw() {
    RecordBytes record;
    for (uint8_t& byte : record) byte = uint8_t(Below(256));
    for (const CodeByte& code : CodeBytes()) {
      if (Below(10) < 7) {
        auto it = code.kept.begin();
        std::advance(it, Below(int(code.kept.size())));
        record[size_t(code.offset)] = uint8_t(*it);
      }
    }
    if (Below(2)) record[kInUseOffset] = kInUseMarker;
    return record;
  }

  // Text slots hold canonical double-byte characters followed by NULs.
  RecordBytes WithEncodableNames() {
    RecordBytes record = Raw();
    const auto& pool = CanonicalDoubleBytes();
    for (auto [offset, positions] : kTextSlots) {
      const int used = Below(positions + 1);
      for (int j = 0; j < positions; ++j) {
        const std::array<uint8_t, 2> code =
            j < used ? pool[size_t(Below(int(pool.size())))] : std::array<uint8_t, 2>{0, 0};
        record[size_t(offset + 2 * j)] = code[0];
        record[size_t(offset + 2 * j + 1)] = code[1];
      }
    }
    return record;
  }

 private:
  std::mt19937 random_;
};

// What a load and save without changes must leave.
RecordBytes Normalised(RecordBytes record) {
  for (const CodeByte& code : CodeBytes()) {
    uint8_t& byte = record[size_t(code.offset)];
    if (!code.kept.count(byte)) byte = uint8_t(code.other);
  }
  record[kInUseOffset] = kInUseMarker;
  return record;
}

TEST(RecordLayoutProperty, FieldsCoverExactlyTheInterpretedBytesOnce) {
  std::vector<int> owner(kRecordSize, 0);
  for (const FieldSpec& field : RecordFields()) {
    const int written = field.kind == FieldKind::Text ? field.width - 1 : field.width;
    for (int i = field.offset; i < field.offset + written; ++i) ++owner[size_t(i)];
  }
  const std::set<int> untouched(UntouchedOffsets().begin(), UntouchedOffsets().end());
  for (int i = 0; i < kRecordSize; ++i) {
    EXPECT_EQ(owner[size_t(i)], untouched.count(i) ? 0 : 1) << "offset " << i;
  }
}

TEST(RecordLayoutProperty, PoolOfCanonicalCharactersIsLarge) {
  // Kana, kanji of both levels and the symbols: several thousand codes.
  EXPECT_GT(CanonicalDoubleBytes().size(), 7000u);
}

TEST(RecordLayoutProperty, LoadAndSaveWithoutChangesKeepsTheRecord) {
  RandomRecords random(20240611);
  for (int n = 0; n < 3000; ++n) {
    const RecordBytes original = random.WithEncodableNames();
    RecordBytes saved = original;
    const auto failure = EncodeRecord(DecodeRecord(original), saved);
    ASSERT_FALSE(failure.has_value()) << "record " << n << ": " << failure->message.toStdString();
    const RecordBytes expected = Normalised(original);
    for (int i = 0; i < kRecordSize; ++i) {
      ASSERT_EQ(int(saved[size_t(i)]), int(expected[size_t(i)]))
          << "record " << n << ", offset " << i << ", was " << int(original[size_t(i)]);
    }
  }
}

TEST(RecordLayoutProperty, UninterpretedBytesSurviveEvenWhenTheSaveFails) {
  RandomRecords random(7);
  int failures = 0;
  for (int n = 0; n < 2000; ++n) {
    const RecordBytes original = random.Raw();  // text slots hold any bytes
    RecordBytes saved = original;
    const OfficerFields shown = DecodeRecord(original);
    const auto failure = EncodeRecord(shown, saved);
    for (int offset : UntouchedOffsets()) {
      ASSERT_EQ(saved[size_t(offset)], original[size_t(offset)])
          << "record " << n << ", offset " << offset;
    }
    if (failure) {
      ++failures;
      continue;
    }
    // A save that succeeded shows the same again (texts of duplicate codes
    // may have been written in their canonical form).
    OfficerFields expected = DecodeRecord(Normalised(original));
    EXPECT_EQ(DecodeRecord(saved), expected) << "record " << n;
  }
  EXPECT_GT(failures, 0) << "random text slots should hold unencodable bytes";
}

TEST(RecordLayoutProperty, EveryCodeByteValueComesBackAsTheTablesSay) {
  RandomRecords random(99);
  const RecordBytes base = random.WithEncodableNames();
  for (const CodeByte& code : CodeBytes()) {
    for (int value = 0; value < 256; ++value) {
      RecordBytes record = base;
      record[size_t(code.offset)] = uint8_t(value);
      RecordBytes saved = record;
      ASSERT_FALSE(EncodeRecord(DecodeRecord(record), saved).has_value());
      const int expected = code.kept.count(value) ? value : code.other;
      EXPECT_EQ(int(saved[size_t(code.offset)]), expected)
          << "offset " << code.offset << " code " << value;
    }
  }
}

}  // namespace
}  // namespace karuvel
