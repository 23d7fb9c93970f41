#include "engine/QNglobal.h"

namespace qn {

std::array<FDRType, kSlotCount> SlotRecs;
std::array<bool, kSlotCount> SlotPresent{};
std::array<bool, kSlotCount> ChannelModified{};
int32_t ActiveSlot = 0;
int32_t AnalysisSlot = 0;
int32_t ChannelCount = 0;
std::array<int32_t, kSlotCount> FileSkip{};

std::array<double, 20> ViewTimes{};
std::array<int32_t, 20> ViewIndices{};
std::array<int32_t, 8> ViewPixels{};

double TotalDuration = 0.0;
double RecordingStart = 0.0;
std::array<int32_t, 7> StartDate{};
int32_t OnsetOffset = 0;
double SampIntervalFactor = 1.0;
uint16_t TimeUnit = 1;
int32_t TimeDisplayMode = 0;
int32_t SavedCursor = 0;
int32_t HintCode = 0;
bool HaltRequested = false;

std::string ProgramDir;
std::string HelpDir;
std::string DefaultSettingsName;
std::string SetupFileName;
std::string StatFileName;
std::array<std::string, kSlotCount> NameOutFile;
std::string FreqFileName;
std::string TagFileName;

std::array<TColor, kGraphColourCount> GraphColours{};
std::array<std::array<SubsidiaryLine, 10>, kSlotCount> SubsidiaryLines{};
std::array<ImageRect, kSlotCount> PaneRects{};
std::array<ImageRect, kSlotCount> ScaleRects{};
ImageRect TotalImageRect;
ImageRect TotalTimeScaleRect;
ImageRect TimeImageRect;
double PaneUnitHeight = 0.0;
int32_t TotalWindowSlot = 0;
int32_t CaptionPosition = 0;
bool InterpolateCursorValues = false;
bool ShowCurves = true;
bool LogScale = false;
bool PercentScale = false;
std::array<std::array<int32_t, 256>, kSlotCount> HistogramCounts{};
std::array<histGramRec, kSlotCount> HistogramRecs;
std::array<SectionBufRec, 10> SectionBuffers{};
int32_t OverwriteBufIndex = -1;
std::string CommentText;
std::string Cmt1;
std::string Cmt2;
std::array<std::string, kSlotCount> BinComment1;
std::array<std::string, kSlotCount> BinComment2;
char OutDlmt = '\t';
double FrequSensibility = 0.0;
double StartCoordLon = 0.0, StartCoordLat = 0.0, EndCoordLon = 0.0, EndCoordLat = 0.0;
double AltNullmbar = 0.0;
int32_t GraphFont = 0;
int32_t GraphFontSize = 0;

int32_t AnalysisType = 3;
std::string AnalysisName = "temp.";

std::array<uint16_t*, kPageTableSize> SamplePages{};
uint16_t SamplePageCount = 0;
int32_t SlotCapacity = 0;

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

namespace {
struct ModuleInit {
  ModuleInit() {
    AnalysisSlot = 0;
    AnalysisType = 3;
    AnalysisName = " ";
    AnalysisName = AnalysisKeyword(AnalysisType);
  }
} moduleInit;
}  // namespace

void InitGlobals() {
  SlotRecs = {};
  SlotPresent = {};
  ChannelModified = {};
  ActiveSlot = 0;
  ChannelCount = 0;
  FileSkip = {};
  ViewTimes = {};
  ViewIndices = {};
  ViewPixels = {};
  TotalDuration = 0.0;
  RecordingStart = 0.0;
  StartDate = {};
  OnsetOffset = 0;
  SampIntervalFactor = 1.0;
  TimeUnit = 1;
  TimeDisplayMode = 0;
  HintCode = 0;
  HaltRequested = false;
  HistogramCounts = {};
  HistogramRecs = {};
  SectionBuffers = {};
  OverwriteBufIndex = -1;
  CommentText.clear();
  ShowCurves = true;
  LogScale = false;
  PercentScale = false;
  AnalysisSlot = 0;
  AnalysisType = 3;
  AnalysisName = AnalysisKeyword(AnalysisType);
}

}  // namespace qn
