#include <QApplication>

#include "coder/gui/Tarnivo.h"
#include "coder/gui/fmInfoCode.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  qn::coder::TForm1 form;
  auto* info = new qn::coder::TfrmInfoCode(&form);  // hidden until Info; goes with the form
  form.SetInfoWindow(info);
  form.show();
  return app.exec();
}
