// The print job on the core: the title block's layout on the page, the
// screen bitmap, and the temporary bitmap removed on every way out.
#include "display/print.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "common/test_support.h"
#include "display/state.h"
#include "display_fixture.h"
#include "support/errors.h"

using namespace display_test;
using ::testing::ElementsAre;

namespace {

// A print-preview control that writes down what it is given.
class FakeDocument : public platform::PrintDocument {
 public:
  int32_t width = 12240, height = 15840, mx = 720, my = 720;
  double text_height = 240;
  bool fail_at_end = false;
  bool chosen = true;
  std::vector<std::string> ops;
  int mode = -1;

  int32_t PageWidth() const override { return width; }
  int32_t PageHeight() const override { return height; }
  int32_t MarginX() const override { return mx; }
  int32_t MarginY() const override { return my; }
  int32_t ForeColor() const override { return 0; }
  void Line(int16_t, int16_t, int16_t, int16_t, int32_t, std::optional<int>) override { ops.push_back("Line"); }
  void Circle(int16_t, int16_t, float, std::optional<int32_t>, std::optional<float>, std::optional<float>,
              std::optional<float>) override {
    ops.push_back("Circle");
  }
  void Picture(const std::string& file, int x, int y) override {
    ops.push_back("Picture " + std::to_string(x) + " " + std::to_string(y) +
                  (std::filesystem::exists(file) ? " (file there)" : " (no file)"));
  }
  void SetOutputMode(int m) override {
    mode = m;
    ops.push_back("Mode " + std::to_string(m));
  }
  double TextHeight(const std::string&) override { return text_height; }
  void SetCurrentX(double x) override { x_ = x; }
  void SetCurrentY(double y) override { y_ = y; }
  void PrintText(const std::string& text) override { ops.push_back(num(x_) + "," + num(y_) + " " + text); }
  void LineOrBox(double x1, double y1, double x2, double y2, std::optional<int> style) override {
    ops.push_back("Box " + num(x1) + "," + num(y1) + " " + num(x2) + "," + num(y2) +
                  (style ? " style " + std::to_string(*style) : ""));
  }
  bool PrinterChosen() const override { return chosen; }
  void EndDoc() override {
    ops.push_back("EndDoc");
    if (fail_at_end) support::vb_raise(482, "PrintPreview1", "Printer error");
  }

 private:
  double x_ = 0, y_ = 0;
  static std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
};

// The screen picture, saving a small file as its bitmap.
class SavingPicture : public platform::RecordingPicture {
 public:
  bool SaveImage(const std::string& path) const override {
    std::ofstream(path) << "image";
    return true;
  }
};

class PrintTest : public DisplayTest {
 protected:
  SavingPicture saving;
  FakeDocument doc;

  void SetUp() override {
    DisplayTest::SetUp();
    display::set_screen_picture(&saving);
    display::set_print_control(&doc);
    auto& s = document::settings();
    s.drawingtitle = "Sample plate";
    s.partdimx = 4, s.partdimy = 3, s.partdimz = 0.25f;
    s.partmaterial = "Aluminum";
    s.currentfile = "PLATE.CDM";
    s.drawingrevision = "A";
    s.designername = "Ferrowen Mill";
    s.drawingdate = "12-12-2026";
  }
  void TearDown() override {
    display::set_print_control(nullptr);
    DisplayTest::TearDown();
  }
  std::string screenshot() { return display::main_fields().ScreenshotFile; }
};

TEST_F(PrintTest, TitleBlockOnALetterPageWithHalfInchMargins) {
  frmMain::PrintDrawing(1);
  // B = 15840 - 720 = 15120; W / 2 = 6120; rows 1.125 text heights apart.
  EXPECT_THAT(doc.ops,
              ElementsAre("Mode 1", "Box 5940,13500 11520,15120 style 1",                                    //
                          "6120,13635 Title: ", "7200,13635 Sample plate",                                   //
                          "6120,13905 Dimensions: ", "7200,13905 4", "8280,13905 3", "9360,13905 0.25",      //
                          "6120,14175 Material: ", "7200,14175 Aluminum",                                    //
                          "6120,14445 Filename: ", "7200,14445 PLATE.CDM",                                   //
                          "6120,14715 Revision: ", "7200,14715 A", "8280,14715 Ferrowen Mill", "9360,14715 12-12-2026",
                          "Picture 0 0 (file there)", "EndDoc"));
  EXPECT_FALSE(screenshot().empty());
  EXPECT_FALSE(std::filesystem::exists(screenshot()));  // removed at the end of the job
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

TEST_F(PrintTest, AnUntitledDrawingPrintsAnEmptyFileName) {
  document::settings().currentfile.clear();
  frmMain::mnuFilePrint_Click();
  EXPECT_EQ(doc.mode, 0);
  EXPECT_THAT(doc.ops, ::testing::Contains("6120,14445 Filename: "));
  EXPECT_THAT(doc.ops, ::testing::Contains("7200,14445 "));
}

TEST_F(PrintTest, AFailedJobRemovesItsBitmapAndIsReported) {
  doc.fail_at_end = true;
  frmMain::mnuPrintPreview_Click();
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  const std::string& report = testing_support::ui().reports[0];
  EXPECT_NE(report.find("Printer error"), std::string::npos);
  EXPECT_NE(report.find("frmMain.PrintDrawing(Output=1)"), std::string::npos);
  EXPECT_NE(report.find("frmMain.mnuPrintPreview_Click"), std::string::npos);
  EXPECT_FALSE(screenshot().empty());
  EXPECT_FALSE(std::filesystem::exists(screenshot()));
}

// Mended: paper more than 32767 twips tall (A2 portrait and larger) no
// longer overflows; the title block stands at the bottom right by the same
// rule as on smaller paper.  A1 portrait, 594 x 841 mm, is 33676 x 47679
// twips: B = 47679 - 720 = 46959, W / 2 = 16838.
TEST_F(PrintTest, TitleBlockOnAnA1Page) {
  doc.width = 33676, doc.height = 47679;
  frmMain::mnuFilePrint_Click();
  EXPECT_TRUE(testing_support::ui().reports.empty());
  EXPECT_THAT(doc.ops,
              ElementsAre("Mode 0", "Box 16658,45339 32956,46959 style 1",                                     //
                          "16838,45474 Title: ", "17918,45474 Sample plate",                                   //
                          "16838,45744 Dimensions: ", "17918,45744 4", "18998,45744 3", "20078,45744 0.25",    //
                          "16838,46014 Material: ", "17918,46014 Aluminum",                                    //
                          "16838,46284 Filename: ", "17918,46284 PLATE.CDM",                                   //
                          "16838,46554 Revision: ", "17918,46554 A", "18998,46554 Ferrowen Mill",
                          "20078,46554 12-12-2026", "Picture 0 0 (file there)", "EndDoc"));
}

// With no printer chosen yet, Print says where to choose one and starts no
// page (no bitmap either); the preview needs no printer and is shown.
TEST_F(PrintTest, WithNoPrinterChosenPrintSaysSoAndThePreviewIsShown) {
  doc.chosen = false;
  frmMain::mnuFilePrint_Click();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text,
            "No printer has been chosen.\n\nChoose a printer, or \"Print to File (PDF)\" and a file name, in "
            "Options > Printer Options, then print again.");
  EXPECT_TRUE(testing_support::ui().reports.empty());
  EXPECT_TRUE(doc.ops.empty());
  EXPECT_TRUE(screenshot().empty());
  frmMain::mnuPrintPreview_Click();
  EXPECT_EQ(doc.mode, 1);
  EXPECT_EQ(doc.ops.back(), "EndDoc");
  EXPECT_EQ(testing_support::ui().boxes.size(), 1u);
}

TEST_F(PrintTest, WithoutAPrintControlThePrinterIsMissing) {
  // A file of the same name as the last job's bitmap, now someone else's:
  // a job that fails before it made its own leaves it alone.
  const std::string earlier = testing_support::home() + "/TMPearlier.tmp";
  testing_support::write_file(earlier, "not ours");
  display::main_fields().ScreenshotFile = earlier;
  display::set_print_control(nullptr);
  frmMain::mnuFilePrint_Click();
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("Printer error"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(earlier));
}

}  // namespace
