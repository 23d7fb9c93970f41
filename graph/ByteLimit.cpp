#include "graph/ByteLimit.h"

#include <QLineEdit>
#include <QValidator>

namespace qn {

namespace {

class ByteLimitValidator : public QValidator {
 public:
  ByteLimitValidator(QLineEdit* edit, int maxBytes) : QValidator(edit), maxBytes_(maxBytes) {
    last_ = edit->text().toUtf8().size();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t.toUtf8().size(); });
  }
  // A text set from elsewhere may be longer (a foreign file's header): it
  // can still be shortened, never lengthened.
  State validate(QString& input, int&) const override {
    const qsizetype bytes = input.toUtf8().size();
    return bytes <= maxBytes_ || bytes < last_ ? Acceptable : Invalid;
  }

 private:
  int maxBytes_;
  qsizetype last_ = 0;
};

}  // namespace

void LimitToBytes(QLineEdit* edit, int maxBytes) {
  // Bytes are the limit, not characters.
  edit->setMaxLength(32767);
  edit->setValidator(new ByteLimitValidator(edit, maxBytes));
}

}  // namespace qn
