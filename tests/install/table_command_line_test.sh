#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's table options without a display, on the demo folder:
#   table_command_line_test.sh PROGRAM DEMODATA
# The program is copied beside the demo's San11.ini; each case checks the
# exit status, both streams and the bytes of the data file and its backup.
set -uo pipefail
program=$1
demodata=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$demodata" "$work" >/dev/null || { echo "FAIL: no demo folder"; exit 1; }
cp "$program" "$work/karuvel"
data=$work/data/MakeData.s11
backup=$work/data/BackUp_MakeData.s11
cp "$data" "$work/original.s11"
failures=0

fail() {
  echo "FAIL: $1"
  sed 's/^/      out: /' "$work/out"
  sed 's/^/      err: /' "$work/err"
  failures=$((failures + 1))
}

# run NAME STATUS ARGS...: runs without a display, checks the exit status.
run() {
  local name=$1 want=$2
  shift 2
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C \
    timeout 20 "$work/karuvel" "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne "$want" ]; then
    fail "$name: exit status $status, not $want"
    return 1
  fi
  echo "ok:   $name"
}

holds() { grep -qF -- "$2" "$work/$1" || fail "$1 lacks '$2'"; }
same_data() { cmp -s "$data" "$work/original.s11" || fail "$1: the data file changed"; }

# Slot 3 starts at byte 90 + 2 * 757; 統率 is its byte 113 (cmp counts from 1).
leadership_of_slot3=$((90 + 2 * 757 + 113 + 1))

run "export all officers" 0 --export-csv "$work/all.csv"
holds out "表に書き出しました"
[ "$(head -c 3 "$work/all.csv" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "no byte order mark"
[ "$(grep -c $'\r$' "$work/all.csv")" -eq 151 ] || fail "not 151 rows ended by CR LF"
[ ! -s "$work/err" ] || fail "stderr is not empty"

pushd "$work" >/dev/null
run "export to standard output" 0 --export-csv -
popd >/dev/null
cmp -s "$work/out" "$work/all.csv" || fail "standard output is not the table"
[ ! -e "$work/-" ] || fail "a file named - was written"
holds err "表を標準出力に書き出しました"

run "export from a folder given" 0 --export-csv "$work/again.csv" --data-folder "$work/data"
cmp -s "$work/all.csv" "$work/again.csv" || fail "the two exports differ"

run "import unchanged, dry run" 0 --import-csv "$work/all.csv" --dry-run
holds out "書き込む武将 : 0人"
holds out "--dry-run"
same_data "dry run"

run "import unchanged" 0 --import-csv "$work/all.csv"
same_data "unchanged import"
[ ! -e "$backup" ] || fail "a backup was made with nothing to write"

printf '\xef\xbb\xbf枠,統率\r\n3,99\r\n' >"$work/one.csv"
run "one change, dry run" 0 --import-csv "$work/one.csv" --dry-run
holds out "→99"
same_data "dry run of a change"

run "one change" 0 --import-csv "$work/one.csv"
holds out "念のためバックアップしておきました"
holds out "保存しました : 山田太郎 (3番目の枠)"
cmp -s "$backup" "$work/original.s11" || fail "the backup is not the file before the import"
diffs=$(cmp -l "$data" "$work/original.s11" | awk '{print $1}')
[ "$diffs" = "$leadership_of_slot3" ] || fail "bytes changed: $diffs"
cp "$data" "$work/after-one.s11"

# Shift-JIS without a mark; row 3 is refused, row 2 is written.
printf '枠,武力\r\n4,12\r\n3,abc\r\n' | iconv -f UTF-8 -t CP932 >"$work/sjis.csv"
run "a refused row" 3 --import-csv "$work/sjis.csv"
holds out "文字コード : シフトJIS"
holds out "3行目 「武力」 \"abc\" : 入力できるのは数値のみです"
holds err "受け付けない行が1行あります"
holds out "保存しました : 高橋健 (4番目の枠)"
[ "$(cmp -l "$data" "$work/after-one.s11" | wc -l)" -eq 1 ] || fail "not one byte changed"
# Imports in a row keep the backup of the file before the first of them.
holds out "バックアップは作り直しません"
cmp -s "$backup" "$work/original.s11" || fail "the second import replaced the backup of the first"

# The journal of the two imports: the history, then undo in turn; an undo
# over a slot that another program changed is refused and writes nothing.
run "history" 0 --history
holds out "表の読み込み  4番目の枠  高橋健  武力 "
holds out "表の読み込み  3番目の枠  山田太郎  統率 "
[ "$(head -n 1 "$work/out" | grep -c '4番目の枠')" -eq 1 ] || fail "the newest entry is not first"
run "history of slot 3" 0 --history --slot 3
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "not one line for slot 3"
run "--slot out of range" 2 --history --slot 151
run "undo the second import" 0 --undo
holds out "元に戻しました : 表の読み込み (4番目の枠 高橋健)"
cmp -s "$data" "$work/after-one.s11" || fail "undo did not restore the bytes before the second import"
cp "$data" "$work/changed.s11"
printf '\x07' | dd of="$work/changed.s11" bs=1 seek=$((leadership_of_slot3 - 1)) conv=notrunc 2>/dev/null
cp "$work/changed.s11" "$data"
run "undo over a changed slot" 1 --undo
holds err "「表の読み込み (3番目の枠 山田太郎)」の後に枠が書き換えられているため、元に戻しませんでした"
holds err "3番目の枠 (山田太郎) : 統率 99→7"
cmp -s "$data" "$work/changed.s11" || fail "a refused undo changed the data file"
cp "$work/after-one.s11" "$data"
run "undo the first import" 0 --undo
cmp -s "$data" "$work/original.s11" || fail "undo did not restore the original bytes"
run "nothing left to undo" 1 --undo
holds err "元に戻せる変更がありません"
[ -d "$work/journal" ] && [ ! -e "$work/data/journal" ] || fail "the journal is not beside the program"

# Another program (the game) changes the file: the next import backs it up anew.
printf '\x07' | dd of="$data" bs=1 seek=$((90 + 4 * 757 + 113)) conv=notrunc status=none
touch -d '2020-01-02 03:04:05' "$data"
cp "$data" "$work/by-the-game.s11"
printf '\xef\xbb\xbf枠,統率\r\n3,98\r\n' >"$work/two.csv"
run "an import after another program's change" 0 --import-csv "$work/two.csv"
holds out "念のためバックアップしておきました"
cmp -s "$backup" "$work/by-the-game.s11" || fail "the backup is not the file the game left"
# A backup replaced through the window's F9 in the meantime is no mark either.
cp "$data" "$work/before-f9.s11"
cp "$work/original.s11" "$backup"
run "an import after a backup made elsewhere" 0 --import-csv "$work/one.csv"
holds out "念のためバックアップしておきました"
cmp -s "$backup" "$work/before-f9.s11" || fail "a backup made elsewhere was kept"

cp "$data" "$work/before-errors.s11"
run "a missing table" 1 --import-csv "$work/none.csv"
holds err "表のファイルを開けませんでした"
run "no table of officers" 1 --import-csv "$work/original.s11"
holds err "を読み込めませんでした"
run "a folder without the data file" 1 --export-csv "$work/x.csv" --data-folder "$work"
holds err "MakeData.s11が見つかりません"
# The export cut right after the first digit of slot 2's 武力 (its 9th cell).
head -n 2 "$work/all.csv" >"$work/cut.csv"
force=$(sed -n 3p "$work/all.csv" | cut -d, -f9)
printf '%s,%s' "$(sed -n 3p "$work/all.csv" | cut -d, -f1-8)" "${force:0:1}" >>"$work/cut.csv"
run "a table cut off inside a row" 1 --import-csv "$work/cut.csv"
holds err "表が途中で切れています。3行目に行末がなく、列が足りません"
run "--dry-run alone" 2 --dry-run
cp "$work/San11.ini" "$work/config-before.ini"
run "an export over San11.ini" 1 --export-csv "$work/San11.ini"
holds err "San11.iniは設定ファイルです"
run "an export over San11.ini, data folder given" 1 --export-csv "$work/san11.INI" --data-folder "$work/data"
holds err "san11.INIは設定ファイルの名前です"
run "an export as the data file's name in another letter case" 1 --export-csv "$work/data/makedata.S11"
holds err "makedata.S11はデータファイルの名前です"
cmp -s "$work/San11.ini" "$work/config-before.ini" || fail "an export changed San11.ini"
[ ! -e "$work/san11.INI" ] && [ ! -e "$work/data/makedata.S11" ] || fail "an export made a file"
cmp -s "$data" "$work/before-errors.s11" || fail "a refused command changed the data file"

# The name file from the command line: checked, reported, installed beside
# San11.ini in Shift-JIS with CR ends, the one it replaces kept as .bak.
names=$work/OfficerNames.txt
cp "$names" "$work/names-before.txt"
printf '名前%s\n' $(seq 0 799) >"$work/utf8-names.txt"
printf '名前%s\r' $(seq 0 799) | iconv -f UTF-8 -t CP932 >"$work/stored-names.txt"
run "a name file, dry run" 0 --install-name-file "$work/utf8-names.txt" --dry-run
holds out "行数 : 800行"
holds out "--dry-run"
cmp -s "$names" "$work/names-before.txt" || fail "the dry run changed the name file"
run "a name file" 0 --install-name-file "$work/utf8-names.txt"
holds out "名前ファイルを取り込みました : $names"
cmp -s "$names" "$work/stored-names.txt" || fail "the name file is not in its stored form"
cmp -s "$names.bak" "$work/names-before.txt" || fail "the old name file was not kept"
printf '名前\n한글\n' >"$work/hangul-names.txt"
run "a name Shift-JIS cannot store" 3 --install-name-file "$work/hangul-names.txt"
holds out "2行目(武将001)の「한글」はシフトJISで保存できない文字を含みます"
holds err "名前ファイルを取り込みませんでした"
run "no text" 3 --install-name-file "$work/original.s11"
holds err "テキストファイルではありません"
run "a missing name file" 1 --install-name-file "$work/none.txt"
holds err "名前ファイルを読み込めませんでした"
run "--install-name-file with --export-csv" 2 --install-name-file "$work/utf8-names.txt" --export-csv x.csv
cmp -s "$names" "$work/stored-names.txt" || fail "a refused name file changed the installed one"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
