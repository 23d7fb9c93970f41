#pragma once
// The histogram window's Draw without the window: its numbers read, a class
// width no axis can show refused, the working section counted into classes.

#include <cstdint>
#include <string>

namespace qn {

// The highest of the 256 classes.
constexpr int kLastHistogramClass = 255;

// Reads the bin size and the lowest class from their texts (regional
// numbers) and counts the slot's working section F4..F5 into its classes,
// for an image width pixels wide. False, after the box that says why, when a
// number is no number or the classes cannot be drawn; a bin size read before
// a bad lowest class stays stored. A mean outside the classes is told, and
// the counting stands.
bool CountHistogramClasses(int32_t slot, const std::string& minBinText, const std::string& binSizeText,
                           int32_t width);

}  // namespace qn
