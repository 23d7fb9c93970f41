#pragma once
// What the export dialogs do with their choices: the range, the target
// files, the overwrite question before any existing file is replaced, the
// comments of the binary header, and the writers. Shared by both dialogs.

#include <cstdint>
#include <string>
#include <vector>

namespace qn {

// The item indexes last confirmed with OK in either dialog; they live for
// the program run.
extern int32_t ExportSectionChoice;  // 0 the working section, 1 the entire channel
extern int32_t ExportChannelChoice;

struct ExportRequest {
  int32_t section = 1;  // item of " Which section "
  int32_t channel = 0;  // item of " Which channel " in the dialog that asks
  std::string fileName;
  std::string comment1, comment2;  // binary only
  int32_t slot = -1;               // the channel "&Active channel" means; -1 for ActiveSlot
};

// The item the binary dialog shows for a remembered channel choice: it has
// only "&Active channel" and "All channels into separate &files".
int32_t BinaryChannelItem(int32_t remembered);

// The text " already exists. Overwrite ? " follows the file name.
extern const char* const kOverwriteQuestion;

// The text dialog's OK. True when the dialog closes: false after an
// overwrite question answered other than OK, or a failed write.
bool ExportTextCommand(const ExportRequest& request);
// The binary dialog's OK, likewise.
bool ExportBinaryCommand(const ExportRequest& request);

// The file an export dialog proposes for the slot (-1: the active one): the
// channel's file name with "_exp" and the export's own extension, numbered
// on where it or a file of "All channels into separate files" would be a
// loaded channel file or a result file, compared as files (SameFile). Empty
// when no channel has a name.
std::string ProposedExportName(int32_t slot, bool binary);

// The files a request writes, in slot order.
std::vector<std::string> ExportTargets(const ExportRequest& request, bool binary);

// "Same comment": the comments of every present slot; "Accept": those of
// the slot (-1: the active one) when it holds a channel.
void SameCommentCommand(const std::string& comment1, const std::string& comment2);
void AcceptCommentCommand(const std::string& comment1, const std::string& comment2, int32_t slot = -1);

}  // namespace qn
