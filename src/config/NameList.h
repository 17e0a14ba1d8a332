#pragma once
// The officer-name file and the entries of the reference list.

#include "platform/UserPrompts.h"
#include "app/ProgramState.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace karuvel {

// "000 name": the number in three digits, one blank, the name.
QString ReferenceEntry(int32_t number, const QString& name);

int16_t LoadNameFile(ProgramState& state, UserPrompts& prompts);

// Appends the entries 000 to 799 to `entries`. 0 or -1.
int16_t FillNameList(ProgramState& state, UserPrompts& prompts, QStringList& entries);

// Characters 5 to 8 of the first entry whose number equals `number`, or empty.
QString LookupOfficerName(const QStringList& entries, int32_t number);

// The same look-up over entries indexed once, for a window that looks up
// many numbers in one list.
class OfficerNameIndex {
 public:
  explicit OfficerNameIndex(const QStringList& entries);
  QString NameOf(int32_t number) const;

 private:
  QHash<int32_t, QString> names_;
};

}  // namespace karuvel
