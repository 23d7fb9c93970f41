/*
 * Checks the JPEG and BMP encoders on small made-up pictures. The JPEG is read back through
 * libjpeg to compare its size, first quantization table and colours, and the BMP header and pixel
 * bytes are read at fixed offsets. Both encoders must also give the same bytes whether the rows
 * are packed or lie in a wider buffer. Pixels are 32-bit values with red in bits 16 to 23 and blue
 * in bits 0 to 7.
 */
#include "platform/ImageFiles.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qn {
namespace {

// The luminance table of the JPEG standard, natural order.
constexpr int kStdLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                   14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                   18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                   49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// Left half red, right half blue, with rows packed at width w; for w = 37, columns 0 to 17 are
// red.
std::vector<uint32_t> Picture(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = x < w / 2 ? 0xFF0000u : 0x0000FFu;
  return px;
}

TEST(ImageFiles, JpegCarriesTheTablesOfItsQualityAndDecodesToThePicture) {
  const int w = 37, h = 21;  // not a multiple of the block size
  const std::vector<uint32_t> px = Picture(w, h);
  std::string error;
  const std::string jpeg = EncodeJpeg(px.data(), w, h, w, 90, error);
  // A JPEG stream starts with the bytes FF D8 and ends with FF D9.
  ASSERT_GE(jpeg.size(), 4u) << error;
  EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[jpeg.size() - 2]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[jpeg.size() - 1]), 0xD9);

  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  EXPECT_EQ(cinfo.image_width, static_cast<JDIMENSION>(w));
  EXPECT_EQ(cinfo.image_height, static_cast<JDIMENSION>(h));
  ASSERT_NE(cinfo.quant_tbl_ptrs[0], nullptr);
  for (int k = 0; k < 64; ++k) {
    // Quality 90 scales the standard table by 20 %.
    const int q = std::max(1, (kStdLuminance[k] * 20 + 50) / 100);
    EXPECT_EQ(cinfo.quant_tbl_ptrs[0]->quantval[k], q) << k;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    // Pixels two in from each edge are checked, away from where the halves meet, so blurring at
    // that border does not matter; byte 0 of a pixel is red and byte 2 is blue.
    EXPECT_GT(row[3 * 2], 200);            // red on the left
    EXPECT_GT(row[3 * (w - 3) + 2], 200);  // blue on the right
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

TEST(ImageFiles, BitmapIsBottomUpWithPaddedRows) {
  const int w = 3, h = 2;
  std::vector<uint32_t> px = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
  const std::string bmp = EncodeBmp(px.data(), w, h, w);
  // A 54-byte header, then rows of 3 pixels at 3 bytes each, 9 bytes padded to the next multiple
  // of 4.
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);  // 9 bytes a row padded to 12
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  auto le32 = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bmp[at + k]);
    return v;
  };
  // Little-endian fields at fixed offsets: file size, offset of the pixel data, width and height.
  EXPECT_EQ(le32(2), bmp.size());
  EXPECT_EQ(le32(10), 54u);
  EXPECT_EQ(le32(18), 3u);
  EXPECT_EQ(le32(22), 2u);
  // The first stored row is the picture's bottom row, blue green red.
  EXPECT_EQ(static_cast<unsigned char>(bmp[54]), 0x0C);
  EXPECT_EQ(static_cast<unsigned char>(bmp[55]), 0x0B);
  EXPECT_EQ(static_cast<unsigned char>(bmp[56]), 0x0A);
  // The second stored row starts with the picture's top-left pixel, whose blue byte is 0x03.
  EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 12]), 0x03);
}

// The encoders read the rows as they lie in the window's buffer: the pixels
// past the width of a longer row are never seen.
TEST(ImageFiles, RowsAreReadAtTheirStride) {
  const int w = 13, h = 11, stride = 16;
  const std::vector<uint32_t> packed = Picture(w, h);
  // Bytes past the width get a filler colour, so if an encoder read them the two outputs would
  // differ.
  std::vector<uint32_t> wide(static_cast<size_t>(stride) * h, 0x00C0FFEEu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      wide[static_cast<size_t>(y) * stride + x] = packed[static_cast<size_t>(y) * w + x];
  std::string e1, e2;
  EXPECT_EQ(EncodeJpeg(wide.data(), w, h, stride, 90, e1), EncodeJpeg(packed.data(), w, h, w, 90, e2));
  EXPECT_EQ(EncodeBmp(wide.data(), w, h, stride), EncodeBmp(packed.data(), w, h, w));
}

TEST(ImageFiles, AnEmptyPictureGivesNoBytes) {
  std::string error;
  // A zero width fails and fills in the error text; a zero height likewise gives no bytes.
  EXPECT_TRUE(EncodeJpeg(nullptr, 0, 5, 0, 90, error).empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(EncodeBmp(nullptr, 4, 0, 4).empty());
}

}  // namespace
}  // namespace qn
