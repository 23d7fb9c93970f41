// Export menu: the text and the binary export dialogs.

#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/fmExport.h"

namespace qn {
namespace {

template <typename Dialog>
int RunExportDialog(TForm3* owner, int32_t slot) {
  return RunOwnedDialog<Dialog>(
      owner, [](Dialog&) {}, [](Dialog&, int) {}, slot);
}

}  // namespace

void TForm3::mniAsTextClick() { RunExportDialog<TfrmExportText>(this, -1); }

void TForm3::MniAsBinaryClick() { RunExportDialog<TfrmExportBin>(this, -1); }

void TForm3::ExportBinaryDialog(int32_t slot) { RunExportDialog<TfrmExportBin>(this, slot); }

}  // namespace qn
