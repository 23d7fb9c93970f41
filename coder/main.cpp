#include <QApplication>

#include "coder/gui/Tarnivo.h"
#include "coder/gui/fmInfoCode.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtUi.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  qn::QtUi boxes;  // titled with the executable's name: the coder sets no title
  qn::SetUi(&boxes);
  qn::InstallWindowPlacement();  // every window shown wholly on its screen
  qn::coder::TForm1 form;
  auto* info = new qn::coder::TfrmInfoCode(&form);  // hidden until Info; goes with the form
  form.SetInfoWindow(info);
  form.show();
  return app.exec();
}
