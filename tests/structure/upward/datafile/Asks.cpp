// SPDX-License-Identifier: GPL-3.0-or-later
// A file-layer file that asks through the configuration.
#include "config/DataFolder.h"
#include "datafile/FileFormat.h"
