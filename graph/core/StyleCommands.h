#pragma once
// The chart-style and subsidiary-line dialogs' rules: their fields from the
// settings, and the settings from their fields, every field checked before
// anything is stored.

#include <array>
#include <cstdint>
#include <string>

namespace qn {

struct ChartStyleFields {
  int scale = -1;       // 0 "&Normal", 1 "&Inverted", -1 none checked
  int style = -1;       // 0 solid line, 1 vert. bars, 2 dots, 3 points, -1 none
  int captionPos = -1;  // 0 invisible, 1 at top, 2 at bottom, -1 none
  std::string caption;
  std::string length, position;  // texts of the F8/F9 boxes
  bool displayTimeDate = true;
  bool interpolate = false;
  bool polynomApplied = false;  // shown only
};

// The caption as a slot keeps it: no TAB, CR or LF, at most kTextFieldBytes
// bytes, never ending inside a character.
std::string CleanCaption(const std::string& text);

ChartStyleFields ChartStyleFromSlot(int32_t slot);
// False, after its box, when the length or position is no whole number in
// 0..255; nothing is stored then.
bool StoreChartStyle(const ChartStyleFields& fields, int32_t slot);

// Rows 1..9 of the subsidiary-line dialog (index 0 unused).
struct SubsidLineFields {
  std::array<bool, 10> on{};
  std::array<std::string, 10> level;
};

SubsidLineFields SubsidLinesFromSlot(int32_t slot, char decimalSep);
// False, after the conversion error, when a ticked row's level is no number;
// nothing is stored then. Unticked rows keep their levels.
bool StoreSubsidLines(const SubsidLineFields& fields, int32_t slot, char decimalSep);

// The caption the View commands give the dialogs.
std::string ChannelDialogCaption(int32_t slot);

// Shown for an F8/F9 length or position outside 0..255.
extern const char* const kF8F9Range;

}  // namespace qn
