#pragma once
// The bytes of small channel files as users have them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/QNglobal.h"

namespace qn::test {

// A binary channel file with its 720-byte header.
inline std::string BinaryChannel(const std::string& start, int sampRate, int offset, int gain,
                                 const std::vector<uint16_t>& raws) {
  std::string h = "QN file info\r\nlogger\r\n" + std::to_string(offset) + " " + std::to_string(gain) +
                  " 0\r\n" + start + "\r\n" + std::to_string(sampRate) +
                  "\r\nsix\r\nseven\r\neight\r\nnote 1\r\nnote 2\r\n";
  h.resize(720, ' ');
  for (uint16_t r : raws) {
    h.push_back(static_cast<char>(r & 0xFF));
    h.push_back(static_cast<char>(r >> 8));
  }
  return h;
}

// A text channel file: one header line, then "index TAB value" lines.
inline std::string TextChannel(int n) {
  std::string t = "index\tvalue\r\n";
  for (int k = 0; k < n; ++k) t += std::to_string(k) + "\t" + std::to_string(10 + k) + "\r\n";
  return t;
}

// The slot as the main dialog stores a binary file whose header is read.
inline void DescribeBinarySlot(FDRType& r, const std::string& path) {
  r.NameIn = path;
  r.ToCreate = kToCreateBinary;
  r.ReadHeader = 'Y';
}

// The slot as the main dialog stores a text file of TextChannel's form.
inline void DescribeTextSlot(FDRType& r, const std::string& path, double start, int sampRate) {
  r.NameIn = path;
  r.ToCreate = kToCreateText;
  r.StartTime = start;
  r.SampRate = sampRate;
  r.ColumnValue = 2;
  r.HeaderText = 1;
  r.InDelimiter = '\t';
  r.AutoScaling = 'Y';
}

}  // namespace qn::test
