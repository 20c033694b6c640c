// Save As through the real main window: a bare name is written as the
// drawing file rules give it, the same name on disk and in the status bar.
#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "model/records.h"
#include "model/tables.h"
#include "shell/frm_main.h"

namespace {

namespace fs = std::filesystem;
using MainWindowSaveAs = testing_support::MainWindowFixture;

TEST_F(MainWindowSaveAs, BareNameIsOneNameOnDiskAndOnScreen) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_LINE;
  t.sgattr[1] = 8;
  t.x1[1] = 2;
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, -0.125f, 2, -0.125f, 0, 0, -0.1f, 10, 100));
  const std::string dir = prog_ + "jobs/";
  fs::create_directories(dir);
  testing_support::ui().file_answers = {dir + "NAME"};
  tool("miSaveAs")->trigger();
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"NAME.CDM", "NAME.TPM"}));
  EXPECT_EQ(w().panel(1)->text().toStdString(), "Drawing:NAME.CDM");
}

}  // namespace
