#include "graph/core/HistogramCommands.h"

#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "graph/core/QNGrWnd.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {
namespace {

const char* const kIllegalBinSize = " Illegal bin size";
// Kept as the program has always worded it.
const char* const kMeanOutside =
    " Insufficient choice of BinSize or MinBin.  Mean  outside of table. Propably wrong median!";

}  // namespace

bool CountHistogramClasses(int32_t slot, const std::string& minBinText, const std::string& binSizeText,
                           int32_t width) {
  histGramRec& rec = HistogramRecs[slot];
  double binSize = 0.0, minBin = 0.0;
  if (!ReadRealField(binSizeText, binSize)) return false;
  // A class width of nothing is refused before it is stored: it would put
  // every value into no class at all. So is one whose value axis no double
  // holds (its pixels per unit or its end beyond every number).
  const bool minRead = StrToFloat(minBinText, minBin, DecimalSeparator);
  if (!HistogramClassesDrawable(minRead ? minBin : 0.0, binSize, width)) {
    ui().ShowMessage(kIllegalBinSize);
    return false;
  }
  rec.BinSize = binSize;
  if (!minRead && !ReadRealField(minBinText, minBin)) return false;
  rec.MinBin = minBin;

  int32_t first = 0, last = 0;
  TimeRangeToIndices(first, last, true, ViewTimes[vtF4], ViewTimes[vtF5], slot);
  double sum = 0.0;
  HistogramOfRange(slot, first, last, sum, rec, HistogramCounts[slot]);
  const double top = minBin + kLastHistogramClass * binSize;
  if (!(rec.Mean > minBin) || !(rec.Mean < top)) ui().ShowMessage(kMeanOutside);
  return true;
}

}  // namespace qn
