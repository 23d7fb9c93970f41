#pragma once
// The logic of the processing dialogs: peak elimination, the two-channel
// operations, the ramp, the clock drift and the polynomial. Each takes the
// texts and choices of its dialog, refuses what is no number or out of range
// before anything changes, and runs its engine routine.

#include <array>
#include <cstdint>
#include <string>

#include "engine/QNglobal.h"

namespace qn {

// ---- Peak elimination --------------------------------------------------------

enum class ElimPeaksKind { HighLow, UserDefined, ReplaceValues };

struct ElimPeaksFields {
  ElimPeaksKind kind = ElimPeaksKind::UserDefined;
  std::string Ampl = "5", Length = "1", SmallVal = "5", ReplBy = "0";
  int32_t Relator = 0;  // 0 "<", 1 ">", 2 "="
  bool Interpol = false;
};

// Runs the chosen routine on F4 .. F5 of the active slot and marks it
// modified. False after the conversion error of a field, or after telling the
// user of a Length below 1 or one whose window does not fit the channel:
// nothing changed.
bool RunElimPeaks(const ElimPeaksFields& fields, char decimalSep);

extern const char* const kPeakLengthTooLarge;
extern const char* const kPeakLengthTooSmall;

// ---- Two channels --------------------------------------------------------------

// 1 subtract, 2 add, 3 abs, 4 plot one channel against another.
extern int32_t BiChannelMode;
// 0-based operand 1, operand 2 and result slot.
extern std::array<int32_t, 3> BiChannelArgs;

// The colour rule of the channel-against-channel plot, kept between uses of
// the dialog.
struct BiChannelColourRule {
  int32_t ThresholdChannel = 0;
  double Threshold = 0.0;
  TColor Colour1 = 0;
  TColor Colour2 = 0;
};
extern BiChannelColourRule BiChannelColours;

struct BiChannelFields {
  std::string Chnl1, Chnl2, ChnlResult, ChanThr, Thr;
  TColor Colour1 = 0, Colour2 = 0, ColCircle = 0;
};

BiChannelFields BiChannelFieldsNow(char decimalSep);

// The name shown beside a slot edit: the slot's caption for a present slot
// 1..3, empty for any other number; false for text that is no number (the
// label keeps what it shows).
bool BiChannelSlotName(const std::string& text, std::string& name);

// OK of the dialog: stores the slot numbers and the colour rule and, in the
// modes 1..3, runs the operation and redraws every pane (the result slot
// gets a calibration of its own). False when a field is no number or a slot
// is outside 1..3 or absent in the modes 1..3: the user has been told,
// nothing is stored.
bool RunBiChannel(const BiChannelFields& fields, char decimalSep);

extern const char* const kChannelNotPresent;
extern const char* const kChannelOutOfRange;

// ---- Ramp ------------------------------------------------------------------------

struct AddRampFields {
  bool RampOffset = true;  // else equalize F4 and F5
  std::string Ramp = "0";
  bool ZeroAtF4 = true;
};

// False after the conversion error of the ramp text (read only for a ramp
// offset): nothing changed.
bool RunAddRamp(const AddRampFields& fields, char decimalSep);

// ---- Clock drift -----------------------------------------------------------------

struct ClockDrift {
  int32_t Hours = 0, Minutes = 0, Seconds = 0;
};

// The three whole numbers of the dialog. False after the conversion error,
// or after telling the user of a negative drift or one beyond 32-bit
// milliseconds.
bool ReadClockDrift(const std::string& hours, const std::string& minutes, const std::string& seconds,
                    ClockDrift& drift);

extern const char* const kInvalidClockDrift;

// ---- Polynomial --------------------------------------------------------------------

// The edits in the order they are stored: A, C, E, G, I, K, B, D, F, H, J.
constexpr int kPolyCoefficientCount = 11;
extern const std::array<const char*, kPolyCoefficientCount> kPolyEditNames;

struct PolynomFields {
  std::array<std::string, kPolyCoefficientCount> Coeff;  // in the order of kPolyEditNames
  bool Apply = false;
};

PolynomFields PolynomFieldsOf(const FDRType& rec, char decimalSep);
// The fields of the identity polynomial, not applied.
PolynomFields ResetPolynomFields();
// Stores the coefficients in their order and then the apply flag. Stops at the
// first field that is no number, after its conversion error; the fields
// before it stay stored. Coefficients that, applied, would show a value that
// is not finite are refused with kPolynomNotFinite, and nothing changes.
bool StorePolynom(const PolynomFields& fields, int32_t slot, char decimalSep);
// OK: stores and then decides whether the polynomial is in force.
bool RunPolynomOk(const PolynomFields& fields, int32_t slot, char decimalSep);
std::string PolynomCaption(int32_t slot);

extern const char* const kPolynomNotFinite;

}  // namespace qn
