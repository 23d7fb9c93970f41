#include "platform/qt/FileDialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>

namespace qn {

QFileDialog* MakeFileDialog(QWidget* parent, bool save) {
  auto* d = new QFileDialog(parent);
  d->setOption(QFileDialog::DontUseNativeDialog, true);
  d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d->setFileMode(QFileDialog::AnyFile);
  FitFileDialog(*d);
  return d;
}

void FitFileDialog(QFileDialog& d) {
  auto* side = d.findChild<QListView*>("sidebar");
  auto* list = d.findChild<QTreeView*>("treeView");
  auto* split = d.findChild<QSplitter*>("splitter");
  if (!side || !list || !split) return;
  // Room for the longest place, its icon and the frame.
  const QFontMetrics sideFont(side->font());
  int sideWidth = 0;
  if (const QAbstractItemModel* m = side->model())
    for (int r = 0; r < m->rowCount(); ++r)
      sideWidth = std::max(sideWidth, sideFont.horizontalAdvance(m->index(r, 0).data().toString()));
  sideWidth +=
      side->iconSize().width() + 6 * side->frameWidth() + 16 + side->verticalScrollBar()->sizeHint().width();
  // Every column as wide as its title; the names keep the room Qt gives them.
  QHeaderView* header = list->header();
  int listWidth = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
    listWidth += header->sectionSize(c);
  }
  const int extra = d.width() - split->width();
  QSize want(std::max(d.width(), sideWidth + split->handleWidth() + listWidth + std::max(extra, 0)),
             d.height());
  // A list of some twenty lines.
  want.setHeight(std::max(want.height(), 30 * QFontMetrics(d.font()).height()));
  if (const QScreen* screen = d.screen()) {
    const QSize room = screen->availableGeometry().size() * 9 / 10;
    want = want.boundedTo(room);
  }
  d.resize(want);
  if (d.layout()) d.layout()->activate();
  split->setSizes({sideWidth, std::max(0, split->width() - sideWidth - split->handleWidth())});
}

}  // namespace qn
