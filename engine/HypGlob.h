#pragma once
#include <cstdint>
#include <string>

namespace qn {

// Text of a coded error; an empty text for an unknown code.
std::string ErrorText(int32_t code);
// Shows the coded error; with haltFlag 1 also "     Program halts. " and ends
// the program at once.
void ReportError(int32_t code, int32_t haltFlag);

}  // namespace qn
