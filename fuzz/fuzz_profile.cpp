// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: ProfileRead over arbitrary bytes, and ProfileWrite followed
// by ProfileRead.
//
// Input: section, key, default, buffer size, a second section and key, the
// value (or a removal), then the file's bytes.

#include "FuzzCheck.h"
#include "platform/ProfileFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using karuvel::ProfileRead;
using karuvel::ProfileWrite;

QByteArrayView View(const std::string& s) { return QByteArrayView(s.data(), qsizetype(s.size())); }

// The whole value (or default) that a read of (section, key) gives.
QByteArray ReadAll(QByteArrayView file, QByteArrayView section, QByteArrayView key,
                   QByteArrayView defaultValue) {
  const uint32_t size = uint32_t(file.size() + defaultValue.size() + 1);
  std::vector<char> buffer(size, '\x55');
  const uint32_t count = ProfileRead(file, section, key, defaultValue, buffer.data(), size);
  KARUVEL_REQUIRE(count < size);
  KARUVEL_REQUIRE(buffer[count] == '\0');
  return QByteArray(buffer.data(), qsizetype(count));
}

// True when the file holds the key: a read then ignores its default.
bool Holds(QByteArrayView file, QByteArrayView section, QByteArrayView key) {
  return ReadAll(file, section, key, "") == ReadAll(file, section, key, "x");
}

bool HasAny(QByteArrayView text, const char* bytes) {
  for (const char* c = bytes; *c; ++c) {
    if (text.contains(*c)) return true;
  }
  return false;
}

// A line with its line end (CR LF, LF or CR).
std::vector<QByteArrayView> Lines(QByteArrayView bytes) {
  std::vector<QByteArrayView> lines;
  qsizetype begin = 0;
  while (begin < bytes.size()) {
    qsizetype end = begin;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    if (end < bytes.size()) {
      end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
    }
    lines.push_back(bytes.sliced(begin, end - begin));
    begin = end;
  }
  return lines;
}

// The part of `before` and of `after` between the bytes they share at the
// start and at the end.
struct Difference {
  QByteArrayView before;
  QByteArrayView after;
};

Difference Differ(QByteArrayView before, QByteArrayView after) {
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  qsizetype tail = 0;
  while (tail < shorter - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  return {before.sliced(head, before.size() - head - tail),
          after.sliced(head, after.size() - head - tail)};
}

// True when `after` is `before` without one of its lines (with its end).
bool IsOneLineRemoved(QByteArrayView before, QByteArrayView after) {
  qsizetype begin = 0;
  for (const QByteArrayView line : Lines(before)) {
    if (before.first(begin).toByteArray() + before.sliced(begin + line.size()).toByteArray() ==
        after) {
      return true;
    }
    begin += line.size();
  }
  return false;
}

// True when `after` is `before` with bytes inserted at one place.
bool IsOneInsertion(QByteArrayView before, QByteArrayView after) {
  return after.size() >= before.size() && Differ(before, after).before.isEmpty();
}

bool SameAsciiFold(QByteArrayView a, QByteArrayView b) {
  return a.size() == b.size() && a.toByteArray().toUpper() == b.toByteArray().toUpper();
}

void CheckRead(QByteArrayView file, QByteArrayView section, QByteArrayView key,
               QByteArrayView defaultValue, uint32_t bufferSize) {
  // The buffer is exactly bufferSize bytes, so AddressSanitizer sees any
  // write beyond it; a size of 0 gets one guard byte that must stay.
  const size_t allocated = bufferSize == 0 ? 1 : bufferSize;
  std::unique_ptr<char[]> buffer(new char[allocated]);
  std::memset(buffer.get(), '\x55', allocated);
  const uint32_t count = ProfileRead(file, section, key, defaultValue, buffer.get(), bufferSize);
  if (bufferSize == 0) {
    KARUVEL_REQUIRE(count == 0);
    KARUVEL_REQUIRE(buffer[0] == '\x55');
    return;
  }
  KARUVEL_REQUIRE(count <= bufferSize - 1);
  KARUVEL_REQUIRE(buffer[count] == '\0');
  // A small buffer gets the start of what a large one gets, as much as fits.
  const QByteArray whole = ReadAll(file, section, key, defaultValue);
  KARUVEL_REQUIRE(count == std::min<qsizetype>(whole.size(), qsizetype(bufferSize) - 1));
  KARUVEL_REQUIRE(QByteArrayView(buffer.get(), count) == whole.first(count));
  // A value is the default or bytes of one line of the file.
  KARUVEL_REQUIRE(whole == defaultValue || (file.contains(whole) && !HasAny(whole, "\r\n")));
}

void CheckWrite(QByteArrayView file, QByteArrayView section, QByteArrayView key,
                std::optional<QByteArrayView> value, QByteArrayView otherSection,
                QByteArrayView otherKey) {
  const std::optional<QByteArray> written = ProfileWrite(file, section, key, value);
  // The reasons a write may be refused: a line break or NUL anywhere, '='
  // in the key, ']' in the section, or a name that would not read back
  // (blanks at its ends, a key that starts a comment or a section line, a
  // section with Shift-JIS bytes that may swallow its bracket).
  const auto blankEnds = [](QByteArrayView name) {
    return !name.isEmpty() && (HasAny(name.first(1), " \t") || HasAny(name.last(1), " \t"));
  };
  const bool nonAscii =
      std::any_of(section.begin(), section.end(), [](char c) { return uchar(c) >= 0x80; });
  const bool refusable = (value && HasAny(*value, "\r\n")) || (value && value->contains('\0')) ||
                         HasAny(section, "\r\n]") || section.contains('\0') ||
                         HasAny(key, "\r\n=") || key.contains('\0') || blankEnds(section) ||
                         blankEnds(key) || key.startsWith(';') || key.startsWith('[') || nonAscii;
  if (value && HasAny(*value, "\r\n")) KARUVEL_REQUIRE(!written);
  if (!written) {
    KARUVEL_REQUIRE(refusable);
    return;
  }
  const QByteArrayView out = *written;
  const bool held = Holds(file, section, key);
  if (value) {
    // The value reads back as it was given, and writing it again changes
    // nothing.
    KARUVEL_REQUIRE(ReadAll(out, section, key, "default") == *value);
    KARUVEL_REQUIRE(ProfileWrite(out, section, key, value) == *written);
    if (held) {
      // Only bytes inside the line's value change.
      const Difference changed = Differ(file, out);
      KARUVEL_REQUIRE(!HasAny(changed.before, "\r\n") && !HasAny(changed.after, "\r\n"));
    } else {
      KARUVEL_REQUIRE(IsOneInsertion(file, out));
    }
  } else if (held) {
    // The key's line goes, with its line end, and nothing else.
    KARUVEL_REQUIRE(IsOneLineRemoved(file, out));
  } else {
    KARUVEL_REQUIRE(out == file);
  }
  // Any other key reads as before.
  if (!(SameAsciiFold(otherSection, section) && SameAsciiFold(otherKey, key))) {
    KARUVEL_REQUIRE(ReadAll(out, otherSection, otherKey, "default") ==
                    ReadAll(file, otherSection, otherKey, "default"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(16);
  const std::string key = input.ConsumeRandomLengthString(16);
  const std::string defaultValue = input.ConsumeRandomLengthString(16);
  const uint32_t bufferSize = input.ConsumeIntegralInRange<uint32_t>(0, 64);
  const std::string otherSection = input.ConsumeRandomLengthString(16);
  const std::string otherKey = input.ConsumeRandomLengthString(16);
  const bool remove = input.ConsumeBool();
  const std::string value = input.ConsumeRandomLengthString(32);
  const std::string file = input.ConsumeRemainingBytesAsString();

  CheckRead(View(file), View(section), View(key), View(defaultValue), bufferSize);
  CheckWrite(View(file), View(section), View(key),
             remove ? std::nullopt : std::optional<QByteArrayView>(View(value)),
             View(otherSection), View(otherKey));
  return 0;
}
