#pragma once
// Stomach-temperature analysis: finds the next event (a steep drop and its
// recovery) from the working cursor F5 on, places F4/F5 on it and stores its
// base level, minimum, integral below the base level and the single-event
// marks of its recovery. Works on AnalysisSlot throughout.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// State and results of the last analysed event.
struct TTempResult {
  double PrevBaseLevel = 0.0;  // the level line as last drawn (erased there)
  double BaseLevel = 0.0;      // value at the onset; the level line
  double EventMin = 0.0;
  double Integral = 0.0;    // value-minutes below BaseLevel over F4..F5
  double EventStart = 0.0;  // F4 view time (ms) of the stored event
  double EventEnd = 0.0;    // F5 view time (ms)
  int32_t MinIndex = 0;     // where the end search met EventMin
  uint16_t MarkCount = 0;
  bool EventDone = false;  // an event is stored; the level line is drawn only then
  uint16_t SpareWord = 0;
  std::string ResultText;
};

extern TTempResult TempResult;

struct TempMarkRec {
  int32_t Index = 0;  // sample index
  double Value = 0.0;
};

// Single-event marks of the last stored event: one per further drop during
// the recovery.
extern std::vector<TempMarkRec> TempMarks;

// The two flags of the last onset search.
extern bool TempEventFound;
extern bool TempViewMoved;

// The defaults of every parameter but AsyPoints and float_.
void TempParmsDefaults();
// Before every Start: no event stored, and the end search's minimum position
// forgotten, so nothing of the previous recording is used.
void ClearTempResultFlags();

// The quantities one search works with, from the slot and the parameters.
struct TempSearch {
  int32_t slot = 0;
  double e = 0.0;     // expected drop per sample
  int32_t A = 0;      // asymptote length in samples
  int32_t W = 0;      // 30 seconds in samples (0 above 30 s)
  int32_t first = 0;  // the first stored sample (after the leading pad)
  int32_t D = 0;      // one past the last stored sample (DataCnt)
  double dt = 0.0;    // sampling interval in seconds
  TTempParms parms;
};
TempSearch MakeTempSearch(int32_t slot, const TTempParms& parms);

// Asymptote length in samples for a length in minutes (0 for an interval of
// no length).
int32_t AsyPointsFor(int32_t asyMin, int32_t sampRate);

// Why parms cannot serve a search of a channel sampled every sampRate ms
// (0: not known): the message naming the first field, in the parameter
// dialog's order, that lies outside its sound range; empty when none does.
std::string TempParmsRefusal(const TTempParms& parms, int32_t sampRate);

// Searches the next event from the F5 cursor of the analysis slot: the
// first onset at or after F5 (the sample at F5 tested against the one
// before it), moved back to the start of its steep fall even where that
// lies before F5. An event that does not end
// after F5 is the one that ended there, so each event is found once. found
// is False when no further event lies between F5 and the last stored
// sample; that is reported in a message, and cursors and results stay as
// they were. viewMoved is always False on return. Parameters outside their
// sound range are refused with TempParmsRefusal's message. No walk reads the
// leading pad.
void FindNextTempEvent(int32_t slot, bool& found, bool& viewMoved, TTempParms parms);
// End of the event that starts at onset; sets EventMin and MinIndex. Never
// beyond the last stored sample.
int32_t FindTempEventEnd(const TempSearch& search, int32_t onset, int32_t asyPoints, double preOnset,
                         double asySlope);

// Stores the event between F4 and F5 when slot is the analysis slot and holds
// a channel, then hands the integral to the result edit. True when an event
// was stored.
bool TempAnalyseSlot(int32_t slot, bool setLevel);
void StoreTempEvent(bool setLevel);
// Refills TempMarks from start to F5; their number (at most 65,535).
uint16_t CollectRecoveryPoints(int32_t start, uint16_t& count);
// Integral below BaseLevel over F4..F5 in value-minutes and the minimum there;
// with setLevel the base level first becomes the value at F4.
double TempEventIntegral(double& minimum, bool setLevel);

// Receives TempResult.Integral for the "Integral" result edit; the graph
// window installs it (an empty hook drops the result).
using TempResultHook = std::function<void(double integral)>;
void SetTempResultHook(TempResultHook hook);
// The result hook, after every stored or recomputed event: shows the
// integral of a stored event; changes nothing.
void TempEventDone();
// Write results: the stored event's line goes to the analysis slot's result
// file (NameOutFile): appended, or replacing the file when the parameter
// dialog was told to overwrite it; after one successful overwrite the
// following events append. Nothing without a stored event. An I/O error has
// its box and leaves the event as it is shown.
void WriteTempResult();

}  // namespace qn
