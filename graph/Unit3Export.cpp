// Export menu: the text and the binary export dialogs.

#include "graph/Unit3.h"
#include "graph/fmExport.h"

namespace qn {
namespace {

// Owned by the window and window-modal, so the help viewer stays usable.
template <typename Dialog>
int RunExportDialog(TForm3* owner, int32_t slot) {
  Dialog dlg(owner, slot);
  dlg.setWindowModality(Qt::WindowModal);
  return dlg.exec();
}

}  // namespace

void TForm3::mniAsTextClick() { RunExportDialog<TfrmExportText>(this, -1); }

void TForm3::MniAsBinaryClick() { RunExportDialog<TfrmExportBin>(this, -1); }

void TForm3::ExportBinaryDialog(int32_t slot) { RunExportDialog<TfrmExportBin>(this, slot); }

}  // namespace qn
