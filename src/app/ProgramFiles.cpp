// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramFiles.h"

#include "app/Captions.h"
#include "app/DataFileLookout.h"
#include "app/FirstStart.h"
#include "app/NameFileAdoption.h"
#include "app/SlotWrites.h"
#include "config/ConfigFolder.h"
#include "config/DataFolder.h"
#include "config/NameFileInstall.h"
#include "config/NameList.h"
#include "datafile/Backup.h"
#include "datafile/DataFile.h"
#include "journal/SlotImages.h"
#include "platform/FileSystem.h"
#include "text/Numeric.h"
#include "text/Widen.h"

#include <QDir>
#include <QFileInfo>

namespace karuvel {
// Finds, reads, saves and backs up the data file and loads the name file, with ProgramState as the
// store shared by all steps. In the int16_t functions 0 means that nothing failed; a failure's
// text is left in state.Failures, and lesser news waits in state.PendingNotices. GetDataFolder
// settles the folder, and LocateDataFile asks for another when the data file is not in it.
// ReadOfficerRecord must succeed before WriteOfficerRecord, since it fills the record, keeps the
// copy that a save is compared with and marks the buffer valid.
int16_t RequireConfigFile(ProgramState& state, UserPrompts& prompts) {
  if (FindConfigFile(state.ProgramFolder)) return 0;
  state.Failures.LastErrorMessage = kConfigFileName + QStringLiteral("が存在しません(x_x)");
  prompts.ShowErrorBox(kErrorBoxTitle, state.Failures.LastErrorMessage);
  return -1;
}

namespace {

// The box text for a name file that is not at `path`.
QString MissingNameFileText(const QString& nameFileName, const QString& path) {
  QString text = nameFileName + QStringLiteral("が見つかりません。");
  // A system install keeps the name file where nobody would look for it.
  if (BuiltConfigPlacement() == ConfigPlacement::UserConfigFolder) {
    text += QStringLiteral("\n%1 に置いてください。").arg(QFileInfo(path).path());
  }
  return text;
}

// The name file's line on the first start's page.
NameFileState FirstStartNameFile(ProgramState& state) {
  NameFileState nameFile;
  nameFile.folder = QDir::homePath();
  // A separate failure state, so that a name file not found here goes on the page and does not
  // stay behind as the program's last error.
  FailureState failures;
  NameFileTarget target;
  if (FindNameFileTarget(state.ProgramFolder, failures, target) != 0) {
    nameFile.missing = true;
    nameFile.text = failures.LastFailureDescription;
    return nameFile;
  }
  if (target.exists) {
    nameFile.text = QStringLiteral("見つかりました : %1").arg(target.path);
    return nameFile;
  }
  QString name;
  ReadConfigValue(state.ProgramFolder, failures, "B_FILENAME", name);
  nameFile.missing = true;
  nameFile.text = MissingNameFileText(name, target.path) +
                  QStringLiteral(
                      "\nゲームの武将(000〜799)の名前を1行に1人ずつ書いたテキスト"
                      "ファイルです。無くても編集はできます。");
  return nameFile;
}

// Asks for the data file; at the first start the page also tells the name
// file's state and may adopt one.
QString AskDataFolderOn(ProgramState& state, UserPrompts& prompts, bool firstStart) {
  std::vector<DataFileFind> finds;
  const OpenFilePlaces places = LookForDataFile(kDataFileName, state.PendingNotices, &finds);
  NameFileState nameFile;
  // When asked again later, nameFile keeps its defaults, so the page shows no name file line and
  // no box about it follows.
  if (firstStart) nameFile = FirstStartNameFile(state);
  FirstStartPage page = MakeFirstStartPage(finds, places, QDir::homePath(), nameFile);
  page.showsNameFile = firstStart;
  if (!firstStart) page.title = kErrorBoxTitle + QStringLiteral(" : データファイルを選ぶ");
  const FirstStartChoice choice = prompts.ShowFirstStart(page);
  // A path of nothing but spaces becomes empty here and counts as no choice.
  const QString chosen = TrimTrailingHalfWidthSpaces(choice.dataFile);
  if (chosen.isEmpty()) {
    state.Failures.LastErrorMessage = QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)");
    return QString();
  }
  // Told once, at the first start: by the page, or else by the box.
  state.TellMissingNameFile = firstStart && nameFile.missing && !choice.nameFileShown;
  if (!choice.nameFile.isEmpty()) {
    // A name file that cannot be adopted must not spoil the choice of the data file. Its message
    // becomes a notice, and the failure state goes back to what it was.
    const FailureState before = state.Failures;
    QStringList lines;
    if (AdoptNameFile(state, prompts, choice.nameFile, lines, true) == NameFileAdoption::Failed ||
        !state.Failures.LastErrorMessage.isEmpty()) {
      lines << (state.Failures.LastErrorMessage.isEmpty()
                    ? state.Failures.LastFailureDescription + QStringLiteral("(x_x)")
                    : state.Failures.LastErrorMessage);
      state.Failures = before;
    }
    state.PendingNotices << lines;
  }
  const std::optional<QString> folder = FolderOfPath(chosen);
  if (!folder || folder->isEmpty()) {
    // A path without a folder part names no folder: the stored one is
    // removed, as an empty value would be.
    ForgetDataFolder(state.ProgramFolder);
    state.Failures.Fail(
        QStringLiteral("選ばれたファイルのパスにフォルダがありません : %1").arg(chosen));
    return QString();
  }
  // The folder alone is kept. Later steps look in it for kDataFileName, whatever the chosen file
  // was called.
  StoreDataFolder(state.ProgramFolder, *folder, state.PendingNotices);
  return *folder;
}

}  // namespace

int16_t GetDataFolder(ProgramState& state, UserPrompts& prompts) {
  if (RequireConfigFile(state, prompts) != 0) return -1;
  std::optional<QString> stored;
  if (ReadStoredDataFolder(state.ProgramFolder, state.Failures, stored) != 0) return -1;
  // A stored folder is taken without looking for the data file in it; LocateDataFile does that
  // later and asks if the file is not there.
  if (stored) {
    state.DataFolder = *stored;
    return 0;
  }
  state.DataFolder = AskDataFolderOn(state, prompts, true);
  return state.DataFolder.isEmpty() ? -1 : 0;
}

QString AskDataFolder(ProgramState& state, UserPrompts& prompts) {
  return AskDataFolderOn(state, prompts, false);
}

std::optional<QString> FindDataFile(const QString& folder) {
  if (folder.isEmpty()) return std::nullopt;
  // The name is matched without regard to case, which matters on file systems that tell upper and
  // lower case apart.
  return FindFileIgnoreCase(folder, kDataFileName);
}

std::optional<QString> FindDataFileOrSay(ProgramState& state) {
  std::optional<QString> found = FindDataFile(state.DataFolder);
  if (!found) {
    state.Failures.LastErrorMessage =
        JoinPath(state.DataFolder, kDataFileName) + QStringLiteral("が見つかりません(x_x)");
  }
  return found;
}

int16_t LocateDataFile(ProgramState& state, UserPrompts& prompts, QString& path) {
  if (std::optional<QString> found = FindDataFile(state.DataFolder)) {
    path = *found;
    return 0;
  }
  const QString chosen = AskDataFolder(state, prompts);
  if (chosen.isEmpty()) {
    // A general message is added just when the question left none, so that a more exact reason is
    // not overwritten.
    if (state.Failures.LastErrorMessage.isEmpty() &&
        state.Failures.LastFailureDescription.isEmpty()) {
      state.Failures.Fail(QStringLiteral("データフォルダが指定されていません"));
    }
    return -1;
  }
  // Set before the second search, so the new folder stays in force even if the data file is not in
  // it either.
  state.DataFolder = chosen;
  const std::optional<QString> found = FindDataFileOrSay(state);
  if (!found) return -1;
  path = *found;
  return 0;
}

int16_t ReadSlotListing(ProgramState& state, UserPrompts& prompts,
                        std::vector<SlotListing>& listing) {
  listing.clear();
  QString path;
  if (LocateDataFile(state, prompts, path) != 0) return -1;
  // ReadSlotNames is given RecordBuffer to work with, so the officer held there is gone.
  // ReadOfficerRecord has to run again before a save is accepted.
  state.RecordBufferValid = false;
  QStringList names;
  if (ReadSlotNames(path, state.RecordBuffer, state.Failures, state.PendingNotices, names) != 0) {
    return -1;
  }
  listing.reserve(size_t(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i) {
    // Name 0 belongs to slot 1, hence the added one before the slot is turned into an officer
    // number.
    listing.push_back({names[i], ReferenceEntry(OfficerNumberOfSlot(int(i) + 1), names[i])});
  }
  return 0;
}

int16_t ReadOfficerRecord(ProgramState& state, UserPrompts& prompts, int16_t index) {
  // Cleared before the first check, so that any failure below leaves the buffer invalid and a save
  // refused.
  state.RecordBufferValid = false;
  if (!IsSlotNumber(index)) return RefuseSlotNumber(state.Failures);
  QString path;
  if (LocateDataFile(state, prompts, path) != 0) return -1;
  if (ReadSlot(path, index, state.RecordBuffer, state.Failures) != 0) return -1;
  // This copy stays as read while RecordBuffer takes the edits; a save uses it to see whether the
  // slot changed on disk.
  state.RecordAsRead = state.RecordBuffer;
  state.RecordBufferValid = true;
  return 0;
}

int16_t WriteOfficerRecord(ProgramState& state, int16_t n, bool overwriteChanged,
                           WriteOutcome* outcome) {
  if (!IsSlotNumber(n)) return RefuseSlotNumber(state.Failures);
  if (!state.RecordBufferValid) {
    state.Failures.LastErrorMessage =
        QStringLiteral("読み込んだ武将データがないため保存できません(x_x)");
    return -1;
  }
  // A save does not ask for another folder, unlike a read: the record belongs to the file it came
  // from.
  const std::optional<QString> path = FindDataFile(state.DataFolder);
  if (!path) {
    state.Failures.LastErrorMessage = JoinPath(state.DataFolder, kDataFileName) +
                                      QStringLiteral("が見つからないため保存できませんでした(x_x)");
    return -1;
  }
  WriteRequest request = JournalledRequest(state, QStringLiteral("保存"));
  request.overwriteChanged = overwriteChanged;
  WriteOutcome written;
  const int16_t result = WriteSlotImages(*path, {{n, state.RecordAsRead, state.RecordBuffer}},
                                         request, state.Failures, written);
  // A caller that passes `outcome` gets the notices there; for the others they are queued, so they
  // are not lost.
  if (outcome) {
    *outcome = written;
  } else {
    state.PendingNotices.append(written.notices);
  }
  // Without `outcome` the caller cannot learn the details, so a changed slot becomes an ordinary
  // error. With it, kSlotsChangedOnDisk is returned as it is, and the caller can call again with
  // overwriteChanged set.
  if (result == kSlotsChangedOnDisk && !outcome) {
    state.Failures.LastErrorMessage =
        QStringLiteral("読み込んだ後に%1番目の枠がほかのプログラムに変えられたため、"
                       "保存しませんでした。読み込み直してください(x_x)")
            .arg(n);
    return -1;
  }
  if (result != 0) return result;
  // The file now holds the edited record. Without this, the next save would compare against the
  // older copy and find its own write as a change.
  state.RecordAsRead = state.RecordBuffer;
  return 0;
}

int16_t BackupDataFile(ProgramState& state, UserPrompts& prompts, const QString& windowCaption,
                       QStringList& logLines) {
  const std::optional<QString> source = FindDataFile(state.DataFolder);
  if (!source) {
    return state.Failures.Fail(QStringLiteral("%1が見つからないためバックアップできません")
                                   .arg(JoinPath(state.DataFolder, kDataFileName)));
  }
  const BackupTarget target = FindBackupTarget(state.DataFolder);
  if (target.exists &&
      !prompts.AskYesNo(
          windowCaption,
          QStringLiteral("現在あるバックアップファイルに上書きしちゃいますが、よろしいですか"))) {
    // Declining is no failure: the old backup stays, logLines gets nothing, and a caller that
    // backs up before writing goes on.
    return 0;
  }
  return CopyToBackup(*source, target.path, state.Failures, logLines);
}

int16_t LoadNameFile(ProgramState& state, UserPrompts& prompts) {
  if (RequireConfigFile(state, prompts) != 0) return -1;
  NameFile file{state.NameFileName, state.TFileName, state.NameFileBytes};
  const int16_t result = ReadNameFile(state.ProgramFolder, state.Failures, file);
  // Copied back whatever the result, because the messages for a missing file need the name that
  // was just read.
  state.NameFileName = file.NameFileName;
  state.TFileName = file.TFileName;
  state.NameFileBytes = file.NameFileBytes;
  if (result != kNameFileMissing) return result;
  // Told at the first start only; later starts and reloads log it.
  if (state.TellMissingNameFile) {
    prompts.ShowErrorBox(
        kErrorBoxTitle,
        MissingNameFileText(state.NameFileName, JoinPath(state.ProgramFolder, state.NameFileName)));
  }
  // Cleared after the first missing file, so that a reload does not open the box again.
  state.TellMissingNameFile = false;
  return kNameFileMissing;
}

int16_t FillNameList(ProgramState& state, UserPrompts& prompts, QStringList& entries) {
  const QString howToAdd = QStringLiteral(
      "名前を1行に1人ずつ書いたテキストファイルを、武将一覧のメニュー(右クリック)"
      "の「名前ファイルを選ぶ...」で取り込むと表示されます");
  const FailureState before = state.Failures;
  const int16_t loaded = LoadNameFile(state, prompts);
  // The one case that fails the whole call. Any other trouble with the name file still gives a
  // list, with numbers in place of names.
  if (loaded == -1 && !FindConfigFile(state.ProgramFolder)) return -1;
  if (loaded != 0) {
    // Without a name file the officers 000-799 are numbers without names.
    QString why = loaded == kNameFileMissing
                      ? QStringLiteral("%1がありません").arg(state.NameFileName)
                      : state.Failures.LastFailureDescription;
    // Done after `why` was built, since that text may come from the failure being put back here.
    state.Failures = before;
    // Emptied so that names from an earlier load do not outlast the file.
    state.NameFileBytes.clear();
    FillNameEntries({}, entries);
    state.PendingNotices
        << QStringLiteral("ゲームの武将(000〜799)の名前は表示されません(%1)。").arg(why) + howToAdd;
    return 0;
  }
  const int lines =
      FillNameEntries({state.NameFileName, state.TFileName, state.NameFileBytes}, entries);
  // Lines count from officer 000, so the number of lines is also the first officer without a name:
  // 650 lines name 000 to 649, and the notice says 650〜799.
  if (lines < kNameFileLines) {
    state.PendingNotices << QStringLiteral(
                                "名前ファイル%1は%2行だけのため、武将%3〜799の名前は"
                                "表示されません。")
                                    .arg(state.NameFileName)
                                    .arg(lines)
                                    .arg(FormatThreeDigits(lines)) +
                                howToAdd;
  }
  return 0;
}

}  // namespace karuvel
