/*
 * Works on a copy of the toolbar control's state. The constructor turns the open bars into check
 * marks in lstBars and the shown buttons into shown_. Choosing a bar rebuilds lstTools from
 * shown_, and a tick on a button is written straight back there, so ticks survive a move to
 * another bar. OK runs apply(), which hands it all to the control, and then closes; Cancel leaves
 * the control as it was.
 */
#include "shell/dlg_customize.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/bands.h"
#include "shell/toolbar_control.h"

namespace shell {
namespace {

// Removes the ampersands that mark an access key, which a list would show as they are: "Zoom &In"
// becomes "Zoom In".
QString plain(QString text) { return text.remove('&'); }

}  // namespace

dlgCustomize::dlgCustomize(ToolbarControl& control, QWidget* parent) : QDialog(parent), control_(control) {
  setObjectName("dlgCustomize");
  setWindowTitle("Customize");
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* bars_label = new QLabel("&Bars:", this);
  left->addWidget(bars_label);
  lstBars = new QListWidget(this);
  lstBars->setObjectName("lstBars");
  bars_label->setBuddy(lstBars);
  left->addWidget(lstBars);
  auto* right = new QVBoxLayout;
  auto* tools_label = new QLabel("B&uttons of the bar:", this);
  right->addWidget(tools_label);
  lstTools = new QListWidget(this);
  lstTools->setObjectName("lstTools");
  tools_label->setBuddy(lstTools);
  right->addWidget(lstTools);
  lists->addLayout(left);
  lists->addLayout(right);

  for (const QString& name : control_.toolbar_and_dock_names()) {
    const bool is_toolbar = !control_.bar_tools(name).isEmpty();
    if (!is_toolbar && !tool_window_available(name)) continue;  // no window to show in it
    auto* item = new QListWidgetItem(control_.band(name)->windowTitle(), lstBars);
    item->setData(Qt::UserRole, name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(control_.band_open(name) ? Qt::Checked : Qt::Unchecked);
    // Each button gets its entry here, even if its bar is never chosen, so apply() can write from
    // the map alone. A tool window has no buttons and adds none.
    for (const QString& tool : control_.bar_tools(name)) shown_[name][tool] = control_.bar_tool_shown(name, tool);
  }
  connect(lstBars, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    show_tools_of(item ? item->data(Qt::UserRole).toString() : QString());
  });
  connect(lstTools, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const QString bar = lstBars->currentItem() ? lstBars->currentItem()->data(Qt::UserRole).toString() : QString();
    if (!bar.isEmpty()) shown_[bar][item->data(Qt::UserRole).toString()] = item->checkState() == Qt::Checked;
  });

  auto* buttons = new QDialogButtonBox(this);
  cmdOK = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  cmdCancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cmdOK->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addWidget(buttons);
  // Comes after the connections, so that choosing the first bar fills lstTools.
  if (lstBars->count() > 0) lstBars->setCurrentRow(0);
}

void dlgCustomize::show_tools_of(const QString& bar) {
  // Filling the list would otherwise fire itemChanged. The setData call below would then store the
  // new item as unticked in shown_, just before its held tick is read from there.
  QSignalBlocker block(lstTools);
  lstTools->clear();
  for (const QString& tool : control_.bar_tools(bar)) {
    QAction* a = control_.tool(tool);
    if (!a) continue;
    auto* item = new QListWidgetItem(plain(a->text()), lstTools);
    item->setData(Qt::UserRole, tool);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(shown_[bar].value(tool, true) ? Qt::Checked : Qt::Unchecked);
  }
}

void dlgCustomize::apply() {
  for (auto bar = shown_.constBegin(); bar != shown_.constEnd(); ++bar)
    for (auto tool = bar->constBegin(); tool != bar->constEnd(); ++tool)
      control_.set_bar_tool_shown(bar.key(), tool.key(), tool.value());
  for (int i = 0; i < lstBars->count(); ++i) {
    QListWidgetItem* item = lstBars->item(i);
    control_.set_band_visible(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
  }
}

}  // namespace shell
