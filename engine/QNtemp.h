#pragma once
// Stomach-temperature analysis.

#include <cstdint>

namespace qn {

// Detection parameters of the temperature analysis; the member defaults are
// the program's defaults (AsyPoints and float_ are not given one: they start
// at 0 and keep whatever they hold).
struct TTempParms {
  int32_t AsyMin = 10;       // asymptote length in minutes
  int32_t AsyPoints = 0;     // the same in samples of the analysis slot
  double AsySlope = 0.0;     // highest slope of the asymptote, units per second
  double Gradient = 0.3;     // drop gradient of an onset, units per second
  double SEDrop = 0.1;       // single-event drop, units per second
  double Level = 0.95;       // recovery fraction that ends an event
  int32_t DetEndMethod = 3;  // 0 level, 1 asymptote, 2 both, 3 either
  int32_t float_ = 0;        // "Temp.float" of the setup file; read, never used
  int32_t EventHandle = 0;   // kind of analysis chosen in the dialog
  int32_t WndPnts = 45;      // window size in minutes
  bool ShowResults = true;
  bool DrawAsymptote = false;
  bool AppendResults = true;
};

extern TTempParms TempParms;

}  // namespace qn
