// The one read loop: whole counts from a file or a pipe, its position, its
// failures.

#include "platform/FileRead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace qn {
namespace {

class Descriptor {
 public:
  // Owns one descriptor and closes it when the test ends, also after an early ASSERT return; a
  // negative value is left alone.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is refused so that one descriptor is never closed twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

TEST(ReadFully, ReadsAtAnOffsetOrFromThePositionFewerOnlyAtTheEnd) {
  test::TempDir dir;
  dir.Write("f", "0123456789");
  const Descriptor f(::open(dir.File("f").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_GE(f.fd(), 0);
  char buf[16] = {};
  EXPECT_EQ(ReadFully(f.fd(), buf, 4, 3), 4);
  EXPECT_EQ(std::string(buf, 4), "3456");
  // Asking past the end gives what is there: 8 bytes from offset 6 of a 10-byte file gives 4.
  EXPECT_EQ(ReadFully(f.fd(), buf, 8, 6), 4) << "the file ends after 4";
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(ReadFully(f.fd(), buf, 4, 10), 0);
  EXPECT_EQ(::lseek(f.fd(), 0, SEEK_CUR), 0) << "an offset leaves the position";
  EXPECT_EQ(ReadFully(f.fd(), buf, 3, kAtPosition), 3);
  EXPECT_EQ(ReadFully(f.fd(), buf + 3, 3, kAtPosition), 3);
  EXPECT_EQ(std::string(buf, 6), "012345") << "the position moves on";
  EXPECT_EQ(ReadFully(f.fd(), buf, 16, kAtPosition), 4);
}

TEST(ReadFully, FailuresComeWithTheSystemsReason) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const Descriptor in(pipeEnds[0]), out(pipeEnds[1]);
  char buf[4];
  errno = 0;
  // An explicit offset on a pipe fails with -1 and ESPIPE rather than falling back to the current
  // position.
  EXPECT_EQ(ReadFully(in.fd(), buf, sizeof buf, 0), -1);
  EXPECT_EQ(errno, ESPIPE) << "a pipe has no offsets";
  errno = 0;
  EXPECT_EQ(ReadFully(-1, buf, sizeof buf, kAtPosition), -1);
  EXPECT_EQ(errno, EBADF);
}

// An empty handler, so SIGUSR1 breaks off a blocked read instead of ending the process.
void Nothing(int) {}

TEST(ReadFully, ShortAndInterruptedReadsAreMadeUntilAllIsIn) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const Descriptor in(pipeEnds[0]);
  // The write end is left unwrapped because the writer thread closes it after the last piece,
  // which gives the reader its end of file.
  int writeEnd = pipeEnds[1];
  struct sigaction quiet {
  }, old{};
  quiet.sa_handler = Nothing;  // no SA_RESTART: a blocked read is broken off
  ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &old), 0);
  const pthread_t reader = ::pthread_self();
  std::thread writer([&] {
    using namespace std::chrono_literals;
    // Before each piece the waiting reader thread is signalled, so its read fails with EINTR and
    // must be made again. The data then arrives as short reads of 2, 3 and 1 bytes.
    for (const char* piece : {"ab", "cde", "f"}) {
      std::this_thread::sleep_for(20ms);
      ::pthread_kill(reader, SIGUSR1);
      std::this_thread::sleep_for(20ms);
      (void)!::write(writeEnd, piece, std::char_traits<char>::length(piece));
    }
    ::close(writeEnd);
  });
  char buf[8] = {};
  const int64_t got = ReadFully(in.fd(), buf, sizeof buf, kAtPosition);
  writer.join();
  ::sigaction(SIGUSR1, &old, nullptr);
  // Six bytes arrive, then the closed write end ends the file, giving fewer than the 8 bytes asked
  // for.
  EXPECT_EQ(got, 6);
  EXPECT_EQ(std::string(buf, 6), "abcdef");
}

}  // namespace
}  // namespace qn
