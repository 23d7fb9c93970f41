/*
 * Tests StreamCipher and LengthenPassword against fixed expected bytes, byte-by-byte steps,
 * colliding passwords and wrong-password recovery. The Encode and Decode helpers build a fresh
 * cipher for each call, so every run starts from the key the password gives. Bulk calls are
 * checked over chunked buffers, both in place and into a second buffer.
 */
#include "coder/core/Cipher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qn::coder {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A fixed seed gives the same bytes on every run, so a failure repeats; only the low 8 bits of
// each draw are kept.
Bytes RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(gen());
  return b;
}

// Takes the bytes by value, codes the copy in place and returns it, leaving the caller's buffer
// untouched.
Bytes Encode(const std::string& pw, Bytes b) {
  StreamCipher(pw).Encipher(b.data(), b.size());
  return b;
}

Bytes Decode(const std::string& pw, Bytes b) {
  StreamCipher(pw).Decipher(b.data(), b.size());
  return b;
}

// Worked out by hand from the key schedule and the stream step (an
// independent implementation), so a change of table or arithmetic that would
// strand files coded before shows here.
TEST(StreamCipher, KnownAnswer) {
  const std::string text = "Tarnivo codes this line, byte by byte.\n";
  const Bytes expected = {0x31, 0x99, 0xFC, 0x78, 0x01, 0xE3, 0x4D, 0x2F, 0x34, 0xF5, 0xE6, 0xFE, 0xC3,
                          0x4B, 0xB3, 0x6E, 0xE4, 0xDB, 0xB7, 0x7F, 0xDF, 0x61, 0xDA, 0x8C, 0x64, 0xB0,
                          0x0B, 0xC9, 0xBA, 0x6F, 0x4E, 0x21, 0x1E, 0xFF, 0x97, 0x84, 0x24, 0x69, 0xD4};
  // Key() is seven bytes, and the test also compares it after construction, so a change to the key
  // schedule fails here even before any byte is coded.
  EXPECT_EQ(StreamCipher("secret").Key(),
            (std::array<std::uint8_t, 7>{0xDD, 0x38, 0x8A, 0x0A, 0x98, 0x6D, 0xDE}));
  const Bytes coded = Encode("secret", Bytes(text.begin(), text.end()));
  EXPECT_EQ(coded, expected);
  EXPECT_EQ(Decode("secret", coded), Bytes(text.begin(), text.end()));
}

// The bulk routines take whole rounds of seven at once; split the stream at
// every kind of position and compare with the single steps.
TEST(StreamCipher, BulkAgreesWithSingleSteps) {
  const Bytes plain = RandomBytes(3000, 7);
  for (bool encode : {true, false}) {
    StreamCipher single("Zebrafish");
    Bytes expected;
    for (auto x : plain) expected.push_back(encode ? single.EncipherByte(x) : single.DecipherByte(x));
    // The sizes fall below, at and above 7, and at the multiple 14. For 3000 bytes, 700 leaves a
    // tail of 200 and 2999 a tail of 1.
    for (size_t chunk : {1u, 3u, 6u, 7u, 8u, 13u, 14u, 700u, 2999u}) {
      StreamCipher bulk("Zebrafish");
      Bytes out = plain;
      for (size_t at = 0; at < out.size(); at += chunk) {
        const size_t n = std::min(chunk, out.size() - at);
        if (encode)
          bulk.Encipher(out.data() + at, n);
        else
          bulk.Decipher(out.data() + at, n);
      }
      EXPECT_EQ(out, expected) << "encode " << encode << " chunk " << chunk;
      // After the whole stream the key state must also match, so any later call would go on alike.
      EXPECT_EQ(bulk.Key(), single.Key());

      // This pass reads from plain and writes into to, checking the two-buffer overloads with the
      // same chunk splits.
      StreamCipher apart("Zebrafish");
      Bytes to(plain.size());
      for (size_t at = 0; at < plain.size(); at += chunk) {
        const size_t n = std::min(chunk, plain.size() - at);
        if (encode)
          apart.Encipher(plain.data() + at, to.data() + at, n);
        else
          apart.Decipher(plain.data() + at, to.data() + at, n);
      }
      EXPECT_EQ(to, expected) << "into another buffer, encode " << encode << " chunk " << chunk;
    }
  }
}

TEST(StreamCipher, PasswordsThatGiveTheSameKey) {
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {"x", "xxxxxxx", true},          // doubled to 8, only 7 count
      {"ab", "abab", true},            // both become abababab
      {"Penguin1", "Penguin2", true},  // differ only in the 8th character
      {"abc", "abcabc", true},        {"abcdefg", "abcdefh", false}, {"x", "xx", true}, {"x", "y", false},
  };
  const Bytes plain = RandomBytes(100, 3);
  for (const auto& c : cases) {
    // Each case is checked by key and by coded output, so equal keys with differing streams would
    // show.
    EXPECT_EQ(StreamCipher(c.a).Key() == StreamCipher(c.b).Key(), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(Encode(c.a, plain) == Encode(c.b, plain), c.same) << c.a << " / " << c.b;
  }
}

TEST(StreamCipher, KeyMovesOn) {
  // Bytes 0 and 7 lie one seven-byte round apart. With a key that stayed fixed, equal plain bytes
  // there would code alike.
  const Bytes plain(16, 'A');
  const Bytes coded = Encode("Seal-pup", plain);
  EXPECT_NE(coded[0], coded[7]);
  EXPECT_NE(coded[1], coded[8]);
}

TEST(StreamCipher, WrongPasswordUndoneByCodingAgain) {
  const Bytes plain = RandomBytes(1000, 11);
  const Bytes coded = Encode("right-one", plain);
  const Bytes wrong = Decode("wrong-one", coded);
  ASSERT_EQ(wrong.size(), plain.size());
  EXPECT_NE(wrong, plain);
  // Encoding with the wrong password undoes its decoding, which gives back the coded bytes
  // exactly.
  EXPECT_EQ(Encode("wrong-one", wrong), coded);
  EXPECT_EQ(Decode("right-one", Encode("wrong-one", wrong)), plain);
}

TEST(StreamCipher, LengthenPassword) {
  // Short passwords repeat up to eight characters. Seven or more are kept as given, and an empty
  // one throws.
  EXPECT_EQ(LengthenPassword("a"), "aaaaaaaa");
  EXPECT_EQ(LengthenPassword("ab"), "abababab");
  EXPECT_EQ(LengthenPassword("abcd"), "abcdabcd");
  EXPECT_EQ(LengthenPassword("abcdefg"), "abcdefg");
  EXPECT_EQ(LengthenPassword("abcdefghij"), "abcdefghij");
  EXPECT_THROW(LengthenPassword(""), std::invalid_argument);
}

}  // namespace
}  // namespace qn::coder
