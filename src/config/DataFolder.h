#pragma once
// "San11.ini" and the data folder.

#include "platform/UserPrompts.h"
#include "app/ProgramState.h"

#include <QString>

namespace karuvel {

inline const QString kConfigFileName = QStringLiteral("San11.ini");

// ProgramFolder + "San11.ini", under the file's real name where it exists
// with other letter case.
QString ConfigFilePath(const ProgramState& state);

// 0 when "San11.ini" exists; otherwise sets LastErrorMessage, shows it in an
// error box and returns -1.
int16_t RequireConfigFile(ProgramState& state, UserPrompts& prompts);

// Reads a key of section "PATH" through a 1024-byte buffer, decoded from
// Shift-JIS and cut at NUL. *copied gets the call's byte count.
QString ReadConfigKey(const ProgramState& state, const char* key, uint32_t* copied = nullptr);

// ReadConfigKey for the procedures that rely on the value: a configuration
// that exists but cannot be read (an input/output error, no permission)
// fails with its description instead of reading as empty. 0 or -1.
int16_t ReadConfigValue(ProgramState& state, const char* key, QString& value,
                        uint32_t* copied = nullptr);

// 0 when DataFolder holds a folder, -1 on failure.
int16_t GetDataFolder(ProgramState& state, UserPrompts& prompts);

// Asks for the data file and stores its folder under "FILEPATH". Returns the
// folder, or an empty text when nothing was chosen. Does not set DataFolder.
// A folder that would not read back as it is (not Shift-JIS, a line break,
// too long) or whose write fails is still returned; the configuration then
// stays as it was and a line in PendingNotices tells the user.
QString AskDataFolder(ProgramState& state, UserPrompts& prompts);

}  // namespace karuvel
