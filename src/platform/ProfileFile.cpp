// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileFile.h"

#include "platform/PosixFile.h"

#include <cstring>
#include <vector>

namespace karuvel {

namespace {

// Shift-JIS lead bytes; the byte after one is the second half of a
// character and may look like an ASCII letter or a bracket.
bool IsLeadByte(uchar c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Equal names, ASCII letters compared without regard to case; both halves
// of a double-byte character compared exactly.
bool NamesEqual(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (IsLeadByte(uchar(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// Offsets into the file's bytes; blanks are trimmed off names and values.
struct Line {
  enum Kind { Other, Section, Key };
  qsizetype begin = 0;
  qsizetype contentEnd = 0;  // where the line end starts
  qsizetype end = 0;         // after the line end
  Kind kind = Other;
  qsizetype nameBegin = 0, nameEnd = 0;
  qsizetype afterEquals = 0;  // key lines: the first byte after the '='
  qsizetype valueBegin = 0, valueEnd = 0;
};

void TrimSpan(QByteArrayView bytes, qsizetype* begin, qsizetype* end) {
  while (*begin < *end && IsBlank(bytes[*begin])) ++*begin;
  while (*end > *begin && IsBlank(bytes[*end - 1])) --*end;
}

void Classify(QByteArrayView bytes, Line* line) {
  qsizetype b = line->begin, e = line->contentEnd;
  TrimSpan(bytes, &b, &e);
  if (b == e || bytes[b] == ';') return;
  if (bytes[b] == '[') {
    // The name ends at the line's last bracket that is a character of its own.
    qsizetype close = -1;
    for (qsizetype i = b + 1; i < e; ++i) {
      if (bytes[i] == ']') close = i;
      if (IsLeadByte(uchar(bytes[i]))) ++i;
    }
    if (close < 0) return;
    line->kind = Line::Section;
    line->nameBegin = b + 1;
    line->nameEnd = close;
    TrimSpan(bytes, &line->nameBegin, &line->nameEnd);
    return;
  }
  const qsizetype equals = QByteArrayView(bytes.data() + b, e - b).indexOf('=');
  if (equals < 0) return;
  line->kind = Line::Key;
  line->nameBegin = b;
  line->nameEnd = b + equals;
  TrimSpan(bytes, &line->nameBegin, &line->nameEnd);
  line->afterEquals = b + equals + 1;
  line->valueBegin = line->afterEquals;
  line->valueEnd = e;
  TrimSpan(bytes, &line->valueBegin, &line->valueEnd);
}

// Lines end in CR LF, LF or CR.
std::vector<Line> SplitLines(QByteArrayView bytes) {
  std::vector<Line> lines;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    Line line;
    line.begin = pos;
    while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n') ++pos;
    line.contentEnd = pos;
    if (pos < bytes.size()) {
      pos += (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
    }
    line.end = pos;
    Classify(bytes, &line);
    lines.push_back(line);
  }
  return lines;
}

// Where a key stands: the first section of the name, and in it the first
// line of the key. Indices into the lines; -1 when absent.
struct Place {
  int section = -1;
  int key = -1;
  int lastKey = -1;  // the section's last key line
};

QByteArrayView Name(QByteArrayView bytes, const Line& line) {
  return bytes.sliced(line.nameBegin, line.nameEnd - line.nameBegin);
}

Place Find(QByteArrayView bytes, const std::vector<Line>& lines, QByteArrayView section,
           QByteArrayView key) {
  Place place;
  for (int i = 0; i < int(lines.size()); ++i) {
    const Line& line = lines[size_t(i)];
    if (line.kind == Line::Section) {
      if (place.section >= 0) break;
      if (NamesEqual(Name(bytes, line), section)) place.section = i;
    } else if (line.kind == Line::Key && place.section >= 0) {
      place.lastKey = i;
      if (place.key < 0 && NamesEqual(Name(bytes, line), key)) place.key = i;
    }
  }
  return place;
}

QByteArrayView Unquoted(QByteArrayView value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.sliced(1, value.size() - 2);
  }
  return value;
}

// The value as it is stored: a value that reading would change (blanks at
// its ends, matching quotes around it) is put in quotes, which reading takes
// off again.
QByteArray StoredValue(QByteArrayView value) {
  if (value.isEmpty()) return {};
  const bool wrap = IsBlank(value.front()) || IsBlank(value.back()) || Unquoted(value) != value;
  return wrap ? '"' + value.toByteArray() + '"' : value.toByteArray();
}

bool HasLineBreakOrNul(QByteArrayView text) {
  return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

bool HasSingleByte(QByteArrayView text, char wanted) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == wanted) return true;
    if (IsLeadByte(uchar(text[i]))) ++i;
  }
  return false;
}

// True when a line written for the name reads back as that name: no blanks
// at its ends, a section name whose last byte does not swallow the closing
// bracket, a key that does not start a comment or a section line.
bool ReadsBackAsName(QByteArrayView name, Line::Kind kind) {
  const QByteArray line =
      kind == Line::Section ? '[' + name.toByteArray() + ']' : name.toByteArray() + '=';
  Line parsed;
  parsed.contentEnd = line.size();
  Classify(line, &parsed);
  return parsed.kind == kind && Name(line, parsed) == name;
}

QByteArray LineEndOf(QByteArrayView bytes, const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (line.end > line.contentEnd)
      return bytes.sliced(line.contentEnd, line.end - line.contentEnd).toByteArray();
  }
  return QByteArrayLiteral("\r\n");
}

}  // namespace

uint32_t ProfileRead(QByteArrayView fileBytes, QByteArrayView section, QByteArrayView key,
                     QByteArrayView defaultValue, char* buffer, uint32_t bufferSize) {
  if (!buffer || bufferSize == 0) return 0;
  const std::vector<Line> lines = SplitLines(fileBytes);
  const Place place = Find(fileBytes, lines, section, key);
  QByteArrayView value = defaultValue;
  if (place.key >= 0) {
    const Line& line = lines[size_t(place.key)];
    value = Unquoted(fileBytes.sliced(line.valueBegin, line.valueEnd - line.valueBegin));
  }
  const uint32_t count = uint32_t(std::min<qsizetype>(value.size(), qsizetype(bufferSize) - 1));
  if (count > 0) std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return count;
}

std::optional<QByteArray> ProfileWrite(QByteArrayView fileBytes, QByteArrayView section,
                                       QByteArrayView key, std::optional<QByteArrayView> value) {
  if (HasLineBreakOrNul(section) || HasSingleByte(section, ']')) return std::nullopt;
  if (HasLineBreakOrNul(key) || key.contains('=')) return std::nullopt;
  if (value && HasLineBreakOrNul(*value)) return std::nullopt;
  if (!ReadsBackAsName(section, Line::Section) || !ReadsBackAsName(key, Line::Key)) {
    return std::nullopt;
  }

  const std::vector<Line> lines = SplitLines(fileBytes);
  const Place place = Find(fileBytes, lines, section, key);
  QByteArray result = fileBytes.toByteArray();
  if (place.key >= 0) {
    const Line& line = lines[size_t(place.key)];
    if (!value) {
      result.remove(line.begin, line.end - line.begin);
      return result;
    }
    // Keep the key as written, the '=' and the blanks after it.
    qsizetype from = line.afterEquals;
    while (from < line.contentEnd && IsBlank(fileBytes[from])) ++from;
    result.replace(from, line.contentEnd - from, StoredValue(*value));
    return result;
  }
  if (!value) return result;

  const QByteArray lineEnd = LineEndOf(fileBytes, lines);
  const QByteArray entry = key.toByteArray() + '=' + StoredValue(*value);
  if (place.section >= 0) {
    const Line& after = lines[size_t(place.lastKey >= 0 ? place.lastKey : place.section)];
    const bool ended = after.end > after.contentEnd;
    result.insert(after.end, ended ? entry + lineEnd : lineEnd + entry);
    return result;
  }
  if (!lines.empty() && lines.back().end == lines.back().contentEnd) result += lineEnd;
  result += '[' + section.toByteArray() + ']' + lineEnd + entry + lineEnd;
  return result;
}

uint32_t GetPrivateProfileString(QByteArrayView section, QByteArrayView key,
                                 QByteArrayView defaultValue, char* buffer, uint32_t bufferSize,
                                 const QString& path, QString* error) {
  if (error) error->clear();
  QByteArray bytes;
  if (!posix::ReadFile(path, &bytes, error, kMaxProfileFileSize)) bytes.clear();
  return ProfileRead(bytes, section, key, defaultValue, buffer, bufferSize);
}

bool WritePrivateProfileString(QByteArrayView section, QByteArrayView key,
                               std::optional<QByteArrayView> value, const QString& path,
                               QString* error) {
  QByteArray old;
  if (!posix::ReadFile(path, &old, error, kMaxProfileFileSize)) return false;
  const std::optional<QByteArray> updated = ProfileWrite(old, section, key, value);
  if (!updated) {
    if (error) *error = path + QStringLiteral(": 改行などを含む名前や値は書き込めません");
    return false;
  }
  if (*updated == old) return true;
  posix::ReplaceOptions options;
  options.targetMustExist = true;
  options.inPlaceFallback = true;
  options.targetMustBeWritable = true;
  return posix::ReplaceContents(path, *updated, options, error);
}

}  // namespace karuvel
