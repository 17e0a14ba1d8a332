// The table codec. The input is read twice: as a file to read, whose rows
// must come back the same after the program writes them; and as rows of
// cells (0x1E ends a row, 0x1F a cell), which must read back as written.

#include "FuzzCheck.h"
#include "table/Csv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace {

using karuvel::CsvEncoding;
using karuvel::CsvReadResult;
using karuvel::ReadCsv;
using karuvel::WriteCsv;

void CheckWrittenRowsReadBack(const QList<QStringList>& rows) {
  const QByteArray written = WriteCsv(rows);
  const CsvReadResult again = ReadCsv(written);
  KARUVEL_REQUIRE(again.table.has_value());
  KARUVEL_REQUIRE(again.table->encoding == CsvEncoding::Utf8WithBom);
  KARUVEL_REQUIRE(again.table->rows == rows);
  KARUVEL_REQUIRE(WriteCsv(again.table->rows) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  const CsvReadResult read = ReadCsv(bytes);
  KARUVEL_REQUIRE(read.table.has_value() != !read.error.isEmpty());
  if (read.table) {
    for (const QStringList& row : read.table->rows) KARUVEL_REQUIRE(!row.isEmpty());
    CheckWrittenRowsReadBack(read.table->rows);
  }

  // Valid UTF-8 text only: a lone surrogate has no UTF-8 form to write.
  QList<QStringList> rows;
  for (const QByteArray& line : QByteArray(bytes.data(), bytes.size()).split('\x1E')) {
    QStringList row;
    for (const QByteArray& cell : line.split('\x1F')) row.append(QString::fromUtf8(cell));
    rows.append(row);
  }
  CheckWrittenRowsReadBack(rows);
  return 0;
}
