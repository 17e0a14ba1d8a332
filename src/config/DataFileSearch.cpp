// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DataFileSearch.h"

#include "platform/FileSystem.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace karuvel {

namespace {

// Steam's list of libraries is a few kilobytes; no more than this is read.
constexpr qint64 kLibraryListBytesRead = 1024 * 1024;
// The clock is asked before every folder listed, and once per so many of
// the smaller steps: resolving a place, parsing a part of a library list.
constexpr int kStepsPerClockAsk = 64;
constexpr int kTokensPerStep = 1024;

// Paths are the system's bytes here: thousands of them are joined and
// compared, and none is shown before it is found.
std::string NativeOf(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString TextOf(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

// The last part of `path`, and all before it.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool SameAsciiNameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

using FileId = std::pair<uint64_t, uint64_t>;

std::optional<FileStatus> StatusOf(const std::string& path) { return StatusOfPath(path.c_str()); }
std::optional<std::string> RealPathOf(const std::string& path) {
  return karuvel::RealPathOf(path.c_str());
}

// True when the real path `real` is `root` or lies below it.
bool IsWithin(const std::string& real, const std::string& root) {
  if (real.size() < root.size() || real.compare(0, root.size(), root) != 0) return false;
  return real.size() == root.size() || (!root.empty() && root.back() == '/') ||
         real[root.size()] == '/';
}

// The folders of `folder` (links to folders too), sorted by name; empty
// when it cannot be listed.
std::vector<std::string> SubfoldersOf(const std::string& folder) {
  std::vector<std::string> found;
  const std::optional<std::vector<FolderEntry>> entries = FolderEntriesOf(folder.c_str());
  if (!entries) return found;
  for (const FolderEntry& entry : *entries) {
    const std::string path = Join(folder, entry.name);
    if (entry.kind == FolderEntry::Kind::Folder ||
        (entry.kind == FolderEntry::Kind::Link && StatusOf(path).value_or(FileStatus()).folder)) {
      found.push_back(path);
    }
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
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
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
  Search(const QString& fileName, const std::string& home, const DataFileSearchLimits& limits,
         DataFileSearchResult& result)
      : fileName_(fileName.toStdString()),
        realHome_(RealPathOf(home).value_or(std::string())),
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
  std::optional<std::string> NamePlace(const std::string& folder) {
    if (TimeUp()) return std::nullopt;
    const std::optional<std::string> real = RealPathOf(folder);
    if (!real) return std::nullopt;
    const std::optional<FileStatus> status = StatusOf(*real);
    if (!status || !status->folder) return std::nullopt;
    if (!namedPlaces_.insert({status->device, status->inode}).second) return std::nullopt;
    result_.places << TextOf(*real);
    return real;
  }

  // The libraries that the Steam root `root` lists, each real file read once.
  QStringList LibraryList(const std::string& root) {
    const std::string list = root + "/steamapps/libraryfolders.vdf";
    // Read as a regular file only: a pipe in its place is never waited on.
    const std::optional<FileStatus> status = StatusOf(list);
    if (!status || !status->regular) return {};
    if (!libraryLists_.insert({status->device, status->inode}).second) return {};
    if (TimeUp()) return {};
    std::optional<QByteArray> text = ReadFileRange(TextOf(list), 0, kLibraryListBytesRead, nullptr);
    if (!text) return {};
    ++result_.libraryListsRead;
    // Cut at the last whole line, so that no value is taken cut short.
    if (text->size() >= kLibraryListBytesRead) text->truncate(text->lastIndexOf('\n') + 1);
    return LibraryPathsOf(*text, [this] { return TimeUp(); });
  }

  // `root` is searched, with links kept inside `owner` (which holds it).
  void AddPlace(const std::string& root, const std::string& owner, PlaceKind kind) {
    if (TimeUp()) return;
    const std::optional<std::string> real = RealPathOf(root);
    if (!real) return;
    const std::optional<std::string> ownerReal = RealPathOf(owner);
    AddResolvedPlace(*real, ownerReal && IsWithin(*real, *ownerReal) ? *ownerReal : *real, kind);
  }

  // The same for paths known to be real, with no look at the disk: one of
  // thousands of Proton prefixes costs nothing until its turn comes. (Were
  // a part of them a link after all, fewer links inside would be followed.)
  void AddResolvedPlace(const std::string& real, const std::string& boundary, PlaceKind kind) {
    if (TimeUp()) return;
    ++result_.placesEntered;
    boundaries_.push_back(boundary);
    places_.push_back({real, int(boundaries_.size()) - 1, kind});
  }

  // The likely folders of every place first: the games of the libraries,
  // then the program folders of the prefixes; then the rest.
  void Run() {
    std::vector<Folder> likely;
    for (size_t i = 0; i < places_.size() && !Stopped(); ++i) {
      const Place& place = places_[i];
      if (place.kind != PlaceKind::SteamGames) continue;
      for (Folder& game : List(RootOf(i, false))) likely.push_back(std::move(game));
    }
    for (size_t i = 0; i < places_.size() && limits_.maxDepth >= 1 && !Stopped(); ++i) {
      const Place& place = places_[i];
      if (place.kind != PlaceKind::DriveC) continue;
      for (const char* programs : {"Program Files", "Program Files (x86)"}) {
        const std::string path = Join(place.real, programs);
        likely.push_back({path, path, place.boundary, 1, int(i), true, true});
      }
    }
    WalkInTurns(std::move(likely));
    std::vector<Folder> roots;
    for (size_t i = 0; i < places_.size() && !Stopped(); ++i) roots.push_back(RootOf(i, true));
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
    std::string real;
    int boundary;  // in boundaries_
    PlaceKind kind;
  };

  struct Folder {
    std::string path;  // as reached: the place's real path and the names below it
    std::string real;
    int boundary;
    int depth;  // below the place's own folder
    int place;
    bool spawnsBranches = false;  // each subfolder takes turns of its own
    bool mayBeLink = false;       // not yet looked at: it may be a link
  };

  struct Find {
    DataFileFind find;
    int place;
  };

  Folder RootOf(size_t place, bool spawnsBranches) const {
    return {places_[place].real, places_[place].real, places_[place].boundary, 0,
            int(place),          spawnsBranches};
  }

  static bool Skipped(const std::string& name, const std::string& parent) {
    // Wine's own files, and its drive letters (one of which is /).
    if (SameAsciiNameIgnoringCase(name, "windows") && NameOf(parent) == "drive_c") return true;
    return SameAsciiNameIgnoringCase(name, "dosdevices");
  }

  // drive_c/users/<user>, whose Documents, Desktop ... Wine links to the
  // home's own folders.
  bool IsWineUserFolder(const Folder& folder) const {
    if (places_[folder.place].kind != PlaceKind::DriveC || folder.depth != 2) return false;
    return SameAsciiNameIgnoringCase(NameOf(ParentOf(folder.path)), "users");
  }

  // The entry `name` of `parent`, a symbolic link or not; nullopt for a
  // link that leaves the place.
  std::optional<Folder> Child(const Folder& parent, const std::string& name, bool isLink) {
    Folder child{Join(parent.path, name), Join(parent.real, name), parent.boundary,
                 parent.depth + 1, parent.place};
    if (!isLink || KeptLink(child, IsWineUserFolder(parent))) return child;
    return std::nullopt;
  }

  // Whether the link `folder` stays inside its place; its real path is put
  // in. In a Wine user's folder, a link to a folder of the home is kept,
  // and the walk below it keeps inside that folder.
  bool KeptLink(Folder& folder, bool inWineUserFolder) {
    const std::optional<std::string> real = RealPathOf(folder.path);
    if (!real) return false;
    folder.real = *real;
    if (IsWithin(*real, boundaries_[folder.boundary])) return true;
    if (inWineUserFolder && !realHome_.empty() && *real != realHome_ &&
        IsWithin(*real, realHome_)) {
      boundaries_.push_back(*real);
      folder.boundary = int(boundaries_.size()) - 1;
      return true;
    }
    return false;
  }

  // Breadth-first in each branch, one folder of each branch in turn; a
  // folder that spawns branches gives each subfolder a branch of its own.
  void WalkInTurns(std::vector<Folder> starts) {
    struct Branch {
      std::vector<Folder> queue;
      size_t next = 0;
    };
    std::vector<Branch> branches;
    std::deque<size_t> turns;
    const auto addBranch = [&](Folder&& start) {
      branches.emplace_back();
      branches.back().queue.push_back(std::move(start));
      turns.push_back(branches.size() - 1);
    };
    for (Folder& start : starts) addBranch(std::move(start));
    while (!turns.empty() && !Stopped()) {
      const size_t turn = turns.front();
      turns.pop_front();
      Folder folder = std::move(branches[turn].queue[branches[turn].next++]);
      const bool spawns = folder.spawnsBranches;
      for (Folder& subfolder : List(std::move(folder))) {
        if (spawns) {
          addBranch(std::move(subfolder));
        } else {
          branches[turn].queue.push_back(std::move(subfolder));
        }
      }
      Branch& branch = branches[turn];
      if (branch.next < branch.queue.size()) {
        turns.push_back(turn);
      } else {
        std::vector<Folder>().swap(branch.queue);
      }
    }
  }

  // Lists `folder`, once: its finds are kept, its subfolders returned.
  std::vector<Folder> List(Folder folder) {
    if (TimeUp()) return {};
    const std::optional<FileStatus> status = StatusOf(folder.path);
    if (!status || !status->folder) return {};
    if (folder.mayBeLink && IsSymbolicLink(folder.path.c_str()) && !KeptLink(folder, false)) {
      return {};
    }
    // A folder reached again, through a link or a loop, is not listed again.
    if (!visited_.insert({status->device, status->inode}).second) return {};
    if (TimeUp(kStepsPerClockAsk)) return {};

    const std::optional<std::vector<FolderEntry>> entries = FolderEntriesOf(folder.path.c_str());
    if (!entries) {
      ++result_.foldersUnreadable;
      return {};
    }
    ++result_.foldersListed;
    std::vector<Folder> subfolders;
    for (const FolderEntry& entry : *entries) {
      const bool isLink = entry.kind == FolderEntry::Kind::Link;
      bool isFolder = entry.kind == FolderEntry::Kind::Folder;
      bool isFile = entry.kind == FolderEntry::Kind::File;
      const bool named = SameAsciiNameIgnoringCase(entry.name, fileName_);
      if (isLink && (named || folder.depth < limits_.maxDepth)) {
        const FileStatus target = StatusOf(Join(folder.path, entry.name)).value_or(FileStatus());
        isFolder = target.folder;
        isFile = target.regular;
      }
      if (isFolder) {
        if (folder.depth < limits_.maxDepth && !Skipped(entry.name, folder.path)) {
          if (std::optional<Folder> child = Child(folder, entry.name, isLink)) {
            subfolders.push_back(std::move(*child));
          }
        }
      } else if (named && isFile) {
        if (std::optional<Folder> file = Child(folder, entry.name, isLink)) {
          Found(file->path, folder.place);
        }
      }
    }
    std::sort(subfolders.begin(), subfolders.end(),
              [](const Folder& a, const Folder& b) { return a.path < b.path; });
    return subfolders;
  }

  void Found(const std::string& file, int place) {
    const std::optional<FileStatus> status = StatusOf(file);
    if (!status || !status->regular) return;
    if (!foundFiles_.insert({status->device, status->inode}).second) return;
    finds_.push_back({{TextOf(file), status->modifiedNs}, place});
  }

  const std::string fileName_;
  const std::string realHome_;
  const DataFileSearchLimits& limits_;
  DataFileSearchResult& result_;
  int pendingSteps_ = 0;
  std::vector<Place> places_;
  std::vector<std::string> boundaries_;
  std::vector<Find> finds_;
  std::set<FileId> visited_;
  std::set<FileId> foundFiles_;
  std::set<FileId> namedPlaces_;
  std::set<FileId> libraryLists_;
};

void SearchSteam(Search& search, const std::string& home) {
  const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam";
  const std::string roots[] = {home + "/.steam/steam", home + "/.steam/root",
                               home + "/.local/share/Steam", flatpak + "/.local/share/Steam",
                               flatpak + "/data/Steam"};
  std::vector<std::string> libraries;  // real paths, each once
  for (const std::string& root : roots) {
    if (search.TimeUp()) return;
    const std::optional<std::string> real = RealPathOf(root);
    if (!real) continue;
    if (std::optional<std::string> named = search.NamePlace(*real)) libraries.push_back(*named);
    for (const QString& library : search.LibraryList(*real)) {
      if (std::optional<std::string> named = search.NamePlace(NativeOf(library))) {
        libraries.push_back(*named);
      }
      if (search.Stopped()) return;
    }
  }
  for (const std::string& library : libraries) {
    search.AddPlace(library + "/steamapps/common", library, PlaceKind::SteamGames);
    if (search.TimeUp()) return;
    const std::optional<std::string> prefixes = RealPathOf(library + "/steamapps/compatdata");
    if (!prefixes) continue;
    for (const std::string& game : SubfoldersOf(*prefixes)) {
      if (search.Stopped()) return;
      search.AddResolvedPlace(game + "/pfx/drive_c", game + "/pfx", PlaceKind::DriveC);
    }
  }
}

// A Wine prefix is searched in its drive_c. A folder of ~/Games without one
// is a game that Lutris or Heroic installed outside its prefix.
void SearchWinePrefix(Search& search, const std::string& folder, bool gameFolder) {
  if (search.TimeUp()) return;
  if (StatusOf(folder + "/drive_c").value_or(FileStatus()).folder) {
    search.NamePlace(folder);
    search.AddPlace(folder + "/drive_c", folder, PlaceKind::DriveC);
  } else if (gameFolder) {
    search.AddPlace(folder, folder, PlaceKind::GameFolder);
  }
}

void SearchWine(Search& search, const std::string& home, const QString& winePrefix) {
  if (winePrefix.startsWith(u'/')) SearchWinePrefix(search, NativeOf(winePrefix), false);
  SearchWinePrefix(search, home + "/.wine", false);
  // Heroic's prefixes before ~/Games, which holds them.
  for (const std::string& prefix : SubfoldersOf(home + "/Games/Heroic/Prefixes")) {
    SearchWinePrefix(search, prefix, false);
  }
  for (const std::string& game : SubfoldersOf(home + "/Games")) {
    SearchWinePrefix(search, game, true);
  }
  for (const char* bottles :
       {"/.local/share/bottles/bottles", "/.var/app/com.usebottles.bottles/data/bottles/bottles",
        "/.PlayOnLinux/wineprefix"}) {
    for (const std::string& prefix : SubfoldersOf(home + bottles)) {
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
  const std::string homePath = NativeOf(home);
  Search search(fileName, homePath, limits, result);
  SearchSteam(search, homePath);
  SearchWine(search, homePath, winePrefix);
  search.Run();
  result.finds = search.SortedFinds();
  return result;
}

QStringList SteamLibraryPaths(const QByteArray& vdf) { return LibraryPathsOf(vdf, {}); }

}  // namespace karuvel
