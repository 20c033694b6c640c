/*
 * Lists path segments, shows the details of the selected one and lets the user promote or demote
 * it. The work is done on map_, which Prepare creates afresh and Run discards once the window
 * closes. Selecting a row passes it to map_ and refreshes the details; Promote and Demote change
 * map_ and then rebuild the list from it. Only the Apply button calls ApplyWorkingCopy; Exit
 * closes without it.
 */
#include "toolpath/gui/frmPathMap.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QLabel* value_label(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setMinimumWidth(160);
  return label;
}
QPushButton* button(const char* caption, const char* name) {
  auto* b = new QPushButton(caption);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of them.
  b->setAutoDefault(false);
  return b;
}
}  // namespace

frmPathMap::frmPathMap(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Path Segments");
  lstPathSegments = new QListWidget;
  lstPathSegments->setObjectName("lstPathSegments");
  lstPathSegments->setMinimumSize(260, 320);

  lblPathOrSeg = value_label("lblPathOrSeg");
  lblSegmentName = value_label("lblSegmentName");
  lblStart = value_label("lblStart");
  lblEnd = value_label("lblEnd");
  lblCenter = value_label("lblCenter");
  lblZDepth = value_label("lblZDepth");
  lblFeedRate = value_label("lblFeedRate");
  auto* details = new QGroupBox;
  auto* grid = new QGridLayout(details);
  grid->addWidget(lblPathOrSeg, 0, 0, 1, 2);
  grid->addWidget(lblSegmentName, 1, 0, 1, 2);
  const char* captions[] = {"Starting Point:", "Ending Point:", "Center Point:", "Depth of Cut:", "Feed Rate:"};
  QLabel* values[] = {lblStart, lblEnd, lblCenter, lblZDepth, lblFeedRate};
  // Captions and values pair by index, so both arrays must keep the same order and length: k = 0
  // puts "Starting Point:" beside lblStart in row 2, and k = 4 ends at row 6.
  for (int k = 0; k < 5; ++k) {
    grid->addWidget(new QLabel(captions[k]), k + 2, 0);
    grid->addWidget(values[k], k + 2, 1);
  }
  // Row 7 is empty and takes the spare height, keeping rows 0 to 6 together at the top.
  grid->setRowStretch(7, 1);

  cmdPromote = button("&Promote", "cmdPromote");
  cmdDemote = button("&Demote", "cmdDemote");
  cmdApply = button("&Apply", "cmdApply");
  cmdExit = button("E&xit", "cmdExit");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdPromote);
  buttons->addWidget(cmdDemote);
  buttons->addStretch(1);
  buttons->addWidget(cmdApply);
  buttons->addWidget(cmdExit);

  auto* top = new QHBoxLayout;
  top->addWidget(lstPathSegments, 1);
  top->addWidget(details);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);

  connect(lstPathSegments, &QListWidget::currentRowChanged, this, [this](int row) {
    // map_ is empty outside Prepare and the end of Run, while the list keeps its rows, so a row
    // change can arrive with nothing to select in.
    if (!map_) return;
    map_->Select(row);
    ShowDetails();
  });
  connect(cmdPromote, &QPushButton::clicked, this, [this] {
    map_->Promote();
    FillList();
  });
  connect(cmdDemote, &QPushButton::clicked, this, [this] {
    map_->Demote();
    FillList();
  });
  connect(cmdApply, &QPushButton::clicked, this, [this] {
    // Must precede accept, since Run destroys map_ as soon as exec returns.
    map_->ApplyWorkingCopy();
    accept();
  });
  connect(cmdExit, &QPushButton::clicked, this, [this] { reject(); });
}

void frmPathMap::Prepare() {
  // Replaces any map left from an earlier Prepare, and must come before FillList, which reads it.
  map_.emplace();
  FillList();
}

void frmPathMap::Run() {
  Prepare();
  exec();
  map_.reset();
}

void frmPathMap::FillList() {
  {
    // Without the block, clearing a filled list would report row -1 and the handler would pass
    // that to Select, before Selected is read below to restore the row. The inner braces end the
    // block once the list is rebuilt.
    const QSignalBlocker block(lstPathSegments);
    lstPathSegments->clear();
    for (const std::string& row : map_->List()) lstPathSegments->addItem(QString::fromStdString(row));
    lstPathSegments->setCurrentRow(map_->Selected());
  }
  // The blocked signals did not refresh the labels, so it is done here.
  ShowDetails();
}

void frmPathMap::ShowDetails() {
  const auto d = map_->SelectedDetails();
  // The table holds pointers into d, so d must stay alive until the loop has run.
  const std::pair<QLabel*, const std::string*> shown[] = {
      {lblPathOrSeg, &d.path_or_seg}, {lblSegmentName, &d.name}, {lblStart, &d.start}, {lblEnd, &d.end},
      {lblCenter, &d.center},         {lblZDepth, &d.depth},     {lblFeedRate, &d.feed}};
  for (const auto& [label, text] : shown) label->setText(QString::fromStdString(*text));
}
