/*
 * Defines every global of the shared recording state and resets it through one list,
 * QN_GLOBAL_STATE, whose entries are a name and an optional start value. The list is expanded
 * twice. The first expansion gives definitions whose type comes from the header's extern
 * declarations, and the second gives InitGlobals' assignments, so each start value is stated in
 * one place. The sample page table and its counters are defined apart and keep their contents
 * across InitGlobals. AnalysisKeyword maps analysis kinds to the keyword stored as AnalysisName.
 */
#include "engine/QNglobal.h"

namespace qn {

// Every global of the shared state with its start value, stated once: the
// definitions below and InitGlobals are both made from this list. The sample
// store is not in it: its pages are owned memory that AllocSamplePages and
// FreeSamplePages look after.
#define QN_GLOBAL_STATE(X)          \
  X(SlotRecs)                       \
  X(SlotPresent)                    \
  X(ChannelModified)                \
  X(ActiveSlot, 0)                  \
  X(AnalysisSlot, 0)                \
  X(ChannelCount, 0)                \
  X(FileSkip)                       \
  X(ViewTimes)                      \
  X(ViewIndices)                    \
  X(ViewPixels)                     \
  X(TotalDuration, 0.0)             \
  X(RecordingStart, 0.0)            \
  X(StartDate)                      \
  X(OnsetOffset, 0)                 \
  X(SampIntervalFactor, 1.0)        \
  X(TimeUnit, 1)                    \
  X(TimeDisplayMode, 0)             \
  X(SavedCursor, 0)                 \
  X(HintCode, 0)                    \
  X(HaltRequested, false)           \
  X(ProgramDir)                     \
  X(HelpDir)                        \
  X(DefaultSettingsName)            \
  X(SetupFileName)                  \
  X(StatFileName)                   \
  X(NameOutFile)                    \
  X(FreqFileName)                   \
  X(TagFileName)                    \
  X(GraphColours)                   \
  X(SubsidiaryLines)                \
  X(PaneRects)                      \
  X(ScaleRects)                     \
  X(TotalImageRect)                 \
  X(TotalTimeScaleRect)             \
  X(TimeImageRect)                  \
  X(PaneUnitHeight, 0.0)            \
  X(TotalWindowSlot, 0)             \
  X(CaptionPosition, 0)             \
  X(InterpolateCursorValues, false) \
  X(ShowCurves, true)               \
  X(LogScale, false)                \
  X(PercentScale, false)            \
  X(HistogramCounts)                \
  X(HistogramRecs)                  \
  X(SectionBuffers)                 \
  X(OverwriteBufIndex, -1)          \
  X(CommentText)                    \
  X(Cmt1)                           \
  X(Cmt2)                           \
  X(BinComment1)                    \
  X(BinComment2)                    \
  X(OutDlmt, '\t')                  \
  X(FrequSensibility, 0.0)          \
  X(StartCoordLon, 0.0)             \
  X(StartCoordLat, 0.0)             \
  X(EndCoordLon, 0.0)               \
  X(EndCoordLat, 0.0)               \
  X(AltNullmbar, 0.0)               \
  X(GraphFont, 0)                   \
  X(GraphFontSize, 0)               \
  X(AnalysisType, 3)                \
  X(AnalysisName, AnalysisKeyword(AnalysisType))

// decltype(name) takes the type of the header's declaration. An entry with no start value is
// value-initialized, so arrays are zeroed, strings are empty and structs take their member
// defaults. In this file the definitions are initialized in list order, so AnalysisName is made
// after AnalysisType holds 3.
#define QN_DEFINE_GLOBAL(name, ...) decltype(name) name{__VA_ARGS__};
QN_GLOBAL_STATE(QN_DEFINE_GLOBAL)
#undef QN_DEFINE_GLOBAL

std::array<uint16_t*, kPageTableSize> SamplePages{};
// Neither SamplePageCount nor SlotCapacity is in the list, so InitGlobals does not reset them.
uint16_t SamplePageCount = 0;
int32_t SlotCapacity = 0;

// Kinds 7 and 9 share one keyword; any kind outside 1..18 gives a single space.
const char* AnalysisKeyword(int32_t kind) {
  switch (kind) {
    case 1: return "light";
    case 2: return "dive";
    case 3: return "temp.";
    case 4: return "tide";
    case 5: return "scale";
    case 6: return "lightDepth";
    case 7:
    case 9: return "deadreck";
    case 8: return "jaw";
    case 10: return "pH";
    case 11: return "oxy";
    case 12: return "zwoelf";
    case 13: return "beak";
    case 14: return "depthTemp";
    case 15: return "flip";
    case 16: return "compass2";
    case 17: return "compass5";
    case 18: return "CreateSpeed";
    default: return " ";
  }
}

void InitGlobals() {
// Each global is assigned a fresh value of its type, built from the same start value as its
// definition and in list order. AnalysisName is therefore reset after AnalysisType and takes the
// keyword of kind 3.
#define QN_RESET_GLOBAL(name, ...) name = decltype(name){__VA_ARGS__};
  QN_GLOBAL_STATE(QN_RESET_GLOBAL)
#undef QN_RESET_GLOBAL
}

}  // namespace qn
