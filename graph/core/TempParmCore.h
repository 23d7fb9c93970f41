#pragma once
// The logic of the temperature parameter dialog: the texts of its fields,
// reading them back, the enabling by end method and the proposal of
// parameters from one event enclosed by F4 and F5.

#include <cstdint>
#include <string>

#include "engine/QNtemp.h"

namespace qn {

// A number in general form with 7 significant digits and the given decimal
// separator.
std::string GeneralStr7(double x, char decimalSep);

// The texts and choices of the dialog's fields.
struct TempParmFields {
  std::string DropGradient, AsySlope, AsyPoints, SEDrop, Level, WinSize, ResFile;
  int EventHandle = 0;
  int DetEnd = 0;
  bool ShowBaseline = false;
  bool DrawAsymptote = false;
};

TempParmFields TempParmsToFields(const TTempParms& parms, const std::string& resFile, char decimalSep);

// Reads the number fields into parms in the dialog's order: asymptote length,
// asymptote slope, gradient, single-event drop, level, window size. Stops at
// the first field that is no number (or no integer), after its conversion
// error box; what was read before it stays stored. Numbers outside their
// sound range for a channel sampled every sampRate ms are refused with the
// message naming the field, and parms stays as it was.
bool ReadTempParmNumbers(const TempParmFields& fields, TTempParms& parms, char decimalSep, int32_t sampRate);

// Which fields the end method leaves enabled.
struct TempParmEnabling {
  bool DrawAsymptote = true, AsySlope = true, AsyPoints = true, Level = true, Tolerance = true;
};
TempParmEnabling EnablingForDetEnd(int method);

// Proposes Gradient, SEDrop, AsyMin, AsyPoints, WndPnts, AsySlope, Level and
// DetEndMethod from the event between F4 and F5 of the analysis slot. False,
// after telling the user, when F4 and F5 enclose no drop or what they enclose
// gives parameters outside their sound range; nothing is changed then. Warns
// (and goes on) when the recovery has few samples.
bool ProposeTempParms(TTempParms& parms);

// The texts of the proposal's boxes.
extern const char* const kProposalImpossible;
extern const char* const kFewDataPoints;

}  // namespace qn
