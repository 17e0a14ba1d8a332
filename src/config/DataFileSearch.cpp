#include "config/DataFileSearch.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace karuvel {

namespace fs = std::filesystem;

namespace {

// Steam's list of libraries is a few kilobytes; anything far larger is not it.
constexpr qint64 kLargestLibraryList = 4 * 1024 * 1024;

fs::path PathOf(const QString& text) { return fs::path(text.toStdString()); }
QString TextOf(const fs::path& path) { return QString::fromStdString(path.string()); }

bool SameAsciiNameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

using FileId = std::pair<dev_t, ino_t>;

std::optional<struct stat> StatOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

// The folders of `folder`, sorted by name; empty when it cannot be listed.
std::vector<fs::path> SubfoldersOf(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) found.push_back(it->path());
    error.clear();
  }
  std::sort(found.begin(), found.end());
  return found;
}

class Search {
 public:
  Search(const QString& fileName, const DataFileSearchLimits& limits, DataFileSearchResult& result)
      : fileName_(fileName.toStdString()), limits_(limits), result_(result) {}

  bool Stopped() const { return result_.timedOut; }

  // Walks `root` and the folders below it, up to the depth limit.
  void Place(const fs::path& root) {
    std::error_code error;
    const fs::path real = fs::canonical(root, error);
    if (!error) Walk(real, 0);
  }

  // Lists `folder` among the places, once, when it exists.
  void NamePlace(const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error || !fs::is_directory(real, error)) return;
    const std::optional<struct stat> info = StatOf(real);
    if (info && namedPlaces_.insert({info->st_dev, info->st_ino}).second) {
      result_.places << TextOf(real);
    }
  }

 private:
  static bool Skipped(const fs::path& folder, const fs::path& parent) {
    const std::string name = folder.filename().string();
    // Wine's own files, and its drive letters (one of which is /).
    if (SameAsciiNameIgnoringCase(name, "windows") && parent.filename() == "drive_c") return true;
    return SameAsciiNameIgnoringCase(name, "dosdevices");
  }

  void Walk(const fs::path& folder, int depth) {
    if (Stopped()) return;
    if (limits_.timeUp && limits_.timeUp()) {
      result_.timedOut = true;
      return;
    }
    const std::optional<struct stat> info = StatOf(folder);
    if (!info || !S_ISDIR(info->st_mode)) return;
    // A folder reached again, through a link or a loop, is not listed again.
    if (!visited_.insert({info->st_dev, info->st_ino}).second) return;

    std::vector<fs::path> subfolders;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
      ++result_.foldersUnreadable;
      return;
    }
    ++result_.foldersListed;
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
      std::error_code typeError;
      if (it->is_directory(typeError)) {
        if (depth < limits_.maxDepth && !Skipped(it->path(), folder)) {
          subfolders.push_back(it->path());
        }
      } else if (SameAsciiNameIgnoringCase(it->path().filename().string(), fileName_) &&
                 it->is_regular_file(typeError)) {
        Found(it->path());
      }
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& subfolder : subfolders) Walk(subfolder, depth + 1);
  }

  void Found(const fs::path& file) {
    const std::optional<struct stat> info = StatOf(file);
    if (!info || !foundFiles_.insert({info->st_dev, info->st_ino}).second) return;
    const qint64 modified = qint64(info->st_mtim.tv_sec) * 1'000'000'000 + info->st_mtim.tv_nsec;
    result_.finds.push_back({TextOf(file), modified});
  }

  const std::string fileName_;
  const DataFileSearchLimits& limits_;
  DataFileSearchResult& result_;
  std::set<FileId> visited_;
  std::set<FileId> foundFiles_;
  std::set<FileId> namedPlaces_;
};

QStringList LibraryListOf(const fs::path& steamRoot) {
  // Read as a regular file only: a pipe in its place is never waited on.
  const std::optional<QByteArray> list = ReadFileRange(
      TextOf(steamRoot / "steamapps" / "libraryfolders.vdf"), 0, kLargestLibraryList + 1, nullptr);
  if (!list || list->size() > kLargestLibraryList) return {};
  return SteamLibraryPaths(*list);
}

void SearchSteam(Search& search, const fs::path& home) {
  const fs::path flatpak = home / ".var/app/com.valvesoftware.Steam";
  const fs::path roots[] = {home / ".steam/steam", home / ".steam/root",
                            home / ".local/share/Steam", flatpak / ".local/share/Steam",
                            flatpak / "data/Steam"};
  std::vector<fs::path> libraries;
  for (const fs::path& root : roots) {
    std::error_code error;
    if (!fs::is_directory(root, error)) continue;
    libraries.push_back(root);
    for (const QString& library : LibraryListOf(root)) libraries.push_back(PathOf(library));
  }
  for (const fs::path& library : libraries) {
    if (search.Stopped()) return;
    search.NamePlace(library);
    search.Place(library / "steamapps/common");
    for (const fs::path& game : SubfoldersOf(library / "steamapps/compatdata")) {
      search.Place(game / "pfx/drive_c");
    }
  }
}

// A Wine prefix is searched in its drive_c. A folder of ~/Games without one
// is a game that Lutris or Heroic installed outside its prefix.
void SearchWinePrefix(Search& search, const fs::path& folder, bool gameFolder) {
  if (search.Stopped()) return;
  std::error_code error;
  if (fs::is_directory(folder / "drive_c", error)) {
    search.NamePlace(folder);
    search.Place(folder / "drive_c");
  } else if (gameFolder) {
    search.Place(folder);
  }
}

void SearchWine(Search& search, const fs::path& home, const QString& winePrefix) {
  if (!winePrefix.isEmpty() && PathOf(winePrefix).is_absolute()) {
    SearchWinePrefix(search, PathOf(winePrefix), false);
  }
  SearchWinePrefix(search, home / ".wine", false);
  // Heroic's prefixes before ~/Games, which holds them.
  for (const fs::path& prefix : SubfoldersOf(home / "Games/Heroic/Prefixes")) {
    SearchWinePrefix(search, prefix, false);
  }
  for (const fs::path& game : SubfoldersOf(home / "Games")) SearchWinePrefix(search, game, true);
  for (const char* bottles : {".local/share/bottles/bottles",
                              ".var/app/com.usebottles.bottles/data/bottles/bottles",
                              ".PlayOnLinux/wineprefix"}) {
    for (const fs::path& prefix : SubfoldersOf(home / bottles)) {
      SearchWinePrefix(search, prefix, false);
    }
  }
}

}  // namespace

std::function<bool()> DeadlineAfter(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  return [deadline] { return std::chrono::steady_clock::now() >= deadline; };
}

DataFileSearchResult SearchForDataFile(const QString& fileName, const QString& home,
                                       const QString& winePrefix,
                                       const DataFileSearchLimits& limits) {
  DataFileSearchResult result;
  if (home.isEmpty() || fileName.isEmpty()) return result;
  Search search(fileName, limits, result);
  SearchSteam(search, PathOf(home));
  SearchWine(search, PathOf(home), winePrefix);
  std::stable_sort(result.finds.begin(), result.finds.end(),
                   [](const DataFileFind& a, const DataFileFind& b) {
                     return a.modifiedNs > b.modifiedNs;
                   });
  return result;
}

namespace {

// The tokens of Valve's key-value text: quoted strings (with \\ and \"
// escapes), bare words, braces; // starts a comment.
class VdfTokens {
 public:
  explicit VdfTokens(const QByteArray& text) : text_(text) {}

  enum class Kind { End, Open, Close, Text };
  Kind Next(QByteArray& value) {
    value.clear();
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
    if (pos_ >= text_.size()) return Kind::End;
    const char c = text_[pos_++];
    if (c == '{') return Kind::Open;
    if (c == '}') return Kind::Close;
    if (c == '"') {
      while (pos_ < text_.size() && text_[pos_] != '"') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
        value += text_[pos_++];
      }
      if (pos_ >= text_.size()) return Kind::End;  // cut short
      ++pos_;
      return Kind::Text;
    }
    value += c;
    while (pos_ < text_.size() && !QByteArrayView(" \t\r\n{}\"").contains(text_[pos_])) {
      value += text_[pos_++];
    }
    return Kind::Text;
  }

 private:
  const QByteArray& text_;
  qsizetype pos_ = 0;
};

bool AllDigits(const QByteArray& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

}  // namespace

QStringList SteamLibraryPaths(const QByteArray& vdf) {
  QStringList paths;
  VdfTokens tokens(vdf);
  int depth = 0;
  QByteArray key;
  bool haveKey = false;
  for (QByteArray value;;) {
    const VdfTokens::Kind kind = tokens.Next(value);
    if (kind == VdfTokens::Kind::End) break;
    if (kind == VdfTokens::Kind::Open) {
      ++depth;
      haveKey = false;
    } else if (kind == VdfTokens::Kind::Close) {
      depth = std::max(0, depth - 1);
      haveKey = false;
    } else if (!haveKey) {
      key = value;
      haveKey = true;
    } else {
      haveKey = false;
      const bool pathKey = key.compare("path", Qt::CaseInsensitive) == 0 && depth >= 2;
      const bool oldStyle = depth == 1 && AllDigits(key);
      const QString path = QString::fromUtf8(value);
      if ((pathKey || oldStyle) && path.startsWith(u'/') && !paths.contains(path)) paths << path;
    }
  }
  return paths;
}

}  // namespace karuvel
