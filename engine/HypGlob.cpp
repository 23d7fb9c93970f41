/*
 * Maps numeric error codes to fixed message texts, shows them through the installed Ui, and can
 * end the program afterwards.
 */
#include "engine/HypGlob.h"

#include "platform/Ui.h"

namespace qn {

std::string ErrorText(int32_t code) {
  // Codes 4, 5, 9 and 10, and any other code not listed, give an empty text, which ReportError
  // still shows as a message.
  switch (code) {
    case 0: return "  User abort.";
    case 1: return "  Time error. StartTime=EndTime. ";
    case 2: return "  Fatal Graphic error. Calling undefined window.";
    case 3: return "  Illegal sampling interval. Only integers allowed.";
    case 6: return "  Cannot interpret time of time-list-file. ";
    case 7: return "  Command Line is too long. ";
    case 8:
      return "  Baseline correcting is not possible because   the baseline differs too much from 0 "
             "[binary] .";
    case 11: return "  Analysis yet not possible with logarithmic scale.  Please contact Corvexa Software.";
    case 12: return " Compass File too large.";
    case 13: return " Illegal calibration. Ymin=Ymax";
    case 14: return " Illegal coefficients (L calibration)";
    case 15: return " Illegal separator in inputfile";
    default: return "";
  }
}

void ReportError(int32_t code, int32_t haltFlag) {
  ui().ShowMessage(ErrorText(code));
  // Any haltFlag other than 1 only shows the message.
  if (haltFlag == 1) {
    ui().ShowMessage("     Program halts. ");
    ui().Halt(1);
  }
}

}  // namespace qn
