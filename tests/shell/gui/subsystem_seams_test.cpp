// What the subsystems reach of the shell without including it: the
// procedures by name the shell's tools run, and the main window as host of
// their windows.
#include <gtest/gtest.h>

#include <QObject>
#include <tuple>
#include <vector>

#include "common/main_window_fixture.h"
#include "display/gui/picture_widget.h"
#include "shell/frm_main.h"
#include "support/gui/main_window_host.h"
#include "support/procedures.h"

namespace {

// A tool runs what is registered in support under its procedure's name,
// whether the name is a subsystem's or one of the shell's own, and is
// enabled only while something is registered.
TEST(ProcedureSeam, TheShellsToolsRunWhatIsRegisteredInSupport) {
  struct Case {
    const char* tool;
    const char* procedure;
  } cases[] = {
      {"miZoomWindow", "frmMain.mnuViewZoomWindow_Click"},  // registered by a subsystem
      {"miOpen", "frmMain.mnuFileOpen_Click"},              // the shell's own table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    shell::install_commands();
    EXPECT_EQ(frmMain::procedure_of_tool(c.tool), c.procedure);
    int runs = 0;
    support::Procedure kept = support::register_procedure(c.procedure, [&] { ++runs; });
    ASSERT_TRUE(kept);  // the program's own procedure was in place
    EXPECT_TRUE(frmMain::tool_has_handler(c.tool));
    frmMain::abMain_ToolClick(c.tool);
    EXPECT_TRUE(frmMain::run_procedure(c.procedure));
    EXPECT_EQ(runs, 2);

    support::register_procedure(c.procedure, nullptr);
    EXPECT_FALSE(frmMain::tool_has_handler(c.tool));
    EXPECT_FALSE(frmMain::run_procedure(c.procedure));
    support::register_procedure(c.procedure, kept);
    EXPECT_TRUE(frmMain::tool_has_handler(c.tool));
  }
}

class MainWindowHostTest : public testing_support::MainWindowFixture {};

TEST_F(MainWindowHostTest, TheMainWindowHostsWhileItExistsAndReportsItsBands) {
  support::MainWindowHost* host = support::main_window_host();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->window(), &w());
  EXPECT_EQ(host->drawing(), w().picDrawing());
  EXPECT_TRUE(host->band_names().contains("barText"));
  EXPECT_EQ(host->band("barText"), w().abMain().band("barText"));
  EXPECT_EQ(host->band("noSuchBand"), nullptr);

  // Band events reach a watcher with the band's widget while its context lives.
  std::vector<std::tuple<QString, QWidget*, bool>> seen;
  auto* context = new QObject;
  host->watch_bands(context, [&](const QString& name, QWidget* band, bool opened) {
    seen.emplace_back(name, band, opened);
  });
  emit w().abMain().bandClose("barText");
  emit w().abMain().bandOpen("barStatistics");
  const std::vector<std::tuple<QString, QWidget*, bool>> expected = {
      {"barText", w().abMain().band("barText"), false},
      {"barStatistics", w().abMain().band("barStatistics"), true},
  };
  EXPECT_EQ(seen, expected);
  delete context;
  emit w().abMain().bandClose("barText");
  EXPECT_EQ(seen.size(), 2u);

  window_.reset();
  EXPECT_EQ(support::main_window_host(), nullptr);
}

}  // namespace
