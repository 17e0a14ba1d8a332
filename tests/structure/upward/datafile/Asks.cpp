// A file-layer file that asks through the configuration.
#include "config/DataFolder.h"
#include "datafile/FileFormat.h"
