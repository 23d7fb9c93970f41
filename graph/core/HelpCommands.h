#pragma once
// The Help items of the graph window's menus, the program map and the
// information box, without the window.

#include <cstdint>
#include <string>

namespace qn {

// The menus whose Help item opens a page of its own.
enum class HelpItem : int32_t {
  File,
  View,
  XZoom,
  YZoom,
  Baseline,
  Export,
  Process,
  BiChannel,
  Filter,
  Smooth,
  Calculations,
  Help,
};

// The help page of the item, as the viewer is asked for it.
std::string HelpPage(HelpItem item);
void HelpCommand(HelpItem item);

// The bitmap the program map shows.
std::string ProgramMapFile();

// The information box: program, analysis kind, slot capacity, program
// folder and the active slot's two file comments.
std::string InfoText();
void InfoCommand();

}  // namespace qn
