#pragma once
// The shared recording state of the analysis program: the three channel
// slots, the view lines, the program-wide settings and file names. A
// single-threaded program: every module reads and writes it directly.

#include <array>
#include <cstdint>
#include <string>

#include "platform/Canvas.h"

namespace qn {

constexpr int kSlotCount = 3;

// One channel slot. Field names are the setup-file keys.
struct FDRType {
  std::string NameIn;
  std::string Caption;   // at most 255 bytes
  int32_t SampRate = 0;  // sampling interval in ms
  int32_t DataCnt = 0;   // indices 0 .. DataCnt - 1, leading pad included
  double StartTime = 0.0;
  double EndTime = 0.0;
  std::array<int32_t, 7> DateParts{};  // not persisted
  int32_t SmpDelay = 0;
  int32_t CorrSmpDelay = 0;  // leading pad in samples
  int32_t GrRepr = 0;
  double Min = 0.0;
  double Max = 0.0;
  double UsrCoeffA = 0.0;
  double UsrCoeffB = 0.0;
  double CoeffA = 0.0;
  double CoeffB = 0.0;
  double CoeffC = 0.0;
  double LowRng = 0.0;
  double HighRng = 0.0;
  double DataMin = 0.0;  // not persisted
  double DataMax = 0.0;  // not persisted
  double yOffset = 0.0;
  uint8_t WndSze = 0;
  uint8_t LenF8F9 = 0;
  uint8_t PosF8F9 = 0;
  uint8_t ToCreate = 0;     // 0 text file, 1 file to create, 2 binary file
  uint8_t CursorFlags = 0;  // not persisted
  char KindEqu = 'A';
  int32_t ColumnValue = 0;
  int32_t HeaderText = 0;
  bool IgnoreEmpLine = false;
  char AutoScaling = 'N';
  char ReadHeader = 'N';  // not persisted
  char InDelimiter = '\t';
  uint8_t Derivation = 0;
  double GridDist = 0.0;
  int32_t RunMean = 0;
  double Poly_A = 0.0, Poly_B = 0.0, Poly_C = 1.0, Poly_D = 0.0, Poly_E = 0.0, Poly_F = 0.0, Poly_G = 0.0,
         Poly_H = 0.0, Poly_I = 0.0, Poly_J = 0.0, Poly_K = 0.0;
  uint8_t bSet = 0;
  uint8_t bApplyPolynom = 0;
};

constexpr uint8_t kToCreateText = 0;
constexpr uint8_t kToCreateNew = 1;
constexpr uint8_t kToCreateBinary = 2;

struct histGramRec {
  double MinBin = 0.0;
  double BinSize = 0.0;
  double Mean = 0.0;
  double StdDev = 0.0;
  double Median = 0.0;
  std::string FileName;
};

struct SectionBufRec {
  double Start = 0.0;
  double Stop = 0.0;
  int32_t Slot = 0;
  bool Selected = false;
  bool Stored = false;
};

struct ImageRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Tag1 = 0;  // in PaneRects: the pane's frame colour
  int32_t Tag2 = 0;
};

struct SubsidiaryLine {
  double Level = 0.0;
  double Enabled = 0.0;
};

// Indices of ViewTimes.
enum ViewIndex : int {
  vtF1 = 0,
  vtF2 = 1,
  vtF4 = 4,
  vtF5 = 5,
  vtPrevF1 = 6,
  vtPrevF2 = 7,
  vtPrevF4 = 8,
  vtPrevF5 = 9,
  vtPrevF8 = 10,
  vtPrevF9 = 11,
  vtF8 = 12,
  vtF9 = 13,
  vtShLeft = 14,
  vtShRight = 15,
  vtPrevShLeft = 16,
  vtPrevShRight = 17,
  vtBorderStep = 18,
  vtCursorStep = 19,
};

// Channel slots and the recording.
extern std::array<FDRType, kSlotCount> SlotRecs;
extern std::array<bool, kSlotCount> SlotPresent;
extern std::array<bool, kSlotCount> ChannelModified;
extern int32_t ActiveSlot;
extern int32_t AnalysisSlot;
extern int32_t ChannelCount;
extern std::array<int32_t, kSlotCount> FileSkip;

// View lines.
extern std::array<double, 20> ViewTimes;
extern std::array<int32_t, 20> ViewIndices;
extern std::array<int32_t, 8> ViewPixels;

// Recording-wide values.
extern double TotalDuration;
extern double RecordingStart;
extern std::array<int32_t, 7> StartDate;
extern int32_t OnsetOffset;
extern double SampIntervalFactor;
extern uint16_t TimeUnit;
extern int32_t TimeDisplayMode;
extern int32_t SavedCursor;
// 0 at start and set by nothing; the graph window's Hint button shows while it is > 0.
extern int32_t HintCode;
// Set by the graph window's hidden Halt button; nothing polls it.
extern bool HaltRequested;

// File names.
extern std::string ProgramDir;
extern std::string HelpDir;
extern std::string DefaultSettingsName;
extern std::string SetupFileName;
extern std::string StatFileName;
extern std::array<std::string, kSlotCount> NameOutFile;
extern std::string FreqFileName;
extern std::string TagFileName;

// Display and analysis settings.
constexpr int kGraphColourCount = 19;
// The entries of GraphColours, in the order of the setup file.
enum GraphColourIndex : int {
  gcBackground = 0,
  gcForeground = 1,
  gcWorkCursors = 2,  // F4/F5
  gcBorders = 3,      // F1/F2
  gcJumpLine = 4,
  gcDashedLines = 5,
  gcCrossCursor = 6,
  gcActiveCurve = 7,
  gcInactiveCurves = 8,
  gcTextBarBack = 9,
  gcTextBarFore = 10,
  gcMarkedSection = 11,
  gcDawnMarker = 12,
  gcDuskMarker = 13,
  gcPcxColours = 14,
  gcLinearRegr = 15,
  gcTags = 16,
  gcShF8F9Cursors = 17,
  gcEllipse = 18,
};
extern std::array<TColor, kGraphColourCount> GraphColours;
extern std::array<std::array<SubsidiaryLine, 10>, kSlotCount> SubsidiaryLines;
extern std::array<ImageRect, kSlotCount> PaneRects;
extern std::array<ImageRect, kSlotCount> ScaleRects;
extern ImageRect TotalImageRect;
extern ImageRect TotalTimeScaleRect;
extern ImageRect TimeImageRect;
extern double PaneUnitHeight;
extern int32_t TotalWindowSlot;
extern int32_t CaptionPosition;
extern bool InterpolateCursorValues;
extern bool ShowCurves;
extern bool LogScale;
extern bool PercentScale;
extern std::array<std::array<int32_t, 256>, kSlotCount> HistogramCounts;
extern std::array<histGramRec, kSlotCount> HistogramRecs;
extern std::array<SectionBufRec, 10> SectionBuffers;
extern int32_t OverwriteBufIndex;
extern std::string CommentText;
extern std::string Cmt1;
extern std::string Cmt2;
extern std::array<std::string, kSlotCount> BinComment1;
extern std::array<std::string, kSlotCount> BinComment2;
extern char OutDlmt;
extern double FrequSensibility;
extern double StartCoordLon, StartCoordLat, EndCoordLon, EndCoordLat;
extern double AltNullmbar;
extern int32_t GraphFont;
extern int32_t GraphFontSize;

// Analysis kind: fixed at 3, stomach temperature.
extern int32_t AnalysisType;
extern std::string AnalysisName;
// Keyword of an analysis kind; " " for an unknown one.
const char* AnalysisKeyword(int32_t kind);

// Sample store (access routines in QNBanks).
constexpr int32_t kPageSamples = 16384;
constexpr int32_t kPageTableSize = 2400;
constexpr int32_t kPagesPerSlot = kPageTableSize / kSlotCount;
constexpr int32_t kSlotCapacity = kPageSamples * kPagesPerSlot;  // 13,107,200
extern std::array<uint16_t*, kPageTableSize> SamplePages;
extern uint16_t SamplePageCount;
extern int32_t SlotCapacity;

// Sets every global of the shared state to its start value, the state of the
// program before its main dialog is made (the sample store is left as it is).
// Each test starts from it.
void InitGlobals();

}  // namespace qn
