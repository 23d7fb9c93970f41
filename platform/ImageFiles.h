#pragma once
// Window pictures as file bytes: JPEG through libjpeg, or the plain 24-bit
// bitmap form. The pixels are 32-bit 0x00RRGGBB, top row first.

#include <cstdint>
#include <string>

namespace qn {

// quality 1..100. Empty on an encoder failure (error says why).
std::string EncodeJpeg(const uint32_t* pixels, int width, int height, int stride, int quality,
                       std::string& error);
std::string EncodeBmp(const uint32_t* pixels, int width, int height, int stride);

}  // namespace qn
