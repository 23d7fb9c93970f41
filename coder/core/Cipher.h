#pragma once
// The coder's byte stream cipher: a 7-byte key formed from the password and
// moved on by every coded byte (ciphertext feedback), so enciphering and
// deciphering under one key undo each other.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qn::coder {

// Added to the password bytes when the key is formed. Changing it makes every
// file coded before undecipherable.
inline constexpr std::array<std::uint8_t, 7> KeyTable = {0x5A, 0xC3, 0x17, 0x8E, 0x29, 0xF4, 0x6B};

class StreamCipher {
 public:
  // Key schedule from the first 7 bytes of password (a shorter one is
  // lengthened as a run does it; an empty one is refused).
  explicit StreamCipher(const std::string& password);

  // From in to out (which may be the same place); the state runs on from
  // one call to the next.
  void Encipher(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
  void Decipher(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
  void Encipher(std::uint8_t* data, std::size_t size) { Encipher(data, data, size); }
  void Decipher(std::uint8_t* data, std::size_t size) { Decipher(data, data, size); }

  // The single steps the bulk routines must agree with.
  std::uint8_t EncipherByte(std::uint8_t x);
  std::uint8_t DecipherByte(std::uint8_t c);

  const std::array<std::uint8_t, 7>& Key() const { return k_; }

 private:
  void Bump(unsigned n) {
    for (unsigned i = 0; i < n; ++i) ++k_[i];
  }
  void Feed(std::uint8_t c);
  template <bool Encode>
  void Run(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
  template <bool Encode>
  std::size_t Rounds(const std::uint8_t* in, std::uint8_t* out, std::size_t size);

  std::array<std::uint8_t, 7> k_{};
  unsigned p_ = 0;    // key position 1..7 of the last byte, 0 before the first
  unsigned acc_ = 0;  // sum of the key bytes fed since the last bump
};

// Doubles a non-empty password until it has at least 7 bytes.
std::string LengthenPassword(std::string password);

}  // namespace qn::coder
