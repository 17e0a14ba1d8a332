// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "San11.ini" in the program's folder: reading its keys and storing the data
// folder under "FILEPATH". Nothing here asks the user.

#include "state/FailureState.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace karuvel {

inline const QString kConfigFileName = QStringLiteral("San11.ini");

// "San11.ini" in `programFolder` under its real name (letter case ignored);
// nullopt when there is none.
std::optional<QString> FindConfigFile(const QString& programFolder);

// programFolder + "San11.ini", under the file's real name where it exists
// with other letter case.
QString ConfigFilePath(const QString& programFolder);

// Reads a key of section "PATH" through a 1024-byte buffer, decoded from
// Shift-JIS and cut at NUL. *copied gets the call's byte count.
QString ReadConfigKey(const QString& programFolder, const char* key, uint32_t* copied = nullptr);

// ReadConfigKey for the procedures that rely on the value: a configuration
// that exists but cannot be read (an input/output error, no permission)
// fails with its description instead of reading as empty. 0 or -1.
int16_t ReadConfigValue(const QString& programFolder, FailureState& failures, const char* key,
                        QString& value, uint32_t* copied = nullptr);

// The folder stored under "FILEPATH"; nullopt when the key holds
// no value. 0, or -1 when the configuration cannot be read.
int16_t ReadStoredDataFolder(const QString& programFolder, FailureState& failures,
                             std::optional<QString>& folder);

// Stores `folder` under "FILEPATH". A folder that would not read back as it
// is (not Shift-JIS, a line break, too long) or whose write fails leaves the
// configuration as it was, and a line in `notices` tells the user.
void StoreDataFolder(const QString& programFolder, const QString& folder, QStringList& notices);

// Removes the "FILEPATH" key, as an empty value would.
void ForgetDataFolder(const QString& programFolder);

}  // namespace karuvel
