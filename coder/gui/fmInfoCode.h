#pragma once
// The coder's information window: a short explanation in an editable memo.

#include <QWidget>

class QPlainTextEdit;

namespace qn::coder {

class TfrmInfoCode : public QWidget {
  Q_OBJECT

 public:
  // Shown as a window of its own; closes with the coder window.
  explicit TfrmInfoCode(QWidget* owner = nullptr);

 private:
  void FormCreate();

  QPlainTextEdit* Memo1;
};

}  // namespace qn::coder
