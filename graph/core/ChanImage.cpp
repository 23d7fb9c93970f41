#include "graph/core/ChanImage.h"

namespace qn {

std::array<TChanImage*, 7> ChanImages{};
TChanImage* TotalImage = nullptr;
TChanImage* TotalimgTimeScale = nullptr;

}  // namespace qn
