#pragma once
// Start: the channel descriptions of the main dialog, stored in the slots,
// become a loaded and aligned recording that the graph window is opened on.

#include <cstdint>
#include <functional>

#include "platform/Ui.h"

namespace qn {

// What only the main dialog can do for Start. Every hook may be empty.
struct StartDialog {
  // Stores the pages' entries in the slots; false, after its own message,
  // when an entry is refused.
  std::function<bool()> storeSettings;
  // Brings a present slot's page to the front just before it loads.
  std::function<void(int32_t slot)> showSlot;
  // Where the text loader counts the samples read.
  ProgressSink* loadCount = nullptr;
  // Shakes the dialog when a channel did not load.
  std::function<void()> shake;
  // Opens the graph window on the loaded recording.
  std::function<void()> openGraphWindow;
};

// Runs Start to its end or to the first step that refuses (after that step's
// message). True when the recording loaded and the graph window was asked to open.
bool StartRecording(const StartDialog& dialog);

}  // namespace qn
