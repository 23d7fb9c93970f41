#pragma once
// Program defaults, the resets before each Start, and the setup file that
// keeps the settings between runs and as named configurations.

#include <array>
#include <string>

#include "engine/QNglobal.h"

namespace qn {

inline constexpr const char* kSetupBanner = "Quarnel Setup File";
inline constexpr const char* kSetupRelease = "Release 4.0";

// The names written after each "Color" line, by GraphColours index.
extern const std::array<const char*, kGraphColourCount> ColourNames;

// Every default of the program, once, before any setup file is read.
// programFolder is the folder of the running executable; the screen size
// comes from ui().ScreenSize.
void SetDefaultSettings(const std::string& programFolder);
// Left and right edges of the image rectangles and the three fixed
// rectangles, as fractions of the screen.
void GeometryDefaults();
void ClearSubsidiaryLines();
// The per-recording resets at the start of every Start.
void ResetBeforeStart();

// Applies the lines of a setup file to the settings; every other setting
// stays. A missing file or one without the banner changes nothing, silently.
// An I/O error while reading is shown and leaves every setting as it was.
// True when the file was read to its end.
bool ReadSetupFile(const std::string& fileName);
// Writes every persisted setting. Refuses, with a message, to replace a
// non-empty file that does not begin with the banner; the file is replaced
// only when the new one is complete. I/O errors are shown. True when written.
bool WriteSetupFile(const std::string& fileName);

// Start-up: the previous run's settings file from the program folder, then
// Auto scaling on in every slot. A missing or foreign file leaves the defaults.
void ReadLastRunSettings();
// Close: the two comment lines (cut to 255 bytes), then the settings file of
// this run into the program folder.
bool WriteLastRunSettings(const std::string& comment1, const std::string& comment2);

}  // namespace qn
