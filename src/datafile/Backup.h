#pragma once

#include "platform/UserPrompts.h"
#include "app/ProgramState.h"

#include <QString>
#include <QStringList>

namespace karuvel {

// Copies the data file to "BackUp_MakeData.s11" beside it, asking first when
// a backup exists. 0 when copied or declined, -1 on failure. The two log
// lines of a made backup are appended to `logLines`.
int16_t BackupDataFile(ProgramState& state, UserPrompts& prompts, const QString& windowCaption,
                       QStringList& logLines);

}  // namespace karuvel
