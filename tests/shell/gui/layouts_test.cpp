// Toolbar layouts through the real main window: saved under a name,
// loaded back with their bands and checked tools, refused when they are
// not layouts; the customise dialog hides bars and buttons for good.
#include "shell/layouts.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_size_limit.h"
#include "common/not_plain_files.h"
#include "common/watchdog.h"
#include "document/settings.h"
#include "shell/dlg_customize.h"
#include "shell/gui/shell_fixture.h"
#include "support/module_data.h"

namespace {

using shell_test::when_modal;

class LayoutsTest : public shell_test::ShellFixture {
 protected:
  void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
  }
  QToolBar* bar(const char* name) { return qobject_cast<QToolBar*>(w().abMain().band(name)); }
  QListWidgetItem* item(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == text) return list->item(i);
    ADD_FAILURE() << text.toStdString() << " not listed";
    return nullptr;
  }
};

TEST_F(LayoutsTest, ASavedLayoutLoadedBackRestoresBandsAndCheckedTools) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& ab = w().abMain();
  ab.set_band_visible("barStatistics", false);
  ab.set_band_visible("Draw", false);
  tool("CGrid")->setChecked(true);
  tool("miEditSegsOrPaths")->trigger();
  settle();
  ui().file_answers = {prog_ + "mine"};
  tool("miSaveLayoutAs")->trigger();
  const std::string saved = prog_ + "mine.tb3";
  ASSERT_TRUE(std::filesystem::exists(saved)) << "the layout extension completes a bare name";
  ASSERT_EQ(ui().dialog_requests.size(), 1u);
  EXPECT_FALSE(ui().dialog_requests[0].asks_before_replacing) << "the program asks, after the name is settled";
  EXPECT_EQ(ui().dialogs, std::vector<std::string>{"save:Save Layout As"});

  // Changed after the save ...
  ab.set_band_visible("barStatistics", true);
  ab.set_band_visible("Draw", true);
  tool("CGrid")->setChecked(false);
  tool("miEditSegsOrPaths")->trigger();
  settle();
  const int16_t cursor_grid = document::settings().cursorgridf;

  // ... and loaded back.
  ui().file_answers = {saved};
  tool("miLoadLayout")->trigger();
  settle();
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  EXPECT_FALSE(ab.band_open("barStatistics"));
  EXPECT_NE(ab.hosted_window("barStatistics"), nullptr) << "the statistics window is attached, its band closed";
  EXPECT_TRUE(bar("Draw")->isHidden());
  EXPECT_TRUE(tool("CGrid")->isChecked());
  EXPECT_TRUE(tool("miEditSegsOrPaths")->isChecked());
  EXPECT_TRUE(tool("miRevPath")->isVisible()) << "tool visibility comes back with the layout";
  EXPECT_EQ(document::settings().cursorgridf, cursor_grid) << "only start-up reads the switches back";
}

TEST_F(LayoutsTest, WhatIsNotALayoutIsRefusedAndCancelShowsNothing) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  ui().boxes.clear();
  ui().file_answers = {""};
  tool("miLoadLayout")->trigger();
  EXPECT_TRUE(ui().boxes.empty());
  ui().file_answers = {""};
  tool("miSaveLayoutAs")->trigger();
  EXPECT_TRUE(ui().boxes.empty());

  const std::string bad = prog_ + "bad.tb3";
  for (const char* content : {"just some text\n", "FERROWEN LAYOUT 1\nband Draw visible=0\nstate 00ff00\n"}) {
    testing_support::write_file(bad, content);
    ui().boxes.clear();
    ui().file_answers = {bad};
    tool("miLoadLayout")->trigger();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Layout could not be loaded"}) << content;
    EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(ui().boxes[0].buttons, support::MsgButtons::OK);
    EXPECT_FALSE(bar("Draw")->isHidden()) << "nothing of a bad layout is taken";
  }
  EXPECT_EQ(ui().dialogs.back(), "open:Load Layout");
}

// The dialog lists every file: a layout saved over one (in any letter
// case, with or without the extension) asks first, and No keeps it.
TEST_F(LayoutsTest, SavingOverAFileAsksFirstAndNoKeepsIt) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string kept = prog_ + "CNC/mine.tb3";
  testing_support::write_file(kept, "not to be lost\r\n");
  const std::string question = "mine.tb3 already exists in " + prog_ + "CNC.\nDo you want to replace it?";
  ui().boxes.clear();
  ui().answers = {support::MsgResult::No};
  ui().file_answers = {prog_ + "CNC/MINE"};
  tool("miSaveLayoutAs")->trigger();
  EXPECT_EQ(box_texts(), std::vector<std::string>{question});
  EXPECT_EQ(ui().boxes[0].title, "Save Layout As");
  EXPECT_EQ(testing_support::read_file(kept), "not to be lost\r\n");
  EXPECT_EQ(ui().dialogs, (std::vector<std::string>{"save:Save Layout As", "save:Save Layout As"}))
      << "No goes back to the dialog";

  ui().boxes.clear();
  ui().answers = {support::MsgResult::Yes};
  ui().file_answers = {prog_ + "CNC/mine.TB3"};
  tool("miSaveLayoutAs")->trigger();
  EXPECT_EQ(box_texts(), std::vector<std::string>{question});
  EXPECT_EQ(testing_support::read_file(kept).rfind("FERROWEN LAYOUT", 0), 0u) << "replaced by the layout";
  EXPECT_FALSE(std::filesystem::exists(prog_ + "CNC/mine.TB3"));
}

// A pipe, a link to a device, a folder or a socket chosen as a layout is
// refused at once, saying what it is, and nothing of the layout changes.
TEST_F(LayoutsTest, WhatIsNoPlainFileIsRefusedAtOnceSayingWhatItIs) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string path = prog_ + "handed/shop.tb3";
  for (const auto& kind : testing_support::not_plain_files()) {
    SCOPED_TRACE(kind.what);
    testing_support::put_not_plain(kind, path);
    ui().boxes.clear();
    ui().file_answers = {path};
    {
      testing_support::Watchdog watchdog(std::string("Load Layout of ") + kind.what);
      tool("miLoadLayout")->trigger();
    }
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Layout could not be loaded\n\n" + path + " is " + kind.is +
                                                    ", not a layout file: it was not read."});
    EXPECT_FALSE(bar("Draw")->isHidden());
  }
}

TEST_F(LayoutsTest, TheCustomiseDialogHidesABarAndAButtonAndTheLayoutKeepsThem) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  // Cancel changes nothing.
  when_modal<shell::dlgCustomize>([this](shell::dlgCustomize* d) {
    item(d->lstBars, "Draw")->setCheckState(Qt::Unchecked);
    d->cmdCancel->click();
  });
  tool("miCustomize")->trigger();
  settle();
  EXPECT_FALSE(bar("Draw")->isHidden());

  when_modal<shell::dlgCustomize>([this](shell::dlgCustomize* d) {
    item(d->lstBars, "Draw")->setCheckState(Qt::Unchecked);
    d->lstBars->setCurrentItem(item(d->lstBars, "Standard"));
    item(d->lstTools, "Open...")->setCheckState(Qt::Unchecked);
    d->cmdOK->click();
  });
  tool("miCustomize")->trigger();
  settle();
  EXPECT_TRUE(bar("Draw")->isHidden());
  EXPECT_FALSE(bar("Standard")->actions().contains(tool("miOpen")));
  EXPECT_TRUE(w().abMain().band("miFile")->actions().contains(tool("miOpen"))) << "the menu keeps it";
  EXPECT_TRUE(tool("miOpen")->isVisible());

  // Kept between runs in "Layout.tb3".
  w().close();
  window_ = std::make_unique<shell::MainWindow>();
  support::reset_all_module_data();
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  settle();
  EXPECT_TRUE(bar("Draw")->isHidden());
  EXPECT_FALSE(bar("Standard")->actions().contains(tool("miOpen")));

  // Put back in its place.
  when_modal<shell::dlgCustomize>([this](shell::dlgCustomize* d) {
    item(d->lstBars, "Draw")->setCheckState(Qt::Checked);
    d->lstBars->setCurrentItem(item(d->lstBars, "Standard"));
    item(d->lstTools, "Open...")->setCheckState(Qt::Checked);
    d->cmdOK->click();
  });
  tool("miCustomize")->trigger();
  settle();
  EXPECT_FALSE(bar("Draw")->isHidden());
  const QList<QAction*> standard = bar("Standard")->actions();
  ASSERT_GE(standard.size(), 2);
  EXPECT_EQ(standard[0], tool("miNew"));
  EXPECT_EQ(standard[1], tool("miOpen"));
}

}  // namespace

namespace {

// Mended: the layout saved at close goes to a new file that replaces the
// old one only when complete.  On a full disk (a write past the file size
// limit, refused as a full disk refuses it) the user is told why and the
// layout saved before stays whole, so the next start keeps the user's
// arrangement; before, the close left an empty file and said nothing.
TEST_F(LayoutsTest, ALayoutThatCannotBeSavedAtCloseIsReportedAndTheOldOneStays) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string layout = prog_ + "Layout.tb3";
  w().abMain().save_layout(QString::fromStdString(layout));
  const std::string old = testing_support::read_file(layout);
  ASSERT_GT(old.size(), 1000u);
  w().abMain().set_band_visible("Draw", false);
  settle();
  ui().boxes.clear();
  {
    testing_support::FileSizeLimit full(1000);
    w().close();
  }
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "Layout could not be saved\r\n\r\n" + layout + ": File too large");
  EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(testing_support::read_file(layout), old);
  int files = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(prog_))
    files += f.path().filename().string().find("Layout.tb3") != std::string::npos;
  EXPECT_EQ(files, 1) << "no temporary file left";

  // The next start has the arrangement saved before.
  window_ = std::make_unique<shell::MainWindow>();
  support::reset_all_module_data();
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  settle();
  EXPECT_FALSE(bar("Draw")->isHidden());
}

}  // namespace
