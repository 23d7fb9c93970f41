#include "coder/core/Cipher.h"

#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

#if defined(__SSE2__)
// For every possible sum of the seven key bytes, the bump it causes: a 1 in
// each of the first (sum mod 7) + 1 byte lanes; and the same doubled.
constexpr std::size_t kSums = 7 * 255 + 1;
struct BumpTable {
  std::uint64_t once[kSums];
  std::uint64_t twice[kSums];
};
constexpr BumpTable MakeBumps() {
  BumpTable t{};
  for (std::size_t s = 0; s < kSums; ++s) {
    for (std::size_t j = 0; j <= s % 7; ++j) t.once[s] |= std::uint64_t{1} << (8 * j);
    t.twice[s] = 2 * t.once[s];
  }
  return t;
}
alignas(64) constexpr BumpTable kBumps = MakeBumps();
#endif

}  // namespace

// Whole rounds of seven positions, starting at position 1; the same
// arithmetic as the single steps. Returns the bytes done.
template <bool Encode>
std::size_t StreamCipher::Rounds(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // The key sits in the low seven byte lanes of a vector, the eighth lane
  // stays 0; byte adds wrap modulo 256 like the key arithmetic. Eight bytes
  // are loaded and stored per round of seven: the eighth goes out unchanged.
  std::uint64_t packed = 0;
  std::memcpy(&packed, k_.data(), 7);
  // The bump of a round is added only in the next one, beside that round's
  // own work, which keeps the chain from round to round short.
  __m128i fed = _mm_cvtsi64_si128(static_cast<long long>(packed));  // key after feedback, unbumped
  __m128i bump = _mm_setzero_si128(), bump2 = bump;
  const __m128i low7 = _mm_cvtsi64_si128(0x00FFFFFFFFFFFFFFll);
  const __m128i zero = _mm_setzero_si128();
  for (; size - i >= 8; i += 7) {
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
    const __m128i x7 = _mm_and_si128(x, low7);
    const __m128i k = _mm_add_epi8(fed, bump);
    __m128i o, next;
    if constexpr (Encode) {
      o = _mm_add_epi8(x, k);                           // c = x + k
      next = _mm_add_epi8(_mm_add_epi8(fed, fed), x7);  // k + c = 2k + x, less the bump
    } else {
      o = _mm_sub_epi8(x, k);        // x = c - k
      next = _mm_add_epi8(fed, x7);  // k + c, less the bump
    }
    // Keeps the compiler from adding the bump earlier in the sum, where it
    // would lengthen the chain.
    asm("" : "+x"(next));
    fed = _mm_add_epi8(next, Encode ? bump2 : bump);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), o);
    const auto sum = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_sad_epu8(fed, zero)));
    bump = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kBumps.once[sum]));
    bump2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kBumps.twice[sum]));
  }
  packed = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_add_epi8(fed, bump)));
  std::memcpy(k_.data(), &packed, 7);
#else
  for (; size - i >= 7; i += 7) {
    unsigned s = 0;
    for (unsigned j = 0; j < 7; ++j) {
      const std::uint8_t x = in[i + j];
      const std::uint8_t c = Encode ? static_cast<std::uint8_t>(x + k_[j]) : x;
      out[i + j] = Encode ? c : static_cast<std::uint8_t>(x - k_[j]);
      k_[j] = static_cast<std::uint8_t>(k_[j] + c);
      s += k_[j];
    }
    Bump(s % 7 + 1);
  }
#endif
  if (i > 0) {
    p_ = 7;
    acc_ = 0;
  }
  return i;
}

template <bool Encode>
void StreamCipher::Run(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  auto step = [this](std::uint8_t b) { return Encode ? EncipherByte(b) : DecipherByte(b); };
  std::size_t i = 0;
  for (; i < size && p_ != 0 && p_ != 7; ++i) out[i] = step(in[i]);
  i += Rounds<Encode>(in + i, out + i, size - i);
  for (; i < size; ++i) out[i] = step(in[i]);
}

void StreamCipher::Encipher(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  Run<true>(in, out, size);
}
void StreamCipher::Decipher(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  Run<false>(in, out, size);
}

}  // namespace qn::coder
