#pragma once
// The Process, Filter and Calculations menu commands that need no dialog of
// their own: the value edits and resampling of the active slot, the
// one-slot derived channels, smoothing, the running-mean overlay, the
// synchronisation and the frequency search. Each asks what it needs through
// ui(), runs its engine routine and requests its redraw.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/QNglobal.h"

namespace qn {

class Canvas;
class ProgressSink;

// ---- Process -------------------------------------------------------------------

// A working-section code of WorkSectionOp on F4 .. F5 (value edits, sine,
// cosine, Del. < 0); the active pane is redrawn with its cursors and scale.
void SectionOpCommand(int32_t op);
// Copies of the F4 sample, shifting everything after it up to the end.
void InsertPointsCommand();
void DeletePointsCommand();

// "Thin out data". Text that is no number is reported and changes nothing.
void ReduceCommand();

// "Expand data": the factor, the warning when the interval is no multiple
// of it, then the expansion under the hourglass.
void ExpandCommand(ProgressSink* progress);
// The warning's lines for the factor as typed.
std::vector<std::string> ExpandWarningLines(const std::string& typed, int32_t sampRate, int32_t factor);
extern const char* const kExpandFactorTooSmall;

// afterDialog runs once the question has closed, before any point moves.
void DoublePointsCommand(void (*afterDialog)());

// Integrate or differentiate the active slot into itself.
void DerivedChannelCommand(int32_t op);
// The compass difference, after its confirmation.
void DiffCompassCommand();
extern const char* const kIrreversible;

// ---- Filter --------------------------------------------------------------------

// Smoothing kernels 4 .. 7 over F4 .. F5.
void SmoothCommand(int32_t mode);
// The running mean replacing the values; N is capped at 50, N <= 0 does nothing.
void SmoothRunMeanCommand();
// The overlay in the active pane's image; a pane whose overlay was switched
// off is redrawn without it.
void RunningMeanCommand(Canvas& image);

// ---- Calculations --------------------------------------------------------------

// Only with more than one channel file.
void SynchronizeCommand();

// "Sensitivityness" until a value in 0.1 .. 2.0 or Cancel; false on Cancel or
// text that is no number.
bool AskFrequencySensitivity(char decimalSep);
// The extremum search over F4 .. F5 of the active slot, its marks in image and
// FreqResults. False when it found nothing.
bool SearchFrequency(Canvas& image);
// What "&Show result" presents.
std::string FrequencyResultText();
// The frequency file of the slot: the results, then one TAB-separated row per
// extremum, CR LF line ends and full stops whatever the user's locale. False
// after the I/O error box.
bool WriteFrequencyFile(const std::string& fileName, int32_t slot);

}  // namespace qn
