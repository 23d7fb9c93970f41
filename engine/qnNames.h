#pragma once
// The name of the settings file that carries one run's settings to the next.

#include <string>

namespace qn {

inline constexpr const char* kDefaultSettingsName = "$KZ5tmp$.&&&";

// DefaultSettingsName := "$KZ5tmp$.&&&".
void DefaultSettingsFileName();

// The settings file of the previous run: ProgramDir + "/" + DefaultSettingsName.
std::string LastRunSetupFile();

}  // namespace qn
