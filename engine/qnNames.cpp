/*
 * Sets the settings-file name and builds its path under the program directory.
 */
#include "engine/qnNames.h"

#include "engine/QNglobal.h"

namespace qn {

void DefaultSettingsFileName() { DefaultSettingsName = kDefaultSettingsName; }

std::string LastRunSetupFile() { return ProgramDir + "/" + DefaultSettingsName; }

}  // namespace qn
