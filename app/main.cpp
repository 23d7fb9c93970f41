/*
 * Starts the program. The Qt user interface, the regional settings, the text renderer, the
 * activation tracker and the window placement are all installed before the main dialog is built.
 * The dialog deletes itself when it closes. A failed launch releases the help viewer and the user
 * interface and returns 1. Otherwise the event loop runs and the same teardown follows.
 */
#include "app/QnApplication.h"
#include "app/Unit1.h"
#include "graph/Unit3.h"
#include "graph/fmAppendOverwr.h"
#include "graph/fmCntEvts.h"
#include "graph/fmHelp.h"
#include "graph/fmStretchTime.h"
#include "platform/qt/Activation.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtUi.h"

int main(int argc, char** argv) {
  qn::QnApplication app(argc, argv);
  qn::SetApplicationTitle(app);
  qn::QtUi ui;
  qn::SetUi(&ui);
  qn::InstallGraphDialogs(ui);
  qn::InitRegionalSettings();
  qn::InstallQtTextRenderer();
  qn::InstallActivationTracker();
  qn::InstallWindowPlacement();

  auto* form = new qn::TForm1;
  qn::InstallHelpViewer(ui);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->openGraphWindow = [](qn::TForm1& owner) { return qn::OpenGraphWindow(&owner); };
  if (!form->Launched()) {
    delete form;
    qn::ReleaseHelpViewer();
    qn::SetUi(nullptr);
    return 1;
  }
  // These two dialogs are made only after a successful launch, so the early return never has to
  // free them.
  qn::frmStretchTime = new qn::TfrmStretchTime(form);
  qn::frmCntEvts = new qn::TfrmCntEvts;
  form->show();
  const int rc = app.exec();
  qn::ReleaseHelpViewer();
  delete qn::frmCntEvts;
  qn::frmCntEvts = nullptr;
  qn::SetUi(nullptr);
  return rc;
}
