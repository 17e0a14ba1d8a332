#include "config/DataFileSearch.h"

#include "platform/FileSystem.h"

#include <QSet>
#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

namespace karuvel {

namespace fs = std::filesystem;

namespace {

// Steam's list of libraries is a few kilobytes; no more than this is read.
constexpr qint64 kLibraryListBytesRead = 1024 * 1024;
// The clock is asked before every folder listed, and once per so many of
// the smaller steps: resolving a place, parsing a part of a library list.
constexpr int kStepsPerClockAsk = 64;
constexpr int kTokensPerStep = 1024;

fs::path PathOf(const QString& text) { return fs::path(text.toStdString()); }
QString TextOf(const fs::path& path) { return QString::fromStdString(path.string()); }

bool SameAsciiNameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

using FileId = std::pair<uint64_t, uint64_t>;

std::optional<FileStatus> StatusOf(const fs::path& path) { return StatusOfPath(path.c_str()); }

std::optional<fs::path> RealPathOf(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  if (error) return std::nullopt;
  return real;
}

// True when the real path `real` is `root` or lies below it.
bool IsWithin(const fs::path& real, const fs::path& root) {
  const std::string& inner = real.native();
  const std::string& outer = root.native();
  if (inner.size() < outer.size() || inner.compare(0, outer.size(), outer) != 0) return false;
  return inner.size() == outer.size() || (!outer.empty() && outer.back() == '/') ||
         inner[outer.size()] == '/';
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

// SteamLibraryPaths, ended early when `stop` (asked every kTokensPerStep
// tokens) says so.
QStringList LibraryPathsOf(const QByteArray& vdf, const std::function<bool()>& stop) {
  QStringList paths;
  QSet<QString> named;
  VdfTokens tokens(vdf);
  int depth = 0;
  QByteArray key;
  bool haveKey = false;
  qint64 count = 0;
  for (QByteArray value;;) {
    if (stop && ++count % kTokensPerStep == 0 && stop()) break;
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
      if (!pathKey && !oldStyle) continue;
      QString path = QString::fromUtf8(value);
      if (!path.startsWith(u'/') || named.contains(path)) continue;
      named.insert(path);
      paths << std::move(path);
    }
  }
  return paths;
}

enum class PlaceKind {
  SteamGames,  // a library's steamapps/common
  DriveC,      // a prefix's drive_c
  GameFolder,  // a game installed outside any prefix
};

class Search {
 public:
  Search(const QString& fileName, const fs::path& home, const DataFileSearchLimits& limits,
         DataFileSearchResult& result)
      : fileName_(fileName.toStdString()),
        realHome_(RealPathOf(home).value_or(fs::path())),
        limits_(limits),
        result_(result) {}

  bool Stopped() const { return result_.timedOut; }

  // Counts `steps` of work and asks the clock when they add up; true once
  // the time is up.
  bool TimeUp(int steps = 1) {
    if (result_.timedOut) return true;
    pendingSteps_ += steps;
    if (pendingSteps_ < kStepsPerClockAsk) return false;
    pendingSteps_ = 0;
    if (limits_.timeUp && limits_.timeUp()) result_.timedOut = true;
    return result_.timedOut;
  }

  // Lists `folder` among the places, once, when it exists; its real path
  // when it was named now.
  std::optional<fs::path> NamePlace(const fs::path& folder) {
    if (TimeUp()) return std::nullopt;
    const std::optional<fs::path> real = RealPathOf(folder);
    if (!real) return std::nullopt;
    const std::optional<FileStatus> status = StatusOf(*real);
    if (!status || !status->folder) return std::nullopt;
    if (!namedPlaces_.insert({status->device, status->inode}).second) return std::nullopt;
    result_.places << TextOf(*real);
    return real;
  }

  // The libraries that the Steam root `root` lists, each real file read once.
  QStringList LibraryList(const fs::path& root) {
    const fs::path list = root / "steamapps" / "libraryfolders.vdf";
    // Read as a regular file only: a pipe in its place is never waited on.
    const std::optional<FileStatus> status = StatusOf(list);
    if (!status || !status->regular) return {};
    if (!libraryLists_.insert({status->device, status->inode}).second) return {};
    if (TimeUp()) return {};
    std::optional<QByteArray> text =
        ReadFileRange(TextOf(list), 0, kLibraryListBytesRead, nullptr);
    if (!text) return {};
    ++result_.libraryListsRead;
    // Cut at the last whole line, so that no value is taken cut short.
    if (text->size() >= kLibraryListBytesRead) text->truncate(text->lastIndexOf('\n') + 1);
    return LibraryPathsOf(*text, [this] { return TimeUp(); });
  }

  // `root` is searched, with links kept inside `owner` (which holds it).
  void AddPlace(const fs::path& root, const fs::path& owner, PlaceKind kind) {
    if (TimeUp()) return;
    const std::optional<fs::path> real = RealPathOf(root);
    if (!real) return;
    const std::optional<fs::path> ownerReal = RealPathOf(owner);
    ++result_.placesEntered;
    boundaries_.push_back(ownerReal && IsWithin(*real, *ownerReal) ? *ownerReal : *real);
    places_.push_back({*real, int(boundaries_.size()) - 1, kind});
  }

  // The likely folders of every place first, then the rest.
  void Run() {
    std::vector<Folder> likely;
    for (size_t i = 0; i < places_.size(); ++i) {
      const Place& place = places_[i];
      const Folder root{place.real, place.real, place.boundary, 0, int(i), true};
      if (place.kind == PlaceKind::SteamGames) {
        likely.push_back(root);
      } else if (place.kind == PlaceKind::DriveC && limits_.maxDepth >= 1) {
        for (const char* programs : {"Program Files", "Program Files (x86)"}) {
          if (TimeUp()) return;
          std::error_code error;
          const bool isLink = fs::is_symlink(fs::symlink_status(root.path / programs, error));
          std::optional<Folder> folder = Child(root, programs, isLink);
          if (!folder) continue;
          folder->spawnsBranches = true;
          likely.push_back(std::move(*folder));
        }
      }
    }
    WalkInTurns(std::move(likely));
    std::vector<Folder> roots;
    for (size_t i = 0; i < places_.size(); ++i) {
      roots.push_back({places_[i].real, places_[i].real, places_[i].boundary, 0, int(i), true});
    }
    WalkInTurns(std::move(roots));
  }

  std::vector<DataFileFind> SortedFinds() {
    std::stable_sort(finds_.begin(), finds_.end(), [](const Find& a, const Find& b) {
      if (a.find.modifiedNs != b.find.modifiedNs) return a.find.modifiedNs > b.find.modifiedNs;
      return a.place < b.place;
    });
    std::vector<DataFileFind> sorted;
    sorted.reserve(finds_.size());
    for (Find& find : finds_) sorted.push_back(std::move(find.find));
    return sorted;
  }

 private:
  struct Place {
    fs::path real;
    int boundary;  // in boundaries_
    PlaceKind kind;
  };

  struct Folder {
    fs::path path;  // as reached: the place's real path and the names below it
    fs::path real;
    int boundary;
    int depth;  // below the place's own folder
    int place;
    bool spawnsBranches = false;  // each subfolder takes turns of its own
  };

  struct Find {
    DataFileFind find;
    int place;
  };

  static bool Skipped(const fs::path& name, const fs::path& parent) {
    // Wine's own files, and its drive letters (one of which is /).
    if (SameAsciiNameIgnoringCase(name.string(), "windows") && parent.filename() == "drive_c") {
      return true;
    }
    return SameAsciiNameIgnoringCase(name.string(), "dosdevices");
  }

  // drive_c/users/<user>, whose Documents, Desktop ... Wine links to the
  // home's own folders.
  bool IsWineUserFolder(const Folder& folder) const {
    if (places_[folder.place].kind != PlaceKind::DriveC || folder.depth != 2) return false;
    return SameAsciiNameIgnoringCase(folder.path.parent_path().filename().string(), "users");
  }

  // The entry `name` of `parent`, a symbolic link or not; nullopt for a
  // link that leaves the place.
  std::optional<Folder> Child(const Folder& parent, const fs::path& name, bool isLink) {
    Folder child{parent.path / name, parent.real / name, parent.boundary, parent.depth + 1,
                 parent.place};
    if (!isLink) return child;
    const std::optional<fs::path> real = RealPathOf(child.path);
    if (!real) return std::nullopt;
    child.real = *real;
    if (IsWithin(*real, boundaries_[parent.boundary])) return child;
    if (IsWineUserFolder(parent) && !realHome_.empty() && *real != realHome_ &&
        IsWithin(*real, realHome_)) {
      boundaries_.push_back(*real);
      child.boundary = int(boundaries_.size()) - 1;
      return child;
    }
    return std::nullopt;
  }

  // Breadth-first in each branch, one folder of each branch in turn; a
  // folder that spawns branches gives each subfolder a branch of its own.
  void WalkInTurns(std::vector<Folder> starts) {
    std::vector<std::deque<Folder>> branches;
    std::deque<size_t> turns;
    for (Folder& start : starts) {
      branches.push_back({std::move(start)});
      turns.push_back(branches.size() - 1);
    }
    while (!turns.empty() && !Stopped()) {
      const size_t branch = turns.front();
      turns.pop_front();
      const Folder folder = std::move(branches[branch].front());
      branches[branch].pop_front();
      for (Folder& subfolder : List(folder)) {
        if (folder.spawnsBranches) {
          branches.push_back({std::move(subfolder)});
          turns.push_back(branches.size() - 1);
        } else {
          branches[branch].push_back(std::move(subfolder));
        }
      }
      if (!branches[branch].empty()) turns.push_back(branch);
    }
  }

  // Lists `folder`, once: its finds are kept, its subfolders returned.
  std::vector<Folder> List(const Folder& folder) {
    const std::optional<FileStatus> status = StatusOf(folder.path);
    if (!status || !status->folder) return {};
    // A folder reached again, through a link or a loop, is not listed again.
    if (!visited_.insert({status->device, status->inode}).second) return {};
    if (TimeUp(kStepsPerClockAsk)) return {};

    std::error_code error;
    fs::directory_iterator it(folder.path, error);
    if (error) {
      ++result_.foldersUnreadable;
      return {};
    }
    ++result_.foldersListed;
    std::vector<Folder> subfolders;
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
      std::error_code typeError;
      const fs::path name = it->path().filename();
      const bool isLink = it->is_symlink(typeError);
      if (it->is_directory(typeError)) {
        if (folder.depth < limits_.maxDepth && !Skipped(name, folder.path)) {
          if (std::optional<Folder> child = Child(folder, name, isLink)) {
            subfolders.push_back(std::move(*child));
          }
        }
      } else if (SameAsciiNameIgnoringCase(name.string(), fileName_) &&
                 it->is_regular_file(typeError)) {
        if (std::optional<Folder> file = Child(folder, name, isLink)) Found(file->path, folder.place);
      }
    }
    std::sort(subfolders.begin(), subfolders.end(),
              [](const Folder& a, const Folder& b) { return a.path < b.path; });
    return subfolders;
  }

  void Found(const fs::path& file, int place) {
    const std::optional<FileStatus> status = StatusOf(file);
    if (!status || !status->regular) return;
    if (!foundFiles_.insert({status->device, status->inode}).second) return;
    finds_.push_back({{TextOf(file), status->modifiedNs}, place});
  }

  const std::string fileName_;
  const fs::path realHome_;
  const DataFileSearchLimits& limits_;
  DataFileSearchResult& result_;
  int pendingSteps_ = 0;
  std::vector<Place> places_;
  std::vector<fs::path> boundaries_;
  std::vector<Find> finds_;
  std::set<FileId> visited_;
  std::set<FileId> foundFiles_;
  std::set<FileId> namedPlaces_;
  std::set<FileId> libraryLists_;
};

void SearchSteam(Search& search, const fs::path& home) {
  const fs::path flatpak = home / ".var/app/com.valvesoftware.Steam";
  const fs::path roots[] = {home / ".steam/steam", home / ".steam/root",
                            home / ".local/share/Steam", flatpak / ".local/share/Steam",
                            flatpak / "data/Steam"};
  std::vector<fs::path> libraries;  // real paths, each once
  for (const fs::path& root : roots) {
    if (search.TimeUp()) return;
    const std::optional<fs::path> real = RealPathOf(root);
    if (!real) continue;
    if (std::optional<fs::path> named = search.NamePlace(*real)) libraries.push_back(*named);
    for (const QString& library : search.LibraryList(*real)) {
      if (std::optional<fs::path> named = search.NamePlace(PathOf(library))) {
        libraries.push_back(*named);
      }
      if (search.Stopped()) return;
    }
  }
  for (const fs::path& library : libraries) {
    search.AddPlace(library / "steamapps/common", library, PlaceKind::SteamGames);
    for (const fs::path& game : SubfoldersOf(library / "steamapps/compatdata")) {
      if (search.Stopped()) return;
      search.AddPlace(game / "pfx/drive_c", game / "pfx", PlaceKind::DriveC);
    }
  }
}

// A Wine prefix is searched in its drive_c. A folder of ~/Games without one
// is a game that Lutris or Heroic installed outside its prefix.
void SearchWinePrefix(Search& search, const fs::path& folder, bool gameFolder) {
  if (search.TimeUp()) return;
  std::error_code error;
  if (fs::is_directory(folder / "drive_c", error)) {
    search.NamePlace(folder);
    search.AddPlace(folder / "drive_c", folder, PlaceKind::DriveC);
  } else if (gameFolder) {
    search.AddPlace(folder, folder, PlaceKind::GameFolder);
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
  Search search(fileName, PathOf(home), limits, result);
  SearchSteam(search, PathOf(home));
  SearchWine(search, PathOf(home), winePrefix);
  search.Run();
  result.finds = search.SortedFinds();
  return result;
}

QStringList SteamLibraryPaths(const QByteArray& vdf) { return LibraryPathsOf(vdf, {}); }

}  // namespace karuvel
