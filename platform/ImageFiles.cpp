/*
 * Encodes a buffer of 0x00RRGGBB pixels, whose stride counts pixels, as JPEG through libjpeg into
 * memory, or as a 24-bit BMP. libjpeg reports errors through error_exit, which must not return.
 * OnJpegError therefore longjmps back to the setjmp in EncodeJpeg. That branch formats the
 * library's message into error, destroys the compressor and frees the output buffer.
 */
#include "platform/ImageFiles.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace qn {
namespace {

// mgr must stay the first member: cinfo->err points at it and is cast back to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  // Control resumes at EncodeJpeg's setjmp with value 1.
  std::longjmp(e->jump, 1);
}

// Least significant byte first, as BMP headers require.
void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

}  // namespace

std::string EncodeJpeg(const uint32_t* pixels, int width, int height, int stride, int quality,
                       std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "empty image";
    return {};
  }
  jpeg_compress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
#if defined(JCS_EXTENSIONS) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // 0x00RRGGBB lies in memory as blue, green, red, unused: libjpeg-turbo
  // reads the rows as they are, without a converted copy.
  constexpr int kComponents = 4;
  constexpr J_COLOR_SPACE kSpace = JCS_EXT_BGRX;
  std::vector<unsigned char> row;
#else
  constexpr int kComponents = 3;
  constexpr J_COLOR_SPACE kSpace = JCS_RGB;
  // Everything the jump can skip is set up before it.
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
#endif
  // Nonzero only when OnJpegError jumped here; buffer may already have been allocated by
  // jpeg_mem_dest, so it is freed too.
  if (setjmp(err.jump)) {
    char text[JMSG_LENGTH_MAX] = {};
    (*cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&cinfo), text);
    error = text;
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&cinfo);
  // The library allocates buffer and updates size while compressing; it is released with free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = kComponents;
  cinfo.in_color_space = kSpace;
  jpeg_set_defaults(&cinfo);
  // TRUE keeps the quantization tables within baseline limits.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // stride is in pixels, so each row starts stride uint32_t values after the previous one.
    const uint32_t* src = pixels + static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(stride);
    JSAMPROW rows[1];
    if (row.empty()) {
      // libjpeg only reads its input rows.
      rows[0] = const_cast<JSAMPROW>(reinterpret_cast<const unsigned char*>(src));
    } else {
      for (int x = 0; x < width; ++x) {
        // Repacks each pixel as red, green, blue bytes for JCS_RGB.
        row[3 * x] = static_cast<unsigned char>((src[x] >> 16) & 0xFF);
        row[3 * x + 1] = static_cast<unsigned char>((src[x] >> 8) & 0xFF);
        row[3 * x + 2] = static_cast<unsigned char>(src[x] & 0xFF);
      }
      rows[0] = row.data();
    }
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied out before buffer is freed.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

std::string EncodeBmp(const uint32_t* pixels, int width, int height, int stride) {
  if (width <= 0 || height <= 0) return {};
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, stored as 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(height);
  std::string out;
  out.reserve(54 + dataBytes);
  out += "BM";
  PutLE(out, 54 + dataBytes, 4);
  PutLE(out, 0, 4);
  // Pixel data starts after the 14-byte file header and the 40-byte info header.
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);  // BITMAPINFOHEADER
  PutLE(out, static_cast<uint32_t>(width), 4);
  PutLE(out, static_cast<uint32_t>(height), 4);  // bottom-up
  // One plane, 24 bits per pixel; the next field, 0, means no compression.
  PutLE(out, 1, 2);
  PutLE(out, 24, 2);
  PutLE(out, 0, 4);
  PutLE(out, dataBytes, 4);
  PutLE(out, 3780, 4);  // 96 dpi
  PutLE(out, 3780, 4);
  // No palette colours are used and none are marked important.
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  // The padding stays zero from here.
  out.resize(54 + static_cast<size_t>(dataBytes));
  auto* dst = reinterpret_cast<unsigned char*>(out.data()) + 54;
  // A positive height means bottom-up, so the last source row is written first.
  for (int y = height - 1; y >= 0; --y, dst += rowBytes) {
    const uint32_t* src = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
    unsigned char* d = dst;
    for (int x = 0; x < width; ++x, d += 3) {
      const uint32_t v = src[x];
      // BMP stores each pixel as blue, green, red.
      d[0] = static_cast<unsigned char>(v);
      d[1] = static_cast<unsigned char>(v >> 8);
      d[2] = static_cast<unsigned char>(v >> 16);
    }
  }
  return out;
}

}  // namespace qn
