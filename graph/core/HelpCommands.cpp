/*
 * Names the help page of each menu, shows it, and builds the program-map path and the information
 * text from shared globals.
 */
#include "graph/core/HelpCommands.h"

#include "engine/QNglobal.h"
#include "platform/NumText.h"
#include "platform/Ui.h"

namespace qn {

std::string HelpPage(HelpItem item) {
  switch (item) {
    case HelpItem::File: return "mniFile.rtf";
    case HelpItem::View: return "mniView.rtf";
    // Joined with its own separator, as it always was.
    case HelpItem::XZoom: return "/mnixZoom.rtf";
    case HelpItem::YZoom: return "mniyZoom.rtf";
    case HelpItem::Baseline: return "mniBaseline.rtf";
    case HelpItem::Export: return "mniExport.rtf";
    case HelpItem::Process: return "mniProcess.rtf";
    case HelpItem::BiChannel: return "dlgBiChannel.rtf";
    case HelpItem::Filter: return "mniFilter.rtf";
    case HelpItem::Smooth: return "mniSmooth.rtf";
    case HelpItem::Calculations: return "mniCalc.rtf";
    case HelpItem::Help: return "mniHelp.rtf";
  }
  // Reached only for a value outside the listed items.
  return {};
}

void HelpCommand(HelpItem item) { ui().ShowHelpPage(HelpPage(item)); }

// HelpDir is joined without adding a separator.
std::string ProgramMapFile() { return HelpDir + "QN_map.bmp"; }

std::string InfoText() {
  const size_t slot = static_cast<size_t>(ActiveSlot);
  // The comments shown are those stored for the active slot.
  return "Quarnel " + AnalysisName + "\nCapacity kB " + IntToStr(SlotCapacity / 500) + " per channel\n" +
         ProgramDir + "\n" + BinComment1[slot] + "\n" + BinComment2[slot];
}

void InfoCommand() { ui().ShowMessage(InfoText()); }

}  // namespace qn
