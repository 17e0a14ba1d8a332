// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/OfficerTable.h"

namespace karuvel {

QString NewOfficerRelationsLine(const QString& who, const QStringList& relations) {
  if (relations.isEmpty()) return {};
  return QStringLiteral(
             "%1 : 新武将(%2～%3)を指す関係 %4 は、元のファイルや枠での番号です。"
             "別の武将を指しているかもしれません")
      .arg(who, QString::number(kFirstNewOfficer), QString::number(kLastNewOfficer),
           relations.join(QStringLiteral(", ")));
}

namespace {

constexpr qsizetype kLongestValueShown = 40;

// A cell's value for a line of the report: a long one only by its start.
QString ShownValue(const QString& value) {
  if (value.size() <= kLongestValueShown) return value;
  qsizetype cut = kLongestValueShown;
  if (value[cut - 1].isHighSurrogate()) --cut;
  return QStringLiteral("%1…(全%2文字)").arg(value.left(cut)).arg(value.size());
}

QString RefusedLine(const RefusedCell& cell) {
  if (cell.column.isEmpty()) return QStringLiteral("  %1行目 : %2").arg(cell.row).arg(cell.reason);
  return QStringLiteral("  %1行目 「%2」 \"%3\" : %4")
      .arg(cell.row)
      .arg(cell.column, ShownValue(cell.value), cell.reason);
}

QString AdjustedLine(const AdjustedCell& cell) {
  return QStringLiteral("  %1行目 「%2」 \"%3\" → \"%4\"")
      .arg(cell.row)
      .arg(cell.column, ShownValue(cell.value), ShownValue(cell.becomes));
}

void AppendCommon(QStringList& lines, const std::vector<RefusedCell>& refused,
                  const std::vector<AdjustedCell>& adjusted, const QStringList& unknownColumns) {
  if (!refused.empty()) {
    lines.append(QStringLiteral("受け付けない値 : %1件").arg(refused.size()));
    for (const RefusedCell& cell : refused) lines.append(RefusedLine(cell));
  }
  if (!adjusted.empty()) {
    lines.append(QStringLiteral("入力の決まりで直した値 : %1件").arg(adjusted.size()));
    for (const AdjustedCell& cell : adjusted) lines.append(AdjustedLine(cell));
  }
  if (!unknownColumns.isEmpty()) {
    lines.append(QStringLiteral("知らない列(読み込みません) : %1")
                     .arg(unknownColumns.join(QStringLiteral(", "))));
  }
}

}  // namespace

QStringList TableImportReport(const TableImport& plan) {
  if (!plan.fileError.isEmpty()) return {plan.fileError};
  QStringList lines;
  lines.append(QStringLiteral("文字コード : %1").arg(CsvEncodingName(plan.encoding)));
  lines.append(QStringLiteral("書き込む武将 : %1人").arg(plan.changes.size()));
  for (const SlotChange& change : plan.changes) {
    const QString what = IsUsedRecord(change.before)
                             ? change.changedColumns.join(QStringLiteral(", "))
                             : QStringLiteral("空き枠に新しく入ります");
    lines.append(QStringLiteral("  %1行目 枠%2 %3 : %4")
                     .arg(change.row)
                     .arg(change.slot)
                     .arg(change.name, what));
  }
  lines.append(QStringLiteral("変わらない行 : %1").arg(plan.unchangedRows));
  if (!plan.refusedRows.empty()) {
    lines.append(QStringLiteral("書き込まない行 : %1").arg(plan.refusedRows.size()));
  }
  AppendCommon(lines, plan.refused, plan.adjusted, plan.unknownColumns);
  return lines;
}

QStringList OfficerFileReport(const OfficerFileRead& read) {
  if (!read.fileError.isEmpty()) return {read.fileError};
  QStringList lines;
  AppendCommon(lines, read.officer.refused, read.officer.adjusted, read.unknownColumns);
  return lines;
}

}  // namespace karuvel
