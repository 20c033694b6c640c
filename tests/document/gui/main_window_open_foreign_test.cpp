// File > Open on a file that is not a drawing, through the real main
// window: one plain message naming the file and what is wrong with it, no
// error report, and the drawing on the screen stays as it was.
#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

#include <string>

#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/frm_main.h"

namespace {

using MainWindowOpenForeign = testing_support::MainWindowFixture;

TEST_F(MainWindowOpenForeign, BinaryFileIsToldInOneMessageAndTheDrawingStays) {
  start_on_sample_plate();
  const auto& t = model::tables();
  const int entities = t.segcount;
  const std::string title = w().panel(1)->text().toStdString();
  ASSERT_GT(entities, 0);
  // Random-looking bytes with NULs and control characters, named as a drawing.
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 256);
  testing_support::write_file(prog_ + "CNC/NOISE.CDM", bytes);

  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ui.reports.clear();
  ui.file_answers = {prog_ + "CNC/NOISE.CDM"};
  tool("miOpen")->trigger();

  EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
  ASSERT_EQ(ui.boxes.size(), 1u);
  const std::string& text = ui.boxes[0].text;
  EXPECT_EQ(text.rfind("The file " + prog_ + "CNC/NOISE.CDM is not a drawing: it is not a text file", 0), 0u) << text;
  for (unsigned char c : text) EXPECT_GE(c, 0x20) << text;
  EXPECT_LT(text.size(), 300u) << "at most one line of the file is shown";
  // The sample plate is still the drawing, under its own name.
  EXPECT_EQ(t.segcount, entities);
  EXPECT_EQ(document::settings().currentfile, "PLATE.CDM");
  EXPECT_EQ(w().panel(1)->text().toStdString(), title);
}

}  // namespace
