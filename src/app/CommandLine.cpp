// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "config/ConfigFolder.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#ifndef KARUVEL_VERSION
#error "KARUVEL_VERSION must be defined by the build"
#endif

namespace karuvel {

namespace {

// One row serves three readers: ParseCommandLine registers it with the parser, HelpText prints it
// and OptionMissingItsValue searches it, so an option is declared in one place.
struct OptionRow {
  QStringList names;
  QString valueName;    // empty for an option without a value
  QString description;  // empty: one of Qt's options, not shown in the help
};

// Each name is a constant because the table declares the option by it and ParseCommandLine asks
// for it again by the same text. QCommandLineParser reports a name it was not given as not set, so
// a spelling that differed would switch the option off.
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kPlatform = QStringLiteral("platform");
const QString kExportCsv = QStringLiteral("export-csv");
const QString kImportCsv = QStringLiteral("import-csv");
const QString kDryRun = QStringLiteral("dry-run");
const QString kDataFolder = QStringLiteral("data-folder");
const QString kInstallNameFile = QStringLiteral("install-name-file");
const QString kHistory = QStringLiteral("history");
const QString kSlot = QStringLiteral("slot");
const QString kUndo = QStringLiteral("undo");

// The program's own options, in the order the help lists them, then the
// options QApplication takes from the same command line.
const std::vector<OptionRow>& Options() {
  // Built on the first call and kept until the process ends, so the callers share one list by
  // reference. The rows copy kHelp and its neighbours, which are initialised at start-up, so no
  // other file's static initialiser may call this.
  static const std::vector<OptionRow> rows = [] {
    std::vector<OptionRow> own = {
        {{QStringLiteral("h"), kHelp}, {}, QStringLiteral("この説明を表示して終了します")},
        {{kVersion}, {}, QStringLiteral("版を表示して終了します")},
        {{kExportCsv},
         QStringLiteral("FILE"),
         QStringLiteral("150枠の武将を表(CSV)として FILE に書き出して終了します")},
        {{kImportCsv},
         QStringLiteral("FILE"),
         QStringLiteral("表(CSV)の FILE を読み、報告を出して、受け付けた行をデータファイルに"
                        "書き込みます(先にバックアップを作ります。続けて読み込むときは、"
                        "最初の読み込みの前のバックアップを残します)")},
        {{kInstallNameFile},
         QStringLiteral("FILE"),
         QStringLiteral("ゲームの武将の名前を1行に1人ずつ書いたテキストの FILE を調べて報告し、"
                        "名前ファイルとして取り込みます(前のファイルは .bak に残します)")},
        {{kDryRun},
         {},
         QStringLiteral("--import-csv と --install-name-file で報告だけを出し、"
                        "何も書き込みません")},
        {{kDataFolder},
         QStringLiteral("DIR"),
         QStringLiteral("--export-csv、--import-csv、--history と --undo で、San11.ini の代わりに "
                        "DIR の MakeData.s11 を使います")},
        {{kHistory}, {}, QStringLiteral("データファイルへの書き込みの変更履歴を新しい順に表示します")},
        {{kSlot}, QStringLiteral("N"), QStringLiteral("--history で N 番目の枠 (1～150) だけを表示します")},
        {{kUndo},
         {},
         QStringLiteral("いちばん新しい書き込みを元に戻します(先にバックアップを作ります)")},
    };
    // These take a value, so the parser must know them: undeclared, `-style fusion` would be
    // refused as an unknown option. The empty description keeps them out of the help.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "qmljsdebugger",
                             "session", "display", "geometry", "style", "stylesheet"}) {
      own.push_back({{QString::fromLatin1(name)}, QStringLiteral("value"), {}});
    }
    // Flags without a value. With a value name here, `-reverse` would swallow the argument that
    // follows it.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
      own.push_back({{QString::fromLatin1(name)}, {}, {}});
    }
    return own;
  }();
  return rows;
}

QString DashedName(const QString& name) {
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The help row gives `-h, --help` and the export row `--export-csv <FILE>`. HelpText calls this
// once to measure and once to print, so the padding fits only while both calls give the same text.
QString OptionColumn(const OptionRow& row) {
  QStringList dashed;
  for (const QString& name : row.names) dashed << DashedName(name);
  QString column = dashed.join(QStringLiteral(", "));
  if (!row.valueName.isEmpty()) column += QStringLiteral(" <") + row.valueName + u'>';
  return column;
}

QString HelpText(const QString& program) {
  QString text = QStringLiteral("使い方: %1 [オプション]\n\n").arg(program);
  text += QStringLiteral(
      "ゲームの新武将データファイル「MakeData.s11」の 150 枠を一覧にし、一人ずつ表示して編集します。\n"
      "保存するのは選んだ枠のレコードだけで、ほかのバイトはそのまま残します。\n\n");
  text += QStringLiteral("オプション:\n");
  // The first pass measures only the rows that are shown. The widest is `--install-name-file
  // <FILE>` with 26 characters, so the descriptions start after 2 + 26 + 2 = 30 columns. Counting
  // the hidden rows too would let `--platformpluginpath <value>`, 28 characters, widen the gap.
  qsizetype width = 0;
  for (const OptionRow& row : Options()) {
    if (!row.description.isEmpty()) width = std::max(width, OptionColumn(row).size());
  }
  for (const OptionRow& row : Options()) {
    if (row.description.isEmpty()) continue;
    text += QStringLiteral("  ") + OptionColumn(row).leftJustified(width + 2) + row.description +
            u'\n';
  }
  text += QStringLiteral("\n使うファイル:\n");
  if (BuiltConfigPlacement() == ConfigPlacement::BesideProgram) {
    text += QStringLiteral(
        "  San11.ini       本体と同じフォルダにある設定ファイルです。[PATH] の FILEPATH に\n"
        "                  データフォルダ、B_FILENAME に名前ファイルの名前を書きます。\n"
        "  名前ファイル    B_FILENAME の名前のファイル (既定は OfficerNames.txt) で、本体と\n"
        "                  同じフォルダに置きます。");
  } else {
    text += QStringLiteral(
        "  San11.ini       ~/.config/karuvel/ (XDG_CONFIG_HOME があればその下の karuvel/)\n"
        "                  にある設定ファイルです。初めての起動で、本体のフォルダの\n"
        "                  ../share/karuvel/San11.ini (パッケージでは\n"
        "                  /usr/share/karuvel/San11.ini) からコピーします。[PATH] の FILEPATH に\n"
        "                  データフォルダ、B_FILENAME に名前ファイルの名前を書きます。\n"
        "  名前ファイル    B_FILENAME の名前のファイル (既定は OfficerNames.txt) で、\n"
        "                  San11.ini と同じフォルダに置きます。");
  }
  // Continues the name file's entry, which both branches above leave open without a line break.
  // Text added at the end of either branch would land in the middle of this sentence.
  text += QStringLiteral(
      "ゲームの武将 000〜799 の名前を 1 行に 1 人\n"
      "                  ずつ並べたもので、ゲームのデータから用意します (本体には含まれま\n"
      "                  せん)。無くても起動でき、名前なしで表示します。UTF-8 かシフトJIS\n"
      "                  のテキストを --install-name-file か、武将一覧のメニューの\n"
      "                  「名前ファイルを選ぶ...」で取り込みます。\n"
      "  データフォルダ  MakeData.s11 のあるフォルダです (FILEPATH)。バックアップ\n"
      "                  BackUp_MakeData.s11 もここに作ります。FILEPATH が無いときは\n"
      "                  Steam (Proton)、Wine、Lutris、Heroic、Bottles、PlayOnLinux の\n"
      "                  フォルダで MakeData.s11 を探し、見つかったファイルの一覧を開きます。\n");
  text += QStringLiteral(
      "\n--import-csv のバックアップ:\n"
      "  書き込む前に BackUp_MakeData.s11 を作り直します。ただし、前の --import-csv のあと\n"
      "  ほかのプログラム (ゲームや画面での保存) がデータファイルを変えていなければ、\n"
      "  最初の読み込みの前のバックアップをそのまま残します。その印に、読み込みのあと\n"
      "  バックアップの更新時刻をデータファイルと同じにします。\n");
  // The numbers are plain text here, so they have to be kept in step with the code: 2 is
  // kCommandLineExitStatus, which RunKaruvel returns for a refusal.
  text += QStringLiteral(
      "\n終了コード:\n"
      "  0  完了しました (--import-csv では表のすべての行を受け付けました)\n"
      "  1  ファイルを読めないか、書き込めませんでした\n"
      "  2  コマンドラインが正しくありません\n"
      "  3  受け付けない行がありました。受け付けた行は書き込み、受け付けない行は\n"
      "     書き込んでいません (--dry-run では何も書き込みません)。\n"
      "     --install-name-file では、名前ファイルを受け付けず、何も書き込んでいません\n");
  if (BuiltConfigPlacement() == ConfigPlacement::UserConfigFolder) {
    text += QStringLiteral(
        "詳しい説明: /usr/share/doc/karuvel/guide-ja.md (日本語)、guide-en.md (英語)\n");
  }
  return text;
}

// Ends with its own line break, as HelpText does, because RunKaruvel writes a Print text
// unchanged. A Refuse text gets its line break there and must not bring one.
QString VersionText() { return QStringLiteral("Karuvel %1\n").arg(QStringLiteral(KARUVEL_VERSION)); }

// The option among `arguments` that asks for a value and is the last one.
QString OptionMissingItsValue(const QStringList& arguments) {
  // The first entry is the program's name, so a single entry holds no option. Looking at the last
  // argument is enough: the parser takes whatever follows such an option as its value, even
  // `--dry-run`, and so misses a value only at the end of the line.
  if (arguments.size() < 2) return {};
  const QString last = arguments.last();
  for (const OptionRow& row : Options()) {
    if (row.valueName.isEmpty()) continue;
    for (const QString& name : row.names) {
      // Both forms are compared because the parser reads `-slot` and `--slot` alike in the mode
      // ParseCommandLine sets. The argument is returned as typed, so the message quotes the user's
      // own spelling.
      if (last == u'-' + name || last == QStringLiteral("--") + name) return last;
    }
  }
  return {};
}

// The two-argument arg() fills all the markers in one pass, so a `%1` inside a file name quoted in
// `what` is not expanded in its turn.
CommandLine Refusal(const QString& program, const QString& what) {
  CommandLine refused;
  refused.action = CommandLine::Action::Refuse;
  refused.text = QStringLiteral("%1: %2 (%1 --help で使い方を表示します)").arg(program, what);
  return refused;
}

}  // namespace

// The first check that fails decides the message: parse errors, stray arguments, then, unless help
// or version was asked for, empty values and options that do not go together. The action stays
// OpenWindow until a branch sets another, so a line with nothing but Qt's options opens the
// window.
CommandLine ParseCommandLine(const QStringList& arguments) {
  const QString program =
      arguments.isEmpty() ? QStringLiteral("karuvel") : QFileInfo(arguments.first()).fileName();
  QCommandLineParser parser;
  // "-platform" is one of Qt's options, not -p -l -a ...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // QCommandLineOption takes an empty value name to mean a flag, so the row's valueName alone
  // decides whether the next argument belongs to the option.
  for (const OptionRow& row : Options()) {
    QCommandLineOption option(row.names, row.description, row.valueName);
    parser.addOption(option);
  }

  // parse() only reports a failure. process() would print Qt's own message and end the program,
  // and the refusal could not be returned to RunKaruvel.
  if (!parser.parse(arguments)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      return Refusal(program, QStringLiteral("知らないオプションです: %1")
                                  .arg(DashedName(parser.unknownOptionNames().first())));
    }
    const QString missing = OptionMissingItsValue(arguments);
    if (!missing.isEmpty()) {
      return Refusal(program, QStringLiteral("オプション %1 に値がありません").arg(missing));
    }
    // What remains, such as a value attached to a flag (`--undo=1`), is told in Qt's own words.
    return Refusal(program, parser.errorText());
  }
  if (!parser.positionalArguments().isEmpty()) {
    return Refusal(program,
                   QStringLiteral("余分な引数です: %1").arg(parser.positionalArguments().first()));
  }

  CommandLine command;
  // Comes before the checks on combinations, so `--help --slot 5` prints the help and is not
  // refused. With both options given, help wins over version.
  if (parser.isSet(kHelp)) {
    command.action = CommandLine::Action::Print;
    command.text = HelpText(program);
  } else if (parser.isSet(kVersion)) {
    command.action = CommandLine::Action::Print;
    command.text = VersionText();
  }
  // Only the fact is kept, for DisplayReachable. The platform's name reaches Qt through the
  // unchanged argv that RunKaruvel hands to the window.
  command.platformGiven = parser.isSet(kPlatform);
  if (command.action != CommandLine::Action::OpenWindow) return command;

  // An empty value (a script's unset variable) names no file and no folder:
  // the configured data file must not be used in its place.
  for (const QString& name : {kExportCsv, kImportCsv, kDataFolder, kInstallNameFile, kSlot}) {
    if (parser.isSet(name) && parser.value(name).isEmpty()) {
      return Refusal(program,
                     QStringLiteral("オプション %1 に値がありません").arg(DashedName(name)));
    }
  }
  const bool exporting = parser.isSet(kExportCsv);
  const bool importing = parser.isSet(kImportCsv);
  const bool history = parser.isSet(kHistory);
  const bool undoing = parser.isSet(kUndo);
  const bool installing = parser.isSet(kInstallNameFile);
  if (installing && (exporting || importing || history || undoing)) {
    return Refusal(program, QStringLiteral("--install-name-file は --export-csv、--import-csv、"
                                           "--history や --undo と一緒に使えません"));
  }
  // Each mode counts as 1, so `--export-csv a --undo` gives 2 and is refused. A sum of 0 passes:
  // it is the window or the name file's installation.
  if (int(exporting) + int(importing) + int(history) + int(undoing) > 1) {
    return Refusal(program, QStringLiteral(
                                "--export-csv、--import-csv、--history と --undo は一緒に使えません"));
  }
  if (parser.isSet(kSlot) && !history) {
    return Refusal(program, QStringLiteral("--slot は --history と一緒に使います"));
  }
  if (history || undoing) {
    // This branch does not fill dryRun, so the flag has to be refused: if it were let through,
    // `--undo --dry-run` would lose it without a word.
    if (parser.isSet(kDryRun)) {
      return Refusal(program, QStringLiteral("--dry-run は --import-csv と一緒に使います"));
    }
    command.action = history ? CommandLine::Action::History : CommandLine::Action::Undo;
    command.dataFolder = parser.value(kDataFolder);
    if (parser.isSet(kSlot)) {
      bool ok = false;
      const int slot = parser.value(kSlot).toInt(&ok);
      // `abc`, `1.5` and a number too large for an int leave ok false, while 0 and 151 convert and
      // fail the range. Zero must not get through, because historySlot uses it for every slot.
      if (!ok || slot < 1 || slot > 150) {
        return Refusal(program, QStringLiteral("--slot には 1 から 150 までの枠の番号を書きます: %1")
                                    .arg(parser.value(kSlot)));
      }
      command.historySlot = slot;
    }
    return command;
  }
  // History and undo have returned by now, so this refuses the flag for an export and for a plain
  // window start.
  if (parser.isSet(kDryRun) && !importing && !installing) {
    return Refusal(program, QStringLiteral("--dry-run は --import-csv か --install-name-file と"
                                           "一緒に使います"));
  }
  // Refuses the folder with --install-name-file too, whose branch below does not store it: the
  // name file goes where San11.ini says.
  if (parser.isSet(kDataFolder) && !exporting && !importing) {
    return Refusal(program, QStringLiteral("--data-folder は --export-csv、--import-csv、"
                                           "--history か --undo と一緒に使います"));
  }
  // The count above leaves at most one of the two set, so `exporting` alone can choose both the
  // action and the file. For an export dryRun comes out false, as the flag was refused before.
  if (exporting || importing) {
    command.action = exporting ? CommandLine::Action::ExportTable : CommandLine::Action::ImportTable;
    command.tableFile = parser.value(exporting ? kExportCsv : kImportCsv);
    command.dataFolder = parser.value(kDataFolder);
    command.dryRun = parser.isSet(kDryRun);
  }
  if (installing) {
    command.action = CommandLine::Action::InstallNameFile;
    command.nameFile = parser.value(kInstallNameFile);
    command.dryRun = parser.isSet(kDryRun);
  }
  return command;
}

bool DisplayReachable(const CommandLine& command, const QString& display,
                      const QString& waylandDisplay, const QString& qpaPlatform) {
  // A chosen platform is enough without any display, since `-platform offscreen` needs none. The
  // tests are for empty text, so a variable that is set but empty counts as not set.
  return command.platformGiven || !qpaPlatform.isEmpty() || !display.isEmpty() ||
         !waylandDisplay.isEmpty();
}

QString NoDisplayLine() {
  return QStringLiteral(
      "karuvel: 画面がありません。DISPLAY も WAYLAND_DISPLAY も設定されていないので、"
      "ウィンドウを開けません。デスクトップの中で起動してください。");
}

}  // namespace karuvel
