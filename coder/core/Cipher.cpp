#include "coder/core/Cipher.h"

#include <stdexcept>

namespace qn::coder {

std::string LengthenPassword(std::string password) {
  if (password.empty()) throw std::invalid_argument("empty password");
  while (password.size() < 7) password += password;
  return password;
}

StreamCipher::StreamCipher(const std::string& password) {
  const std::string pw = LengthenPassword(password);
  for (unsigned i = 0; i < 7; ++i)
    k_[i] = static_cast<std::uint8_t>(static_cast<unsigned char>(pw[i]) + KeyTable[i]);
  auto sum = [this] {
    unsigned s = 0;
    for (auto b : k_) s += b;
    return s;
  };
  const unsigned n = sum() % 7 + 1;
  Bump(n);
  for (unsigned r = 0; r < 5 * n; ++r) Bump(sum() % 7 + 1);
  p_ = 0;
  acc_ = 0;
}

void StreamCipher::Feed(std::uint8_t c) {
  std::uint8_t& k = k_[p_ - 1];
  k = static_cast<std::uint8_t>(k + c);
  acc_ += k;
  if (p_ == 7) {
    Bump(acc_ % 7 + 1);
    acc_ = 0;
  }
}

std::uint8_t StreamCipher::EncipherByte(std::uint8_t x) {
  p_ = p_ % 7 + 1;
  const auto c = static_cast<std::uint8_t>(x + k_[p_ - 1]);
  Feed(c);
  return c;
}

std::uint8_t StreamCipher::DecipherByte(std::uint8_t c) {
  p_ = p_ % 7 + 1;
  const auto x = static_cast<std::uint8_t>(c - k_[p_ - 1]);
  Feed(c);
  return x;
}

template <bool Encode>
void StreamCipher::Run(std::uint8_t* data, std::size_t size) {
  auto step = [this](std::uint8_t b) { return Encode ? EncipherByte(b) : DecipherByte(b); };
  std::size_t i = 0;
  while (i < size && p_ != 0 && p_ != 7) {
    data[i] = step(data[i]);
    ++i;
  }
  if (size - i >= 7) {
    // Whole rounds of seven positions with the key in locals; the same
    // arithmetic as the single steps, only without the position bookkeeping.
    std::array<std::uint8_t, 7> k = k_;
    for (; size - i >= 7; i += 7) {
      std::uint8_t* d = data + i;
      unsigned s = 0;
      for (unsigned j = 0; j < 7; ++j) {
        const std::uint8_t x = d[j];
        const std::uint8_t c = Encode ? static_cast<std::uint8_t>(x + k[j]) : x;
        d[j] = Encode ? c : static_cast<std::uint8_t>(x - k[j]);
        k[j] = static_cast<std::uint8_t>(k[j] + c);
        s += k[j];
      }
      const unsigned n = s % 7 + 1;
      for (unsigned j = 0; j < 7; ++j) k[j] = static_cast<std::uint8_t>(k[j] + (j < n ? 1 : 0));
    }
    k_ = k;
    p_ = 7;
    acc_ = 0;
  }
  while (i < size) {
    data[i] = step(data[i]);
    ++i;
  }
}

void StreamCipher::Encipher(std::uint8_t* data, std::size_t size) { Run<true>(data, size); }
void StreamCipher::Decipher(std::uint8_t* data, std::size_t size) { Run<false>(data, size); }

}  // namespace qn::coder
