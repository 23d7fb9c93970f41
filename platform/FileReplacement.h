#pragma once
// Writing result files safely. A whole file is written beside its target and
// renamed over it only when complete and on disk, so a failure never leaves
// a half-written target behind, and the folder is flushed after the rename;
// a record is appended in place and taken back again when it could not be
// written whole. A name that is a symbolic link
// is written through: the file it names changes, the link stays.

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <span>
#include <string>

namespace qn {

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the new file unless it has taken the target's place.
  ~FileReplacement();

  // errno-style codes, 0 on success. Only a regular file or a new name is
  // taken (a FIFO or a device is refused with EINVAL). An existing target
  // that its owner may not write is refused with EACCES (also for root), as
  // is one in a folder its owner may not write; a replaced file keeps the
  // target's mode, and its owner and group where the program may set them;
  // a new one gets mode. A mode that could not be given is a failure.
  // Where the system allows, the new file has no name until Commit, and a
  // new target gets it straight under its own name.
  int Open(const std::string& target, mode_t mode);
  int Write(const std::string& bytes);
  // The pieces one after the other, as they lie in memory.
  int Write(std::span<const iovec> pieces);
  // On disk and in the target's place. A failure of the folder's flush
  // comes with kNotYetOnDisk: the file is in the target's place then.
  int Commit();

  // For a writer that makes the new file itself, under a name of its own
  // beside target (a scratch file it holds locked): the replacement takes
  // fd and name over as Open would have made them, removes the name unless
  // committed, and gives the file what old, the target's stat, says of
  // owner, group and mode. errno-style; a mode it could not keep is an error.
  int Adopt(int fd, const std::string& name, const std::string& target, const struct stat& old);
  // The new file, for writers that write it themselves.
  int Descriptor() const { return fd_; }

 private:
  void StartWriteback();
  int NameUnnamedFile();
  int KeepOwnerAndMode(const struct stat& old);

  int fd_ = -1;
  bool unnamed_ = false;
  bool targetExists_ = false;
  std::string folder_;
  std::string tmp_;
  std::string target_;
  off_t written_ = 0;
  off_t handedToDisk_ = 0;
};

// Writes bytes as the whole new content of target. errno-style code.
int ReplaceFile(const std::string& target, const std::string& bytes, mode_t mode);

// Records appended to an existing file in place (a link is written
// through). What a failed append wrote is taken back again, so the file
// keeps whole records only.
class FileAppend {
 public:
  FileAppend() = default;
  FileAppend(const FileAppend&) = delete;
  FileAppend& operator=(const FileAppend&) = delete;
  // Cuts the file back to its old length unless committed.
  ~FileAppend();

  // errno-style codes, 0 on success. Refuses what the replacement refuses,
  // and a missing file with ENOENT.
  int Open(const std::string& target);
  // A failure takes back what was written; where that fails too, the code
  // comes with kRecordMayStay.
  int Write(const std::string& bytes);
  // On disk and closed; a failure takes the record back out, as Write's.
  int Commit();

 private:
  int TakeBack();
  int Failed(int err);

  int fd_ = -1;
  off_t oldSize_ = 0;
};

// The one way of the writers that append a record to a file or write it
// anew: record appended in place when append is set and target is an
// existing file, otherwise head and record as target's whole new content
// (new files get NewFileMode()). errno-style. opened, when given, tells
// whether the file was open (and head written) before the failure.
int AppendOrReplace(const std::string& target, bool append, const std::string& head,
                    const std::string& record, bool* opened = nullptr);

// The mode a newly created file gets under the process's umask.
mode_t NewFileMode();

// Lets a test stand in for the system calls of these writers, to make them
// fail, be interrupted or stop the process; a null member is the system's
// own call. SystemCalls{} gives every one back.
struct SystemCalls {
  ssize_t (*write)(int fd, const void* data, size_t size) = nullptr;
  int (*fsync)(int fd) = nullptr;
  int (*close)(int fd) = nullptr;
  int (*rename)(const char* from, const char* to) = nullptr;
  int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags) = nullptr;
  int (*ftruncate)(int fd, off_t size) = nullptr;
  int (*fchown)(int fd, uid_t owner, gid_t group) = nullptr;
  int (*fchmod)(int fd, mode_t mode) = nullptr;
};
void SetSystemCallsForTesting(const SystemCalls& calls);

// The write call alone; nullptr gives the system's back.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
void SetWriteCallForTesting(WriteCall call);

// Lets a test take the way of filesystems that have no unnamed files (the
// new file is then named from the start); true gives the system's way back.
void SetUnnamedFilesForTesting(bool allowed);

}  // namespace qn
