/*
 * Storage for the image table and the total-window images, all null at start.
 */
#include "graph/core/ChanImage.h"

namespace qn {

std::array<TChanImage*, kChanImageCount> ChanImages{};
TChanImage* TotalImage = nullptr;
TChanImage* TotalimgTimeScale = nullptr;

}  // namespace qn
