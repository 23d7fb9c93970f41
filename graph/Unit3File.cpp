// The File and View menus of the graph window: settings, result file,
// window image, printing, closing; pane heights, grid and the total window.

#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cctype>
#include <memory>
#include <optional>

#include "engine/QNInitial.h"
#include "engine/QNglobal.h"
#include "graph/Unit3.h"
#include "graph/WindowHeights.h"
#include "graph/core/MouseState.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ZoomCommands.h"
#include "platform/FileNames.h"
#include "platform/FileReplacement.h"
#include "platform/ImageFiles.h"
#include "platform/MemoryFile.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

constexpr int kImageQuality = 90;

std::string LowerCaseExt(const std::string& name) {
  std::string ext = FileExt(name);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The folder of the first present slot's channel file, or empty.
std::string ChannelFolder() {
  for (int s = 0; s < kSlotCount; ++s)
    if (SlotPresent[s]) return FolderOf(SlotRecs[s].NameIn);
  return {};
}

// The typed extension decides the format; the filter only names one
// that was not typed.
int ImageKind(const std::string& name, int filterKind) {
  const std::string ext = LowerCaseExt(name);
  if (ext == ".jpg" || ext == ".jpeg") return 1;
  if (ext == ".bmp") return 2;
  return filterKind;
}

}  // namespace

QFileDialog* TForm3::SaveDialog() {
  if (!SaveDialog2) {
    SaveDialog2 = MakeFileDialog(this, true);
    SaveDialog2->setObjectName("SaveDialog2");
    SaveDialog2->setWindowModality(Qt::WindowModal);
  }
  return SaveDialog2;
}

std::optional<std::string> TForm3::RunSaveDialog(const std::string& title, const std::string& offered,
                                                 bool channelFolder) {
  QFileDialog* dlg = SaveDialog();
  dlg->setWindowTitle(ToQ(title));
  if (channelFolder) {
    const std::string folder = ChannelFolder();
    if (!folder.empty()) dlg->setDirectory(ToQ(folder));
  }
  if (!offered.empty()) dlg->selectFile(ToQ(offered));
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return std::nullopt;
  return FromQ(dlg->selectedFiles().first());
}

void TForm3::mniSaveSettingsClick() {
  const std::string offered = FileExists(SetupFileName) ? SetupFileName : std::string();
  const std::optional<std::string> name = RunSaveDialog("Save settings in: ", offered, true);
  if (!name) return;
  // A file that is no setup file is refused by the writer with its message;
  // the name of the last setup file stays then.
  if (WriteSetupFile(*name)) SetupFileName = *name;
}

void TForm3::mniResultfileClick() {
  if (const std::optional<std::string> name = RunSaveDialog("Export results of analysis to: ", {}, true))
    NameOutFile[0] = *name;
}

void TForm3::mniImageClick() {
  QFileDialog* dlg = SaveDialog();
  const QStringList filters = {"JPEG files (*.jpg)", "Bitmap (*.bmp)"};
  dlg->setNameFilters(filters);
  // The extension of a name typed without one follows the chosen filter.
  dlg->setDefaultSuffix(QString());
  std::optional<std::string> name = RunSaveDialog("Image of the QN-window", {}, false);
  dlg->setDefaultSuffix("bmp");
  if (!name) return;
  const int filterKind = filters.indexOf(dlg->selectedNameFilter()) + 1;
  if (LowerCaseExt(*name).empty()) *name += filterKind == 1 ? ".jpg" : ".bmp";
  SaveFormImage(*name, ImageKind(*name, filterKind), kImageQuality);
}

// What grab() shows, drawn straight into the 32-bit form the encoders read:
// grab() gives a pixmap with alpha whose conversion costs more than drawing.
QImage TForm3::ClientImage() const {
  const qreal ratio = client_->devicePixelRatio();
  QImage image(client_->size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  // Where nothing draws, grab() leaves transparency, which is black here.
  image.fill(0xFF000000u);
  client_->render(&image, QPoint(), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  return image;
}

bool TForm3::SaveFormImage(const std::string& fileName, int kind, int quality) {
  if (kind != 1 && kind != 2) return false;
  const QImage image = ClientImage();
  const auto* px = reinterpret_cast<const uint32_t*>(image.constBits());
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  std::string bytes, reason;
  if (kind == 1) {
    bytes = EncodeJpeg(px, image.width(), image.height(), stride, quality, reason);
  } else {
    bytes = EncodeBmp(px, image.width(), image.height(), stride);
    if (bytes.empty()) reason = "empty image";
  }
  if (bytes.empty()) {
    ui().IoError(fileName, reason);
    return false;
  }
  if (const int err = ReplaceFile(fileName, bytes, NewFileMode())) {
    ui().IoError(fileName, ErrnoText(err));
    return false;
  }
  return true;
}

namespace {

// The printer gives no reason of its own.
constexpr const char* kPrinterNotStarted = "The printer could not be started";
constexpr const char* kPrintingFailed = "Printing failed";

// The picture scaled to the printer's page; the reason of a failure, or null.
const char* PrintOnPage(QPrinter& printer, const QImage& image) {
  QPainter painter;
  if (!painter.begin(&printer)) return kPrinterNotStarted;
  const QRect page = painter.viewport();
  QSize size = image.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(image.rect());
  painter.drawImage(0, 0, image);
  if (!painter.end()) return kPrintingFailed;
  const QPrinter::PrinterState state = printer.printerState();
  return state == QPrinter::Error || state == QPrinter::Aborted ? kPrintingFailed : nullptr;
}

}  // namespace

bool TForm3::PrintWindow(QPrinter& printer) {
  const QImage image = ClientImage();
  const std::string target = FromQ(printer.outputFileName());
  if (target.empty()) {
    const char* failure = PrintOnPage(printer, image);
    if (failure) ui().IoError(FromQ(printer.printerName()), failure);
    return !failure;
  }
  // The printer writes its file in place and does not notice a failed
  // write: it prints into memory, and the file is replaced whole from there.
  const std::string failure = ReplaceFileThroughMemory(target, [&](const std::string& name) {
    printer.setOutputFileName(ToQ(name));
    const char* reason = PrintOnPage(printer, image);
    printer.setOutputFileName(ToQ(target));
    return std::string(reason ? reason : "");
  });
  if (!failure.empty()) ui().IoError(target, failure);
  return failure.empty();
}

void TForm3::Print1Click() {
  if (!PrintDialog1) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrintDialog1 = new QPrintDialog(printer_.get(), this);
    PrintDialog1->setObjectName("PrintDialog1");
    PrintDialog1->setWindowModality(Qt::WindowModal);
  }
  if (PrintDialog1->exec() == QDialog::Accepted) PrintWindow(*printer_);
}

void TForm3::mniExitClick() { close(); }

void TForm3::mniWinSizeClick() {
  if (!ChangeWindowHeights(this)) return;
  CreateChannelImages();
  GraphRoutines& routines = qn::Routines();
  routines.DrawAllChannels(true);
  routines.DrawAllCursors();
}

void TForm3::mniGridClick() { GridCommand(); }

void TForm3::mniRefreshTotClick() { ImgDblClick(); }

}  // namespace qn
