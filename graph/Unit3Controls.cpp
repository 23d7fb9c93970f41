// The window's own controls besides the menu.

#include "graph/Unit3.h"

namespace qn {

// The crosslines mode comes with the window controls; until then the box
// changes nothing.
void TForm3::chxCrossLinesClick() {}

}  // namespace qn
