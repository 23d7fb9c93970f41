#pragma once
// A routine table for the graph tests: records the routines it is asked to
// run, by name, in the order they run, so a test can tell which parts of
// the window were redrawn.
//
// A call is recorded as the routine's name, with the slot or zoom mode it
// is for in brackets: "DrawChannel(0)", "MoveCursorMarks(5)",
// "DrawAllChannels(scales)", "ShowHintButton(hidden)". With details on,
// the images, times and tables handed over are named as well:
// "DrawTimeAxis(0,imgTime,1000,4000,0.75)", "DrawSlotGrid(1,image1)",
// "DrawSubsidiaryLines(1,SubsidiaryLines)".
//
// Header only: only the tests that link the graph core include it.

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "graph/core/GraphRoutines.h"

namespace qn::test {

enum class Routine : uint32_t {
  DrawTotalWindow,
  DrawTotalWindowMarks,
  DrawChannel,
  DrawAllChannels,
  MoveTotalBorderMarks,
  DrawAllCursors,
  MoveCursorMarks,
  MoveTotalCursorMarks,
  DrawCursors,
  MoveAllCursorLines,
  ShowCursorValues,
  DrawTimeAxis,
  DrawYScale,
  DrawSlotGrid,
  DrawSubsidiaryLines,
  DrawRunningMean,
  ShowHintButton,
  CrosslinesFollowActiveSlot,
};

class RecordingRoutines : public GraphRoutines {
 public:
  std::vector<std::string> calls;

  // The routines recorded; the others run the program's own. All at first.
  void RecordOnly(std::initializer_list<Routine> routines) { recorded_ = Bits(routines); }
  void RecordAllBut(std::initializer_list<Routine> routines) { recorded_ = ~Bits(routines); }
  // Recorded routines that still run the program's own after recording.
  void AlsoRun(std::initializer_list<Routine> routines) { alsoRun_ = Bits(routines); }
  // Names the images, times and tables in the record too.
  bool details = false;
  // The read-outs throw once recorded, as a failing window would.
  bool throwOnReadouts = false;

  void DrawTotalWindow() override {
    if (Record(Routine::DrawTotalWindow, "DrawTotalWindow")) GraphRoutines::DrawTotalWindow();
  }
  void DrawTotalWindowMarks() override {
    if (Record(Routine::DrawTotalWindowMarks, "DrawTotalWindowMarks")) GraphRoutines::DrawTotalWindowMarks();
  }
  void DrawChannel(int32_t slot) override {
    if (Record(Routine::DrawChannel, "DrawChannel", Args(slot))) GraphRoutines::DrawChannel(slot);
  }
  void DrawAllChannels(bool withScales) override {
    if (Record(Routine::DrawAllChannels, "DrawAllChannels", withScales ? "scales" : ""))
      GraphRoutines::DrawAllChannels(withScales);
  }
  void MoveTotalBorderMarks() override {
    if (Record(Routine::MoveTotalBorderMarks, "MoveTotalBorderMarks")) GraphRoutines::MoveTotalBorderMarks();
  }
  void DrawAllCursors() override {
    if (Record(Routine::DrawAllCursors, "DrawAllCursors")) GraphRoutines::DrawAllCursors();
  }
  void MoveCursorMarks(int32_t mode) override {
    if (Record(Routine::MoveCursorMarks, "MoveCursorMarks", Args(mode))) GraphRoutines::MoveCursorMarks(mode);
  }
  void MoveTotalCursorMarks() override {
    if (Record(Routine::MoveTotalCursorMarks, "MoveTotalCursorMarks")) GraphRoutines::MoveTotalCursorMarks();
  }
  void DrawCursors(int32_t slot) override {
    if (Record(Routine::DrawCursors, "DrawCursors", Args(slot))) GraphRoutines::DrawCursors(slot);
  }
  void MoveAllCursorLines(int32_t mode) override {
    if (Record(Routine::MoveAllCursorLines, "MoveAllCursorLines", Args(mode)))
      GraphRoutines::MoveAllCursorLines(mode);
  }
  void ShowCursorValues() override {
    const bool run = Record(Routine::ShowCursorValues, "ShowCursorValues");
    if (throwOnReadouts && Recorded(Routine::ShowCursorValues)) throw std::runtime_error("read-outs failed");
    if (run) GraphRoutines::ShowCursorValues();
  }
  void DrawTimeAxis(int32_t mode, TChanImage* image, double tStart, double tEnd, double fraction) override {
    const std::string args = details ? Args(mode, Name(image), tStart, tEnd, fraction) : "";
    if (Record(Routine::DrawTimeAxis, "DrawTimeAxis", args))
      GraphRoutines::DrawTimeAxis(mode, image, tStart, tEnd, fraction);
  }
  void DrawYScale(int32_t slot) override {
    if (Record(Routine::DrawYScale, "DrawYScale", Args(slot))) GraphRoutines::DrawYScale(slot);
  }
  void DrawSlotGrid(int32_t slot, TChanImage* image) override {
    if (Record(Routine::DrawSlotGrid, "DrawSlotGrid", details ? Args(slot, Name(image)) : Args(slot)))
      GraphRoutines::DrawSlotGrid(slot, image);
  }
  void DrawSubsidiaryLines(int32_t slot, const SubsidiaryTable& lines) override {
    const char* table = &lines == &SubsidiaryLines ? "SubsidiaryLines" : "other";
    if (Record(Routine::DrawSubsidiaryLines, "DrawSubsidiaryLines", details ? Args(slot, table) : Args(slot)))
      GraphRoutines::DrawSubsidiaryLines(slot, lines);
  }
  void DrawRunningMean(TChanImage& image, int32_t slot, int32_t n, double sectionStart, double sectionEnd,
                       double viewStart, double viewEnd, TColor colour) override {
    const std::string args =
        details ? Args(slot, Name(&image), n, sectionStart, sectionEnd, viewStart, viewEnd) : Args(slot);
    if (Record(Routine::DrawRunningMean, "DrawRunningMean", args))
      GraphRoutines::DrawRunningMean(image, slot, n, sectionStart, sectionEnd, viewStart, viewEnd, colour);
  }
  void ShowHintButton(bool visible) override {
    if (Record(Routine::ShowHintButton, "ShowHintButton", visible ? "shown" : "hidden"))
      GraphRoutines::ShowHintButton(visible);
  }
  void CrosslinesFollowActiveSlot() override {
    if (Record(Routine::CrosslinesFollowActiveSlot, "CrosslinesFollowActiveSlot"))
      GraphRoutines::CrosslinesFollowActiveSlot();
  }

 private:
  static uint32_t Bit(Routine r) { return 1u << static_cast<uint32_t>(r); }
  static uint32_t Bits(std::initializer_list<Routine> routines) {
    uint32_t bits = 0;
    for (Routine r : routines) bits |= Bit(r);
    return bits;
  }
  static std::string Name(const TChanImage* image) { return image ? image->name : "none"; }
  template <typename... T>
  static std::string Args(const T&... args) {
    std::ostringstream s;
    const char* sep = "";
    ((s << sep << args, sep = ","), ...);
    return s.str();
  }

  bool Recorded(Routine r) const { return (recorded_ & Bit(r)) != 0; }
  // Records the call if it is one of the recorded routines; true when the
  // program's own is to run.
  bool Record(Routine r, const std::string& name, const std::string& args = "") {
    if (!Recorded(r)) return true;
    calls.push_back(args.empty() ? name : name + "(" + args + ")");
    return (alsoRun_ & Bit(r)) != 0;
  }

  uint32_t recorded_ = ~0u;
  uint32_t alsoRun_ = 0;
};

}  // namespace qn::test
