/*
 * Runs the Process, Filter and Calculations menu commands that have no dialog of their own. Most
 * of them check ActiveSlot, call one engine routine over the F4..F5 work section held in
 * ViewTimes, and then redraw through Redraw. Questions go through ui(): AskWhole for whole
 * numbers, MessDialog or MessageDlg for confirmation. SearchFrequency fills ExtremaList and
 * FreqResults. FrequencyResultText and WriteFrequencyFile only report what the last search left
 * there.
 */
#include "graph/core/ProcessMenuCommands.h"

#include <cerrno>
#include <cmath>

#include "engine/QNBanks.h"
#include "engine/QNExtrema.h"
#include "engine/QNProcCommon.h"
#include "engine/QNProcess.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "graph/core/Unit3Core.h"
#include "platform/FileReplacement.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace qn {

// Shares the engine's own message text.
const char* const kExpandFactorTooSmall = proc::kFactorMsg;
const char* const kIrreversible = " Irreverible process. Continue? ";

namespace {

bool ActiveSlotValid() { return ValidSlot(ActiveSlot); }

// Keeps the global RedrawFlags equal to the redraw just requested.
void Redraw(uint32_t flags) {
  RedrawFlags = flags;
  UpdateGraphWindow(RedrawFlags);
}

// Cancel or text that is no number: false, the latter after its error box.
bool AskWhole(const std::string& caption, const std::string& prompt, const std::string& defaultText,
              std::string& typed, int32_t& n) {
  // typed carries the default in and the user's text out; ExpandCommand quotes it in its warning.
  typed = defaultText;
  // The text is converted only after OK, so Cancel shows no error box.
  return ui().InputQuery(caption, prompt, typed) && ReadIntField(typed, n);
}

}  // namespace

void SectionOpCommand(int32_t op) {
  if (!ActiveSlotValid()) return;
  WorkSectionOp(op, 0, ActiveSlot, ViewTimes[vtF4], ViewTimes[vtF5], 0.0);
  Redraw(rdActivePaneCursorsScale);
}

void InsertPointsCommand() {
  if (!ActiveSlotValid()) return;
  WorkSectionOp(wsInsert, 0, ActiveSlot, ViewTimes[vtF4], TotalDuration, 0.0);
  Redraw(rdActivePaneCursors);
}

void DeletePointsCommand() {
  if (!ActiveSlotValid()) return;
  WorkSectionOp(wsDelete, 0, ActiveSlot, ViewTimes[vtF4], ViewTimes[vtF5], 0.0);
  Redraw(rdActivePaneCursors);
}

void ReduceCommand() {
  std::string typed;
  int32_t n = 0;
  if (!AskWhole("Thin out data", "Thin-out-factor (each n-th point remain):", "1", typed, n)) return;
  // The routine refuses a factor outside 2 .. DataCnt - 1 or one whose
  // interval overflows before any sample moves.
  ReduceSlot(ActiveSlot, n);
  Redraw(rdActivePaneCursors);
}

std::vector<std::string> ExpandWarningLines(const std::string& typed, int32_t sampRate, int32_t factor) {
  // The exact quotient is kept only for the message: rate 1000 with factor 3 shows 333.333… here
  // and 333 at 443.
  const double q = static_cast<double>(sampRate) / factor;
  // The routine divides the interval in whole numbers: that is what gets set.
  const int32_t set = sampRate / factor;
  return {"Warning: This expand factor leads to corruption of time. ",
          "When expanding the data channel by a factor of " + typed +
              " the resulting sampl. interval should be changed to " + FloatToStr(q, DecimalSeparator),
          "Since the sampl. interval must be an integer this value will be rounded to " + IntToStr(set),
          "This means that the time scale will be not correct after performing the data expansion by this "
          "expand factor.",
          "Do you want to continue although?"};
}

void ExpandCommand(ProgressSink* progress) {
  if (!ActiveSlotValid()) return;
  std::string typed;
  int32_t n = 0;
  if (!AskWhole("Expand data", "Expand-factor (insert n-1 points):", "", typed, n)) return;
  // Zero and negative factors are refused before the modulo at 463, which would divide by zero. A
  // factor of 1 always passes, with no warning.
  if (n < 1) {
    ui().ShowMessage(kExpandFactorTooSmall);
    return;
  }
  const int32_t rate = SlotRecs[ActiveSlot].SampRate;
  // Asked only when the interval is no multiple of the factor: 1000 with 4 goes straight on, 1000
  // with 3 warns. Any answer but mrOk cancels.
  if (rate % n != 0 && ui().MessDialog(ExpandWarningLines(typed, rate, n), "Yes", "", "No") != mrOk) return;
  {
    // The inner braces end the hourglass before the redraw.
    HourGlass wait;
    // progress may be null; the expansion then gets null too.
    if (progress) progress->SetPosition(0);
    ExpandSlot(ActiveSlot, n, progress);
  }
  Redraw(rdActivePaneCursors);
}

void DoublePointsCommand(void (*afterDialog)()) {
  if (!ActiveSlotValid()) return;
  const int answer = ui().MessDialog(
      {"This operation doubles the amount of data points.", "There will inserted an additonal ",
       "point between two points by nonlinear interpolation", "Continue?"},
      "Yes", "", "No");
  // Runs whatever the answer, before the answer is checked.
  if (afterDialog) afterDialog();
  if (answer != mrOk) return;
  DoublePoints(ActiveSlot);
  Redraw(rdActivePaneCursors);
}

void DerivedChannelCommand(int32_t op) {
  if (!ActiveSlotValid()) return;
  // The active slot serves as both operands and the result.
  BiChannelOp(op, ActiveSlot, ActiveSlot, ActiveSlot, ActiveSlot);
  Redraw(rdActivePaneCursorsScale);
}

void DiffCompassCommand() {
  if (!ActiveSlotValid()) return;
  if (ui().MessageDlg(kIrreversible, DlgType::Confirmation, mbOKCancel) != mrOk) return;
  DerivedChannelCommand(biDiffCompass);
}

void SmoothCommand(int32_t mode) {
  if (!ActiveSlotValid()) return;
  SmoothSection(ActiveSlot, mode, 0, ViewTimes[vtF4], ViewTimes[vtF5]);
  Redraw(rdActivePaneCursorsScale);
}

void SmoothRunMeanCommand() {
  if (!ActiveSlotValid()) return;
  // Closing the box returns its default, which must run nothing.
  const std::string text =
      ui().InputBox("Running mean (replace)", "Repl. by the mean of N values bef. and after. ", "0");
  int32_t n = 0;
  if (!ReadIntField(text, n)) return;
  // Capped before the sign test: 80 becomes 50, and -3 returns without change.
  if (n > 50) n = 50;
  if (n <= 0) return;
  SmoothSection(ActiveSlot, 8, n, ViewTimes[vtF4], ViewTimes[vtF5]);
  Redraw(rdActivePaneCursorsScale);
}

void RunningMeanCommand(Canvas& image) {
  if (!ActiveSlotValid()) return;
  // Drawn into the given image with the cross-cursor colour, over F4..F5 within the view F1..F2.
  RunningMeanOverlay(image, ActiveSlot, GraphColours[gcCrossCursor], ViewTimes[vtF4], ViewTimes[vtF5],
                     ViewTimes[vtF1], ViewTimes[vtF2]);
  // A pane that still shows the marks of a switched-off overlay is drawn anew.
  if (SlotRecs[ActiveSlot].RunMean == 0) Redraw(rdActivePaneCursors);
}

void SynchronizeCommand() {
  if (ChannelCount > 1) SynchroniseSlots();
}

bool AskFrequencySensitivity(char sep) {
  // Formatted once, so every retry offers the old value again, not the rejected text.
  const std::string offered = FloatToStr(FrequSensibility, sep);
  for (;;) {
    std::string text = offered;
    if (!ui().InputQuery("Sensitivityness", " Enter a value 0.1 .. 2.0", text)) return false;
    double v = 0.0;
    // A conversion error ends the loop with false instead of asking again.
    if (!ReadRealField(text, v, sep)) return false;
    // Both bounds are inclusive: 0.1 and 2.0 are kept, while 2.01 shows kIllegalValue and asks
    // again.
    if (v >= 0.1 && v <= 2.0) {
      FrequSensibility = v;
      return true;
    }
    ui().ShowMessage(kIllegalValue);
  }
}

bool SearchFrequency(Canvas& image) {
  if (!ActiveSlotValid()) return false;
  const int32_t slot = ActiveSlot;
  HourGlass wait;
  // i4 and i5 serve only the mean and spread; the search itself uses ViewIndices after
  // ViewTimesToIndices.
  const int32_t i4 = TimeToIndex(slot, ViewTimes[vtF4]);
  const int32_t i5 = TimeToIndex(slot, ViewTimes[vtF5]);
  const double mean = MeanInRange(slot, i4, i5);
  const double sd = StdDevInRange(slot, i4, i5, mean);
  ViewTimesToIndices(slot, true);
  // The threshold is the spread scaled by the sensitivity: a spread of 2.0 with 0.5 gives 1.0.
  SearchExtrema(slot, ViewIndices[4], ViewIndices[5], sd * FrequSensibility);
  // The tags are drawn even when nothing was found.
  DrawExtremumTags(image);
  // Nothing found: FreqResults keeps its earlier values.
  if (ExtremaList.empty()) return false;

  double sMin = 0.0, sMax = 0.0;
  int32_t nMin = 0, nMax = 0;
  for (const ExtremaNode& e : ExtremaList) {
    // A negative Kind counts as a minimum and a positive one as a maximum; Kind 0 is counted in
    // neither.
    if (e.Kind < 0) {
      sMin += e.Value;
      ++nMin;
    } else if (e.Kind > 0) {
      sMax += e.Value;
      ++nMax;
    }
  }
  // The time span runs from the first listed index to the last.
  const int32_t first = ExtremaList.front().Index, last = ExtremaList.back().Index;
  TFreqResults& r = FreqResults;
  r.Frequency = r.MeanMin = r.MeanMax = 0.0;
  if (nMin > 0 && nMax > 0) {
    const double t = IndexToTime(slot, last - first);
    // Neighbouring extrema are half a period apart.
    if (t > 0.0) r.Frequency = (nMin + nMax - 1) / (2.0 * t) * 1000.0;
    r.MeanMin = sMin / nMin;
    r.MeanMax = sMax / nMax;
    double qMin = 0.0, qMax = 0.0;
    for (const ExtremaNode& e : ExtremaList) {
      if (e.Kind < 0)
        qMin += (e.Value - r.MeanMin) * (e.Value - r.MeanMin);
      else if (e.Kind > 0)
        qMax += (e.Value - r.MeanMax) * (e.Value - r.MeanMax);
    }
    // Divided by the count, not by count - 1.
    r.SpreadMin = std::sqrt(qMin / nMin);
    r.SpreadMax = std::sqrt(qMax / nMax);
  }
  return true;
}

std::string FrequencyResultText() {
  const TFreqResults& r = FreqResults;
  std::string s = "Frequency: " + FloatToStrFixed(r.Frequency, 0, 4, DecimalSeparator) + " Hz\n";
  // Counts every node, including any of Kind 0.
  s += "Extrema: " + IntToStr(static_cast<int32_t>(ExtremaList.size())) + "\n";
  s += "Mean of minima: " + FloatToStrFixed(r.MeanMin, 0, 4, DecimalSeparator) +
       "   spread: " + FloatToStrFixed(r.SpreadMin, 0, 4, DecimalSeparator) + "\n";
  s += "Mean of maxima: " + FloatToStrFixed(r.MeanMax, 0, 4, DecimalSeparator) +
       "   spread: " + FloatToStrFixed(r.SpreadMax, 0, 4, DecimalSeparator);
  return s;
}

namespace {

// Handed to the file whenever this much has gathered, so that the file of
// millions of extrema never lies in memory whole.
constexpr size_t kFrequencyBlock = size_t{1} << 20;

// One row per node. Any Kind that is not positive is written as "min".
void AppendFrequencyRow(std::string& out, const ExtremaNode& e, int32_t slot) {
  out += IntToStr(e.Index);
  out += '\t';
  out += FloatToStr(IndexToTime(slot, e.Index));
  out += '\t';
  out += FloatToStr(e.Value);
  out += '\t';
  out += e.Kind > 0 ? "max" : "min";
  out += '\t';
  out += FloatToStr(e.Diff);
  out += '\t';
  out += FloatToStr(e.Frequency);
  out += '\t';
  out += FloatToStr(e.CycleArea);
  out += "\r\n";
}

}  // namespace

bool WriteFrequencyFile(const std::string& fileName, int32_t slot) {
  const TFreqResults& r = FreqResults;
  // An invalid slot leaves the caption empty.
  const std::string caption = ValidSlot(slot) ? SlotRecs[slot].Caption : std::string();
  std::string out;
  // A block is written only once it reaches kFrequencyBlock, so the reserve leaves room for the
  // row that crosses that mark.
  out.reserve(kFrequencyBlock + 256);
  out += "Channel\t" + IntToStr(slot + 1) + "\t" + caption + "\r\n";
  out += "Frequency (Hz)\t" + FloatToStr(r.Frequency) + "\r\n";
  out += "Mean min\t" + FloatToStr(r.MeanMin) + "\tSpread min\t" + FloatToStr(r.SpreadMin) + "\r\n";
  out += "Mean max\t" + FloatToStr(r.MeanMax) + "\tSpread max\t" + FloatToStr(r.SpreadMax) + "\r\n";
  out += "Index\tTime (ms)\tValue\tKind\tDiff\tFrequency (Hz)\tCycle area\r\n";
  FileReplacement file;
  // A failed Open stops the loop before any row is formatted.
  int err = file.Open(fileName, NewFileMode());
  for (size_t k = 0; !err && k < ExtremaList.size(); ++k) {
    AppendFrequencyRow(out, ExtremaList[k], slot);
    // Written out in blocks of at least 1,048,576 bytes.
    if (out.size() >= kFrequencyBlock) {
      err = file.Write(out);
      out.clear();
    }
  }
  // The rest, which for a short list also holds the header lines.
  if (!err) err = file.Write(out);
  // Commit is reached only when every write succeeded.
  if (!err) err = file.Commit();
  if (err) {
    // One error box for whichever step failed, with its errno text.
    ui().IoError(fileName, ErrnoText(err));
    return false;
  }
  return true;
}

}  // namespace qn
