#pragma once
// File-name helpers shared by both programs. Paths use "/"; the extension of
// a name is the part after the last "." of its last component.

#include <string>

namespace qn {

// A regular file of that name exists (a folder does not count; a link counts
// by what it names).
bool FileExists(const std::string& name);

// Whether two names reach the same file: the same device and inode where
// both exist; where neither does, the same path once made absolute (against
// the working folder) and every link in it followed, a last link that names
// no file yet included. An empty name reaches no file.
bool SameFile(const std::string& a, const std::string& b);

// The name of the file that name stands for once the symbolic links it is
// made of are followed (also when the last one names no file yet). name
// itself when it is no link or the links go round in a circle.
std::string FollowLinks(const std::string& name);

// The folder part of a name, with its trailing "/"; empty without one.
std::string FolderOf(const std::string& name);

// The last component of a name, without its folder.
std::string BaseName(const std::string& name);

// The extension of the last component with its ".", or empty.
std::string FileExt(const std::string& name);

// The name with the extension of its last component replaced by ext (which
// starts with "."), or with ext appended when it has none.
std::string ChangeFileExt(const std::string& name, const std::string& ext);

}  // namespace qn
