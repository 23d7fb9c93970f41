#include "engine/QNSectionOp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNProcCommon.h"
#include "engine/QNResample.h"
#include "engine/QNTagLst.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

using namespace proc;

// ---- Working-section arithmetic --------------------------------------------

namespace {

// A working-section edit on its way: the section and the operand.
struct SectionEdit {
  int32_t slot = 0;
  int32_t anchor = 0;
  double ramp = 0.0;            // the ramp size the caller gives
  int32_t i1 = 0, i2 = 0;       // a deletion's i2: where the last moved sample lands
  int32_t first = 0, last = 0;  // the section as found, for a deletion's tags
  double x = 1.0;               // the operand
  int32_t d = 0;                // a ramp's length and step
  double step = 0.0;
};

// What one code does, step by step.
struct SectionOpSteps {
  int32_t op;
  bool movesPoints;  // deletes or inserts samples instead of changing values
  // Asks or works out the operand; false: nothing is done.
  bool (*operand)(SectionEdit&);
  // A run over the whole recording changes only the calibration (null: the
  // samples change all the same).
  void (*calibrate)(double x, double& a, double& b, double& c, double& y);
  void (*change)(SectionEdit&);
};

// ---- Operands

bool NoOperand(SectionEdit&) { return true; }

bool AskAddend(SectionEdit& e) {
  return ReadRealField(ui().InputBox("Summe", "Add to work. section", "0"), e.x);
}

bool AskFactor(const char* caption, const char* prompt, SectionEdit& e) {
  if (!ReadRealField(ui().InputBox(caption, prompt, "1"), e.x)) return false;
  if (std::fabs(e.x) < 1e-6) {
    ui().ShowMessage("invalid operator");
    return false;
  }
  return true;
}

bool AskDivisor(SectionEdit& e) { return AskFactor("Division", "Divide work.section by", e); }
bool AskMultiplier(SectionEdit& e) { return AskFactor("Multiply ", "Multiply work. section with", e); }

bool AskConstant(SectionEdit& e) {
  std::string text;
  return ui().InputQuery("Set constant", "Set values = ", text) && ReadRealField(text, e.x);
}

bool AskInsertCount(SectionEdit& e) {
  if (!ReadRealField(ui().InputBox("Insert points after F4-cursor", "How many points", "0"), e.x))
    return false;
  // Rounded to a count; only a negative answer is no count.
  if (e.x < 0) {
    ui().ShowMessage(kIllegalValue);
    return false;
  }
  return Round(e.x) > 0;
}

bool ConfirmDelete(SectionEdit& e) {
  if (e.i2 <= e.i1) return false;  // an empty section deletes nothing
  if (ui().MessageDlg("Delete all points between F4 and F5", DlgType::Confirmation, mbOKCancel) != mrOk)
    return false;
  e.x = e.i2 - e.i1;
  e.i2 = SlotRecs[e.slot].DataCnt - (e.i2 - e.i1);
  return true;
}

bool RampAnchored(const SectionEdit& e) { return e.anchor == kRampZeroAtF4 || e.anchor == kRampZeroAtF5; }

bool RampOfSize(SectionEdit& e) {
  if (!RampAnchored(e)) return false;
  e.x = e.ramp;
  e.d = e.i2 - e.i1;
  if (e.d <= 0 || e.x == 0.0) return false;
  e.step = e.x / e.d;
  return true;
}

bool RampToEqualEnds(SectionEdit& e) {
  if (!RampAnchored(e)) return false;
  e.d = e.i2 - e.i1;
  if (e.d <= 0) return false;
  int32_t err = 0;
  const double v1 = SampleValue(e.i1, e.slot, err);
  const double v2 = SampleValue(e.i2, e.slot, err);
  e.x = e.anchor == kRampZeroAtF4 ? v1 - v2 : v2 - v1;
  e.step = e.x / e.d;
  return true;
}

// ---- Calibrations of a whole-recording run

void AddToCalibration(double x, double&, double& b, double&, double&) { b += x; }
void MultiplyCalibration(double x, double& a, double& b, double& c, double& y) {
  a *= x, b *= x, c *= x, y *= x;
}
void DivideCalibration(double x, double& a, double& b, double& c, double& y) {
  a /= x, b /= x, c /= x, y /= x;
}

void Calibrate(const SectionOpSteps& steps, const SectionEdit& e) {
  FDRType& r = SlotRecs[e.slot];
  double a = r.CoeffA, b = r.CoeffB, c = r.CoeffC, y = r.yOffset;
  steps.calibrate(e.x, a, b, c, y);
  if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(y))) {
    ui().ShowMessage("invalid operator");
    return;
  }
  r.CoeffA = a, r.CoeffB = b, r.CoeffC = c, r.yOffset = y;
  ChannelModified[e.slot] = true;
}

// ---- Changes of the section

// Every raw sample of i1..i2 becomes step(raw, shown value), in index order.
template <class Step>
void RewriteSection(const SectionEdit& e, Step step) {
  std::vector<uint16_t> raws(static_cast<size_t>(std::min<int64_t>(kRunChunk, e.i2 - e.i1 + 1)));
  std::vector<double> values(raws.size());
  for (int64_t c0 = e.i1; c0 <= e.i2; c0 += kRunChunk) {
    const int64_t len = std::min<int64_t>(kRunChunk, e.i2 - c0 + 1);
    GetRawSamples(e.slot, c0, len, raws.data());
    SampleValues(e.slot, static_cast<int32_t>(c0), static_cast<int32_t>(len), values.data());
    for (int64_t j = 0; j < len; ++j) raws[j] = step(raws[j], values[j]);
    SetRawSamples(e.slot, c0, len, raws.data());
  }
  ChannelModified[e.slot] = true;
}

// Each shown value v becomes f(v).
template <class F>
void MapValues(const SectionEdit& e, F f) {
  RewriteSection(e, [&](uint16_t, double v) {
    bool inRange = true;
    return ValueToRaw(e.slot, f(v), inRange);
  });
}

// Adding, multiplying and dividing work on the raw samples while the
// calibration is linear: rawStep(raw, zero raw, gain). Else on the values.
template <class RawStep, class ValueStep>
void Scale(const SectionEdit& e, RawStep rawStep, ValueStep valueStep) {
  const FDRType& r = SlotRecs[e.slot];
  if (r.CoeffC != 0.0) {
    MapValues(e, valueStep);
    return;
  }
  if (r.CoeffA == 0.0) return;  // no raw step shows a change of value
  const double z = (r.yOffset - r.CoeffB) / r.CoeffA;
  const double gain = r.CoeffA;
  RewriteSection(
      e, [&](uint16_t raw, double) { return RoundToRaw(rawStep(static_cast<double>(raw), z, gain)); });
}

void AddToSection(SectionEdit& e) {
  const double x = e.x;
  Scale(
      e, [x](double rv, double, double gain) { return rv + x / gain; }, [x](double v) { return v + x; });
}

void MultiplySection(SectionEdit& e) {
  const double x = e.x;
  Scale(
      e, [x](double rv, double z, double) { return z + (rv - z) * x; }, [x](double v) { return v * x; });
}

void DivideSection(SectionEdit& e) {
  const double x = e.x;
  Scale(
      e, [x](double rv, double z, double) { return z + (rv - z) / x; }, [x](double v) { return v / x; });
}

void RaiseToZero(SectionEdit& e) {
  bool inRange = true;
  const uint16_t z0 = ValueToRaw(e.slot, 0.0, inRange);
  const double gain = SlotRecs[e.slot].CoeffA;
  RewriteSection(
      e, [&](uint16_t raw, double) { return (gain > 0 && raw < z0) || (gain < 0 && raw > z0) ? z0 : raw; });
}

void AddRamp(SectionEdit& e) {
  int64_t k = 0;
  MapValues(e, [&](double v) {
    const double add =
        e.anchor == kRampZeroAtF4 ? static_cast<double>(k) * e.step : static_cast<double>(e.d - k) * e.step;
    ++k;
    return v + add;
  });
}

void SetConstant(SectionEdit& e) {
  const double x = e.x;
  MapValues(e, [x](double) { return x; });
}

void TakeSine(SectionEdit& e) {
  MapValues(e, [](double v) { return std::sin(v); });
}

void TakeCosine(SectionEdit& e) {
  MapValues(e, [](double v) { return std::cos(v); });
}

void InsertPoints(SectionEdit& e) {
  FDRType& r = SlotRecs[e.slot];
  const int32_t n = Round(e.x);
  const int32_t i1 = e.i1;
  if (i1 >= r.DataCnt) return;
  if (static_cast<int64_t>(r.DataCnt) + n > SlotCapacity) {
    ui().ShowMessage(" Rejected! Size exceeds limit.");
    return;
  }
  const uint16_t r0 = GetRawSample(i1, e.slot);
  MoveRaws(e.slot, i1 + 1, static_cast<int64_t>(i1) + 1 + n, static_cast<int64_t>(r.DataCnt) - i1);
  std::vector<uint16_t> fill(static_cast<size_t>(std::min<int64_t>(n, kRunChunk)), r0);
  for (int64_t k = 0; k < n; k += kRunChunk)
    SetRawSamples(e.slot, static_cast<int64_t>(i1) + 1 + k, std::min<int64_t>(kRunChunk, n - k), fill.data());
  ShiftTags(e.slot, i1, n);
  GrowSlot(e.slot, n);
  ChannelModified[e.slot] = true;
}

void DeletePoints(SectionEdit& e) {
  FDRType& r = SlotRecs[e.slot];
  const int32_t n = Round(e.x);
  // Samples i1 + n .. move up to i1; the tags follow the samples that moved.
  MoveRaws(e.slot, static_cast<int64_t>(e.i1) + n, e.i1, static_cast<int64_t>(e.i2) - e.i1 + 1);
  const int32_t shift = e.i1 - e.first;
  DeleteTags(e.slot, e.first + shift, e.last + shift);
  ShiftTags(e.slot, e.first + shift, -n);
  r.DataCnt -= n;
  ChannelModified[e.slot] = true;
}

// clang-format off
constexpr SectionOpSteps kSectionOps[] = {
    {wsDelZero,     false, NoOperand,       nullptr,             RaiseToZero},
    {wsDelete,      true,  ConfirmDelete,   nullptr,             DeletePoints},
    {wsAdd,         false, AskAddend,       AddToCalibration,    AddToSection},
    {wsDivide,      false, AskDivisor,      DivideCalibration,   DivideSection},
    {wsMultiply,    false, AskMultiplier,   MultiplyCalibration, MultiplySection},
    {wsRampOffset,  false, RampOfSize,      nullptr,             AddRamp},
    {wsEqualize,    false, RampToEqualEnds, nullptr,             AddRamp},
    {wsSetConstant, false, AskConstant,     nullptr,             SetConstant},
    {wsSine,        false, NoOperand,       nullptr,             TakeSine},
    {wsCosine,      false, NoOperand,       nullptr,             TakeCosine},
    {wsInsert,      true,  AskInsertCount,  nullptr,             InsertPoints},
};
// clang-format on

const SectionOpSteps* StepsOf(int32_t op) {
  for (const SectionOpSteps& s : kSectionOps)
    if (s.op == op) return &s;
  return nullptr;
}

// Moving points needs the raw samples as shown; a value edit needs a linear
// image of them.
bool Refused(const SectionOpSteps& steps, int32_t slot) {
  if (!steps.movesPoints) return RefuseValueEdit(slot);
  if (SlotRecs[slot].bApplyPolynom == 1 && PolynomActive(slot)) {
    ui().ShowHelpPage(kErrPolyPage);
    return true;
  }
  return false;
}

SectionEdit FindSection(const SectionOpSteps& steps, int32_t slot, int32_t anchor, double sectionStart,
                        double sectionEnd, double ramp) {
  SectionEdit e;
  e.slot = slot;
  e.anchor = anchor;
  e.ramp = ramp;
  TimeRangeToIndices(e.i1, e.i2, true, sectionStart, sectionEnd, slot);
  if (steps.movesPoints) {
    e.i1 = WalkStart(slot, e.i1);  // the pad holds no points to move
  } else {
    e.i2 = WalkEnd(slot, e.i2);
  }
  e.first = e.i1;
  e.last = e.i2;
  return e;
}

}  // namespace

void WorkSectionOp(int32_t op, int32_t anchor, int32_t slot, double sectionStart, double sectionEnd,
                   double value) {
  const SectionOpSteps* steps = StepsOf(op);
  if (!steps || !SlotUsable(slot) || Refused(*steps, slot)) return;
  SectionEdit e = FindSection(*steps, slot, anchor, sectionStart, sectionEnd, value);
  if (!steps->operand(e)) return;
  if (steps->calibrate && sectionStart == 0.0 && sectionEnd == TotalDuration) {
    Calibrate(*steps, e);
    return;
  }
  if (e.i1 == 0) e.i1 = 1;  // sample 0 of a slot is never changed here
  if (e.i1 >= e.i2) return;
  steps->change(e);
}

}  // namespace qn
