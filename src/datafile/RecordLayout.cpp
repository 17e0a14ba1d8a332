// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/RecordLayout.h"

#include "text/Cp932.h"
#include "text/CutAtNul.h"
#include "text/NumberText.h"
#include "text/Numeric.h"
#include "text/Widen.h"

#include <QByteArray>
#include <QList>

namespace karuvel {

// ---------------------------------------------------------------------------
// Code tables

const CodeRow& CodeTable::RowForCode(uint8_t code) const {
  for (const CodeRow& row : rows) {
    if (row.code == code) return row;
  }
  return other;
}

std::optional<uint8_t> CodeTable::CodeForButtons(std::array<int, 2> buttons) const {
  for (const CodeRow& row : rows) {
    if (row.buttons[0] == buttons[0] && row.buttons[1] == buttons[1]) return row.code;
  }
  return std::nullopt;
}

namespace {

// A table of one option group whose button i stands for code i.
CodeTable IndexCodes(Control group, int count) {
  CodeTable table;
  table.groups = {group, Control::None};
  for (int i = 0; i < count; ++i) table.rows.push_back({uint8_t(i), {i, -1}});
  table.other = {0, {0, -1}};
  return table;
}

}  // namespace

const CodeTable& SexCodes() {
  // 0 is 男; any other byte shows 女, which saves as 1.
  static const CodeTable table{
      {Control::optSei, Control::None}, {{0, {0, -1}}, {1, {1, -1}}}, {1, {1, -1}}};
  return table;
}

const CodeTable& GrowthCodes() {
  // 成長期 (維持 早熟 普通 晩成) with 能力持続 (長い 短い); the pairing of
  // 長い and 短い differs between the growth types.
  static const CodeTable table{{Control::optSeichou, Control::optNouryoku},
                               {{0, {0, 0}},
                                {1, {0, 1}},
                                {2, {1, 1}},
                                {3, {1, 0}},
                                {4, {2, 1}},
                                {5, {2, 0}},
                                {6, {3, 0}},
                                {7, {3, 1}}},
                               {0, {0, 0}}};
  return table;
}

const CodeTable& PersonalityCodes() {
  static const CodeTable table = IndexCodes(Control::optSeikaku, 4);  // 小心 冷静 豪胆 猪突
  return table;
}

const CodeTable& VoiceCodes() {
  // 小心 冷静M 豪胆M 猪突 冷静W 豪胆W
  static const CodeTable table = IndexCodes(Control::optOnsei, 6);
  return table;
}

const CodeTable& SpeechCodes() {
  // Rows in button order: 丁寧 普通 威厳 尊大 蛮族 慇懃 謙遜 豪放 乱暴 張飛.
  static const CodeTable table{{Control::optKuchou, Control::None},
                               {{14, {0, -1}},
                                {15, {1, -1}},
                                {9, {2, -1}},
                                {10, {3, -1}},
                                {6, {4, -1}},
                                {13, {5, -1}},
                                {12, {6, -1}},
                                {8, {7, -1}},
                                {11, {8, -1}},
                                {5, {9, -1}}},
                               {14, {0, -1}}};
  return table;
}

const CodeTable& KanshitsuCodes() {
  static const CodeTable table = IndexCodes(Control::optKanshitsu, 3);  // 無視 普通 重視
  return table;
}

// ---------------------------------------------------------------------------
// The field table, in save order

const std::vector<FieldSpec>& RecordFields() {
  using K = FieldKind;
  using C = Control;
  static const std::vector<FieldSpec> fields{
      // Names; 字読み is widened character by character first.
      {0, 5, K::Text, {C::txtName, 0}, "姓"},
      {5, 5, K::Text, {C::txtName, 1}, "名"},
      {10, 5, K::Text, {C::txtName, 2}, "字"},
      {15, 25, K::Text, {C::txtName, 3}, "姓名読み"},
      {40, 13, K::Text, {C::txtName, 4}, "字読み", nullptr, true},
      // Abilities and the special skill.
      {113, 1, K::U8, {C::txtParam, 0}, "統率"},
      {114, 1, K::U8, {C::txtParam, 1}, "武力"},
      {115, 1, K::U8, {C::txtParam, 2}, "知力"},
      {116, 1, K::U8, {C::txtParam, 3}, "政治"},
      {117, 1, K::U8, {C::txtParam, 4}, "魅力"},
      {124, 1, K::U8, {C::txtParam, 5}, "特技"},
      // Years.
      {58, 2, K::U16, {C::txtYY, 0}, "生年"},
      {56, 2, K::U16, {C::txtYY, 1}, "登場年"},
      {60, 2, K::U16, {C::txtYY, 3}, "没年"},
      // Model parts, then the motion that lies before them in the record.
      {136, 1, K::U8, {C::txtModel, 0}, "頭"},
      {137, 1, K::U8, {C::txtModel, 1}, "顔"},
      {138, 1, K::U8, {C::txtModel, 2}, "体"},
      {139, 1, K::U8, {C::txtModel, 3}, "ﾏﾝﾄ"},
      {140, 1, K::U8, {C::txtModel, 4}, "腕"},
      {141, 1, K::U8, {C::txtModel, 5}, "脚"},
      {142, 1, K::U8, {C::txtModel, 6}, "背中"},
      {143, 1, K::U8, {C::txtModel, 7}, "???"},
      {135, 1, K::U8, {C::txtModel, 8}, "ﾓｰｼｮﾝ"},
      // Option groups.
      {55, 1, K::Code, {C::optSei, -1}, "性別", &SexCodes()},
      {118, 1, K::Code, {C::optSeichou, -1}, "成長期・能力持続", &GrowthCodes()},
      {129, 1, K::Code, {C::optSeikaku, -1}, "性格", &PersonalityCodes()},
      {130, 1, K::Code, {C::optOnsei, -1}, "音声", &VoiceCodes()},
      {131, 1, K::Code, {C::optKuchou, -1}, "口調", &SpeechCodes()},
      {132, 1, K::Code, {C::optKanshitsu, -1}, "漢室", &KanshitsuCodes()},
      // Aptitudes.
      {107, 1, K::U8, {C::txtTekisei, 0}, "槍兵"},
      {108, 1, K::U8, {C::txtTekisei, 1}, "戟兵"},
      {109, 1, K::U8, {C::txtTekisei, 2}, "弩兵"},
      {110, 1, K::U8, {C::txtTekisei, 3}, "騎兵"},
      {111, 1, K::U8, {C::txtTekisei, 4}, "兵器"},
      {112, 1, K::U8, {C::txtTekisei, 5}, "水軍"},
      // Every saved record is a used one.
      {kInUseOffset, 1, K::Marker, {}, "使用中"},
      // Face number and relations, in box order.
      {53, 2, K::OfficerNo, {C::txtB_No, 0}, "顔番号"},
      {63, 2, K::OfficerNo, {C::txtB_No, 1}, "血縁"},
      {739, 2, K::OfficerNo, {C::txtB_No, 2}, "相性"},
      {65, 2, K::OfficerNo, {C::txtB_No, 3}, "父親"},
      {67, 2, K::OfficerNo, {C::txtB_No, 4}, "母親"},
      {70, 2, K::OfficerNo, {C::txtB_No, 5}, "配偶者"},
      {735, 2, K::OfficerNo, {C::txtB_No, 6}, "義兄弟1"},
      {737, 2, K::OfficerNo, {C::txtB_No, 7}, "義兄弟2"},
      {75, 2, K::OfficerNo, {C::txtB_No, 8}, "親愛武将1"},
      {77, 2, K::OfficerNo, {C::txtB_No, 9}, "親愛武将2"},
      {79, 2, K::OfficerNo, {C::txtB_No, 10}, "親愛武将3"},
      {81, 2, K::OfficerNo, {C::txtB_No, 11}, "親愛武将4"},
      {83, 2, K::OfficerNo, {C::txtB_No, 12}, "親愛武将5"},
      {85, 2, K::OfficerNo, {C::txtB_No, 13}, "嫌悪武将1"},
      {87, 2, K::OfficerNo, {C::txtB_No, 14}, "嫌悪武将2"},
      {89, 2, K::OfficerNo, {C::txtB_No, 15}, "嫌悪武将3"},
      {91, 2, K::OfficerNo, {C::txtB_No, 16}, "嫌悪武将4"},
      {93, 2, K::OfficerNo, {C::txtB_No, 17}, "嫌悪武将5"},
  };
  return fields;
}

const FieldSpec* FieldForControl(ControlRef control) {
  for (const FieldSpec& field : RecordFields()) {
    if (field.control.array == control.array && field.control.index == control.index) {
      return &field;
    }
  }
  return nullptr;
}

QString ControlName(const Control& control) { return QString::fromUtf8(control.name); }

// ---------------------------------------------------------------------------
// The controls, one row each

namespace {

template <auto Member>
std::span<QString> TextsOf(OfficerFields& fields) {
  return fields.*Member;
}

}  // namespace

const Control Control::None{};
const Control Control::txtName{"txtName", TextsOf<&OfficerFields::txtName>};
const Control Control::txtParam{"txtParam", TextsOf<&OfficerFields::txtParam>, nullptr,
                                kByteBounds};
const Control Control::txtYY{"txtYY", TextsOf<&OfficerFields::txtYY>, nullptr, kWordBounds};
const Control Control::txtModel{"txtModel", TextsOf<&OfficerFields::txtModel>, nullptr,
                                kByteBounds};
const Control Control::txtTekisei{"txtTekisei", TextsOf<&OfficerFields::txtTekisei>, nullptr,
                                  kByteBounds};
const Control Control::txtB_No{"txtB_No", TextsOf<&OfficerFields::txtB_No>, nullptr, kWordBounds};
namespace {

constexpr const char* kSexButtons[] = {"男", "女"};
constexpr const char* kGrowthButtons[] = {"維持", "早熟", "普通", "晩成"};
constexpr const char* kDurationButtons[] = {"長い", "短い"};
constexpr const char* kPersonalityButtons[] = {"小心", "冷静", "豪胆", "猪突"};
constexpr const char* kVoiceButtons[] = {"小心", "冷静M", "豪胆M", "猪突", "冷静W", "豪胆W"};
constexpr const char* kSpeechButtons[] = {"丁寧", "普通", "威厳", "尊大", "蛮族",
                                          "慇懃", "謙遜", "豪放", "乱暴", "張飛"};
constexpr const char* kKanshitsuButtons[] = {"無視", "普通", "重視"};

}  // namespace

// clang-format off
const Control Control::optSei{"optSei", nullptr, &OfficerFields::optSei, {}, "性別", kSexButtons};
const Control Control::optSeichou{"optSeichou", nullptr, &OfficerFields::optSeichou, {}, "成長期", kGrowthButtons};
const Control Control::optNouryoku{"optNouryoku", nullptr, &OfficerFields::optNouryoku, {}, "能力持続", kDurationButtons};
const Control Control::optSeikaku{"optSeikaku", nullptr, &OfficerFields::optSeikaku, {}, "性格", kPersonalityButtons};
const Control Control::optOnsei{"optOnsei", nullptr, &OfficerFields::optOnsei, {}, "音声", kVoiceButtons};
const Control Control::optKuchou{"optKuchou", nullptr, &OfficerFields::optKuchou, {}, "口調", kSpeechButtons};
const Control Control::optKanshitsu{"optKanshitsu", nullptr, &OfficerFields::optKanshitsu, {}, "漢室", kKanshitsuButtons};
// clang-format on

QString* FieldText(OfficerFields& fields, ControlRef control) {
  if (control.array.texts == nullptr) return nullptr;
  const std::span<QString> texts = control.array.texts(fields);
  const int i = control.index;
  return i >= 0 && size_t(i) < texts.size() ? &texts[size_t(i)] : nullptr;
}

const QString* FieldText(const OfficerFields& fields, ControlRef control) {
  // The accessor only finds the text; nothing is written through it.
  return FieldText(const_cast<OfficerFields&>(fields), control);
}

int* OptionIndex(OfficerFields& fields, const Control& group) {
  return group.option ? &(fields.*group.option) : nullptr;
}

int OptionIndex(const OfficerFields& fields, const Control& group) {
  return group.option ? fields.*group.option : -1;
}

// ---------------------------------------------------------------------------
// Reading

bool IsUsedRecord(const RecordBytes& record) { return record[kInUseOffset] == kInUseMarker; }

QString ReadTextField(const RecordBytes& record, const FieldSpec& field) {
  const auto* bytes = reinterpret_cast<const char*>(record.data()) + field.offset;
  return CutAtNul(DecodeCp932(QByteArrayView(bytes, field.width - 1)));
}

QString FamilyName(const RecordBytes& record) {
  return ReadTextField(record, *FieldForControl({Control::txtName, 0}));
}

QString GivenName(const RecordBytes& record) {
  return ReadTextField(record, *FieldForControl({Control::txtName, 1}));
}

namespace {

// The decimal text of a little-endian word. The program's way is the high
// and the low byte as hexadecimal text (PadZero), joined and read with
// ConvertRadix from radix 16 to 10, which gives the same digits for every
// word (a test holds the two together); this is the short road to them, taken
// for every word of every record a list, a selection or a table reads.
QString ReadWordText(const RecordBytes& record, int offset) {
  return QString::number(record[size_t(offset)] + 256 * record[size_t(offset) + 1]);
}

}  // namespace

OfficerFields DecodeRecord(const RecordBytes& record) {
  OfficerFields fields;
  for (const FieldSpec& field : RecordFields()) {
    const uint8_t byte = record[size_t(field.offset)];
    switch (field.kind) {
      case FieldKind::Text:
        *FieldText(fields, field.control) = ReadTextField(record, field);
        break;
      case FieldKind::U8:
        *FieldText(fields, field.control) = QString::number(byte);
        break;
      case FieldKind::U16:
        *FieldText(fields, field.control) = ReadWordText(record, field.offset);
        break;
      case FieldKind::OfficerNo: {
        QString text = ReadWordText(record, field.offset);
        // Officer 0 shows as a pick of entry 000 would, "0" being no officer.
        if (text == QStringLiteral("0")) text = FormatThreeDigits(0);
        *FieldText(fields, field.control) = text;
        break;
      }
      case FieldKind::Code: {
        const CodeRow& row = field.codes->RowForCode(byte);
        for (size_t g = 0; g < field.codes->groups.size(); ++g) {
          if (field.codes->groups[g] != Control::None) {
            *OptionIndex(fields, field.codes->groups[g]) = row.buttons[g];
          }
        }
        break;
      }
      case FieldKind::Marker:
        break;
    }
  }
  return fields;
}

OfficerFields EmptySlotFields(const RecordBytes& record) {
  OfficerFields fields;
  fields.txtParam.fill(QStringLiteral("0"));
  fields.txtYY.fill(QStringLiteral("0"));  // 寿命 too, as the form shows it
  fields.txtTekisei.fill(QStringLiteral("3"));
  fields.txtB_No.fill(QString::number(kNoOfficer));
  fields.txtModel = DecodeRecord(record).txtModel;
  return fields;
}

// ---------------------------------------------------------------------------
// Writing

std::optional<int32_t> RefNoFromText(const QString& text) {
  if (text == QStringLiteral("0")) return kNoOfficer;
  return TextToInt32(text);
}

namespace {

QString Quoted(const FieldSpec& field) {
  return QStringLiteral("「") + QString::fromUtf8(field.label) + QStringLiteral("」");
}

QString NotNumberMessage(const FieldSpec& field) {
  return Quoted(field) + QStringLiteral("に数値以外が入力されています");
}

// The text's code points; a lone surrogate becomes U+FFFD, which no
// double-byte form has.
std::u32string CodePoints(const QString& text) {
  const QList<uint> ucs4 = text.toUcs4();
  return std::u32string(ucs4.begin(), ucs4.end());
}

std::optional<QString> WriteText(const FieldSpec& field, const QString& source,
                                 RecordBytes& record) {
  const QString text = field.widenEachChar ? WidenEachChar(source) : source;
  const std::u32string chars = CodePoints(text);
  for (int j = 0; j < field.TextPositions(); ++j) {
    const size_t at = size_t(field.offset + 2 * j);
    if (size_t(j) >= chars.size()) {
      record[at] = 0;
      record[at + 1] = 0;
      continue;
    }
    const EncodedChar encoded = EncodeCp932Char(chars[size_t(j)]);
    if (encoded.kind != CharEncoding::DoubleByte || encoded.bytes.size() != 2) {
      const char32_t refused = chars[size_t(j)];
      const QString codePoint =
          QString::number(uint(refused), 16).toUpper().rightJustified(4, u'0');
      return Quoted(field) + QStringLiteral("の「") + QString::fromUcs4(&refused, 1) +
             QStringLiteral("」(U+%1)は全角のシフトJIS文字に変換できません").arg(codePoint);
    }
    record[at] = uint8_t(encoded.bytes[0]);
    record[at + 1] = uint8_t(encoded.bytes[1]);
  }
  return std::nullopt;
}

std::optional<QString> WriteByte(const FieldSpec& field, const QString& text, RecordBytes& record) {
  const std::optional<double> value = ParseNumber(text);
  if (!value) return NotNumberMessage(field);
  const double rounded = RoundHalfEven(*value);
  const FieldBounds bounds = field.control.array.bounds;
  if (!(rounded >= bounds.minimum && rounded <= bounds.maximum)) {
    return Quoted(field) + QStringLiteral("は%1から%2の範囲で入力してください")
                               .arg(bounds.minimum)
                               .arg(bounds.maximum);
  }
  record[size_t(field.offset)] = uint8_t(rounded);
  return std::nullopt;
}

// The low 16 bits of `value`, low byte first. The program's way is Hex4's
// four digits, the first two the high byte; they are the low 16 bits of the
// two's complement, which this takes directly (a test holds the two
// together).
void WriteWord(const FieldSpec& field, int32_t value, RecordBytes& record) {
  const auto word = uint16_t(uint32_t(value) & 0xFFFFu);
  record[size_t(field.offset)] = uint8_t(word & 0xFF);
  record[size_t(field.offset) + 1] = uint8_t(word >> 8);
}

std::optional<QString> WriteWordText(const FieldSpec& field, const QString& text,
                                     RecordBytes& record) {
  const std::optional<int32_t> value =
      field.kind == FieldKind::OfficerNo ? RefNoFromText(text) : TextToInt32(text);
  if (!value) {
    if (!ParseNumber(text)) return NotNumberMessage(field);
    return Quoted(field) + QStringLiteral("の値が32ビット整数の範囲を超えています");
  }
  WriteWord(field, *value, record);
  return std::nullopt;
}

std::optional<QString> WriteCode(const FieldSpec& field, const OfficerFields& fields,
                                 RecordBytes& record) {
  const CodeTable& table = *field.codes;
  const std::optional<uint8_t> code = table.CodeForButtons(
      {OptionIndex(fields, table.groups[0]),
       table.groups[1] == Control::None ? -1 : OptionIndex(fields, table.groups[1])});
  if (!code) return Quoted(field) + QStringLiteral("が選択されていません");
  record[size_t(field.offset)] = *code;
  return std::nullopt;
}

}  // namespace

std::optional<FieldFailure> EncodeRecord(const OfficerFields& fields, RecordBytes& record) {
  for (const FieldSpec& field : RecordFields()) {
    std::optional<QString> failure;
    switch (field.kind) {
      case FieldKind::Text:
        failure = WriteText(field, *FieldText(fields, field.control), record);
        break;
      case FieldKind::U8:
        failure = WriteByte(field, *FieldText(fields, field.control), record);
        break;
      case FieldKind::U16:
      case FieldKind::OfficerNo:
        failure = WriteWordText(field, *FieldText(fields, field.control), record);
        break;
      case FieldKind::Code:
        failure = WriteCode(field, fields, record);
        break;
      case FieldKind::Marker:
        record[size_t(field.offset)] = kInUseMarker;
        break;
    }
    if (failure) return FieldFailure{field.control, *failure};
  }
  return std::nullopt;
}

}  // namespace karuvel
