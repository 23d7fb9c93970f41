#include "platform/qt/FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace qn {

namespace {

// The list's columns after the name: size, type, date.
constexpr int kFirstDetail = 1;

// The widest text each column shows for an ordinary file.
QString WidestDetail(int column) {
  switch (column) {
    case 1: return "1023.99 KiB";
    case 2: return "plain text document";
    case 3:
      return QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)),
                                        QLocale::ShortFormat);
    default: return {};
  }
}

// Widens the detail columns to what they show, never narrower than before.
void WidenDetails(QTreeView* list, bool fromRows) {
  QHeaderView* header = list->header();
  const int pad = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
  const QFontMetrics fm(list->font());
  for (int c = kFirstDetail; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    int need = std::max(header->sectionSizeHint(c), fm.horizontalAdvance(WidestDetail(c)) + pad);
    if (fromRows) need = std::max(need, static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c));
    if (need > header->sectionSize(c)) header->resizeSection(c, need);
  }
}

}  // namespace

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
  // Room for the longest place beside its icon, as the list draws it.
  const int sideWidth =
      static_cast<QAbstractItemView*>(side)->sizeHintForColumn(0) + 2 * side->frameWidth() + 8;
  WidenDetails(list, false);
  // A folder's files come in later: their sizes, types and dates widen the
  // columns again.
  if (auto* files = qobject_cast<QFileSystemModel*>(list->model()))
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] { WidenDetails(list, true); });
  QHeaderView* header = list->header();
  int listWidth = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < header->count(); ++c)
    if (!header->isSectionHidden(c)) listWidth += header->sectionSize(c);
  // The dialog around the splitter: its margins and the buttons beside.
  if (d.layout()) d.layout()->activate();
  const int around = std::max(0, d.width() - split->width());
  QSize want(std::max(d.width(), around + sideWidth + split->handleWidth() + listWidth),
             std::max(d.height(), 30 * QFontMetrics(d.font()).height()));
  if (const QScreen* screen = d.screen()) want = want.boundedTo(screen->availableGeometry().size() * 9 / 10);
  d.resize(want);
  if (d.layout()) d.layout()->activate();
  split->setSizes({sideWidth, std::max(0, split->width() - sideWidth - split->handleWidth())});
}

}  // namespace qn
