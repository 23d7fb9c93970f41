#pragma once
// The statistics of the active slot's working section F4..F5 as painted
// lines, with an export into the statistics file.

#include <QDialog>
#include <string>
#include <vector>

#include "engine/QNChDat.h"
#include "graph/core/StatisticsCommands.h"

class QPushButton;

namespace qn {

class TfrmStatistics : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmStatistics(QWidget* owner = nullptr);
  ~TfrmStatistics() override;

  // Made at the first activation.
  QPushButton* btnOK = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnHelp = nullptr;

  void FormCreate();
  // Size and buttons; the statistics only the first time.
  void FormActivate();
  void btnOKClick();
  void btnHelpClick();
  void btnExportClick();
  void FormClose();

  int LineHeight() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void done(int result) override;
};

// The window while it is open; null otherwise.
extern TfrmStatistics* frmStatistics;

// What the last window computed; kept after it is freed.
extern SectionStatistics StatisticsResults;
extern double StatisticsMedian;

}  // namespace qn
