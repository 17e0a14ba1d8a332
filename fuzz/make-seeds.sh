#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpora under fuzz/corpus/<target>/: fuzz/make-seeds.sh BUILD_DIR
# Only the seeds are written again; the regression inputs and the units a
# campaign merged (scripts/fuzz.sh campaign) stay.
# BUILD_DIR is any configured build tree; its karuvel_demodata lays out the
# demo data file whose records seed the record target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
corpus=$root/fuzz/corpus
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

mkdir -p "$corpus"/{fuzz_profile,fuzz_namelist,fuzz_cp932,fuzz_record,fuzz_table,fuzz_journal}

# fuzz_profile: section, key, default, other section, other key and value,
# each ended by a backslash and one more byte; then the file; then the last
# two bytes: the removal flag (odd: remove) and the buffer size (0-64).
profile() {
  local name=$1 fields=$2 file=$3 flags=$4
  { printf '%s' "$fields"; printf '%b' "$file"; printf '%b' "$flags"; } >"$corpus/fuzz_profile/$name"
}
profile config-crlf 'PATH\;FILEPATH\;\;PATH\;B_FILENAME\;/home/user/game\;' \
  '[PATH]\r\nFILEPATH=/srv/data\r\nB_FILENAME=names.txt\r\nT_FILENAME=notes.txt\r\n' '\x00\x20'
profile new-key-lf 'path\;T_FILENAME\;none\;PATH\;FILEPATH\; quoted \;' \
  '; settings\n[PATH]\nFILEPATH = "/srv/data" \n\n[OTHER]\nKEY=1\n' '\x00\x08'
profile remove-cr 'PATH\;B_FILENAME\;\;PATH\;FILEPATH\;\;' \
  '[PATH]\rB_FILENAME=a.txt\rB_FILENAME=b.txt\rFILEPATH=x\r' '\x01\x04'
profile new-section 'DATA\;KEY\;default\;PATH\;FILEPATH\;value\;' \
  '[PATH]\r\nFILEPATH=/srv\r\n[PATH]\r\nFILEPATH=second' '\x00\x40'
{ printf 'パス\\;名前\\;\\;パス\\;x\\;値\\;' | iconv -f UTF-8 -t CP932
  sjis $'[パス]\r\n名前=ソ表\r\n\t x =\t\'1\'\r\n'; printf '\x00\x10'; } >"$corpus/fuzz_profile/shift-jis"

# fuzz_namelist: name files with each kind of line end.
sjis $'佐藤\r鈴木  \r\r  \r山田太郎次郎\r' >"$corpus/fuzz_namelist/cr"
sjis $'佐藤\r\n鈴木\r\nｻﾄｳ \r\n' >"$corpus/fuzz_namelist/crlf"
sjis $'佐藤\n鈴木\n\n' >"$corpus/fuzz_namelist/lf"
sjis $'佐藤\r\n鈴木\r高橋\n田中' >"$corpus/fuzz_namelist/mixed"
for i in $(seq 0 799); do printf '\x83\x41\r'; done >"$corpus/fuzz_namelist/800-lines"

# fuzz_cp932: text with kana, kanji, half-width katakana and the doubled
# extension codes; bytes that do not decode; UTF-16 text.
sjis '山田太郎 ﾔﾏﾀﾞ ～＼ソ表能' >"$corpus/fuzz_cp932/text"
printf '\xed\x40\xfa\x5c\x87\x40\xee\xfc\xfc\x4b\xf0\x40' >"$corpus/fuzz_cp932/extensions"
printf '\x80\xa0\x85\x40\x81\x20\x1a\x1c\x7f\x00\x81' >"$corpus/fuzz_cp932/undecodable"
printf '山田ｶﾞ𠮷' | iconv -f UTF-8 -t UTF-16LE >"$corpus/fuzz_cp932/utf16"

# fuzz_record: records of the demo data file: a man, the woman who speaks
# as 張飛, the one with a speech code outside its table, an empty slot.
ninja -C "$build" karuvel_demodata >/dev/null
demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
"$build/tools/karuvel_demodata" "$demo" >/dev/null
for slot in 3 50 150 6; do
  dd if="$demo/data/MakeData.s11" of="$corpus/fuzz_record/slot-$slot" bs=1 \
    skip=$((90 + (slot - 1) * 757)) count=757 status=none
done

# fuzz_table: tables as spreadsheet programs write them: UTF-8 with the mark
# and CR LF; quoted cells with commas, quotes and line breaks, CR alone;
# Shift-JIS; a quote that never closes.
printf '\xef\xbb\xbf枠,姓,名,統率\r\n1,山田,太郎,70\r\n2,空き\r\n' >"$corpus/fuzz_table/bom-crlf"
printf '"a,b","say ""hi""","one\r\ntwo"\rthree,"four\rfive"\n' >"$corpus/fuzz_table/quoted"
sjis $'枠,姓,名\r\n3,"山,田",太郎\r\n' >"$corpus/fuzz_table/shift-jis"
printf 'a,"unclosed\r\nb,c\r\n' >"$corpus/fuzz_table/unclosed"
printf '\xef\xbb\xbf枠,姓,名,統率,性格,父親\r\n1,山田,太郎,70,冷静,851\r\n3,李,,300,猪突,\r\n2,○\r\n' \
  >"$corpus/fuzz_table/import-rows"
du -sh "$corpus"

# fuzz_journal: an empty journal, one save, a save and its pending undo, and
# an import cut short by a kill (python3 computes the checksums).
python3 - "$corpus/fuzz_journal" <<'PY'
import struct, sys, zlib
out = sys.argv[1] + '/'
def header(path, first=1, dev=2049, ino=1234):
    b = b'KARUVELJ' + struct.pack('<IQQQI', 1, first, dev, ino, len(path)) + path
    return b + struct.pack('<I', zlib.crc32(b))
def frame(seq, cmd, kind=1, target=0, slots=(), mark=b'A'):
    p = struct.pack('<QqBQq', seq, 1766640000000, kind, target, 113640)
    c = cmd.encode()
    p += struct.pack('<H', len(c)) + c + struct.pack('<H', len(slots))
    for n, b, a in slots:
        p += struct.pack('<H', n) + b + a
    return b'KJE1' + struct.pack('<I', len(p)) + p + struct.pack('<II', zlib.crc32(p), len(p)) + mark
path = '/home/player/.steam/steam/steamapps/compatdata/1/pfx/drive_c/game/MakeData.s11'.encode()
rec = bytes(range(256)) * 2 + bytes(757 - 512)
rec2 = bytearray(rec); rec2[113] = 7; rec2 = bytes(rec2)
open(out + 'empty-journal', 'wb').write(header(path))
open(out + 'one-save', 'wb').write(header(path) + frame(1, '保存', slots=[(3, rec, rec2)]))
open(out + 'save-and-undo', 'wb').write(
    header(path, first=5) + frame(5, '保存', slots=[(3, rec, rec2)]) +
    frame(6, '元に戻す', kind=2, target=5, slots=[(3, rec2, rec)], mark=b'P'))
open(out + 'cut-short', 'wb').write(
    (header(path) + frame(1, '表の読み込み', slots=[(1, rec, rec2), (2, rec2, rec)]))[:-100])
PY
