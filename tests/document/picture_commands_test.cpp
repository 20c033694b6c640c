#include "document/picture_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_support.h"
#include "display/targets.h"
#include "document/settings.h"
#include "platform/pcx.h"
#include "platform/program_folder.h"
#include "platform/recording_picture.h"

namespace fs = std::filesystem;

namespace {

// A screen that keeps pixels: 3 x 2, each pixel a colour of its own.
struct PixelPicture : platform::RecordingPicture {
  platform::RgbImage pixels{3, 2, {1, 2, 3, 200, 201, 202, 7, 8, 9, 255, 255, 255, 0, 0, 0, 192, 192, 192}};
  platform::RgbImage Pixels() const override { return pixels; }
};

class PictureCommands : public ::testing::Test {
 protected:
  PixelPicture screen;
  std::string dir = testing_support::home() + "/pictures/CNC/";
  std::vector<std::pair<platform::RgbImage, std::string>> shown;
  std::function<void(const platform::RgbImage&, const std::string&)> old_show;

  void SetUp() override {
    fs::remove_all(testing_support::home() + "/pictures");
    fs::create_directories(dir);
    document::settings().drawingdir = dir;
    old_show = document::show_picture_window();
    document::show_picture_window() = [this](const platform::RgbImage& p, const std::string& f) {
      shown.emplace_back(p, f);
    };
  }
  void TearDown() override {
    display::set_screen_picture(nullptr);
    document::show_picture_window() = old_show;
  }

  std::vector<std::string> box_texts() {
    std::vector<std::string> v;
    for (const auto& b : testing_support::ui().boxes) v.push_back(b.text);
    return v;
  }
};

TEST(PictureFileName, RunsFromCampic00ToCampic99AndStartsAgain) {
  const struct {
    int count;
    const char* name;
  } cases[] = {{0, "CAMPIC00.PCX"}, {9, "CAMPIC09.PCX"},   {10, "CAMPIC10.PCX"},
               {99, "CAMPIC99.PCX"}, {100, "CAMPIC00.PCX"}, {123, "CAMPIC23.PCX"}};
  for (const auto& c : cases) EXPECT_EQ(document::picture_file_name(c.count), c.name) << c.count;
}

TEST_F(PictureCommands, SavePictureWritesTheScreenAsPcxBesideTheDrawingsAndThenSaysWhere) {
  display::set_screen_picture(&screen);
  frmMain::mnuFileSavePic_Click();
  frmMain::mnuFileSavePic_Click();
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Picture saved to disk as: " + dir + "CAMPIC00.PCX",
                                                   "Picture saved to disk as: " + dir + "CAMPIC01.PCX"}));
  EXPECT_EQ(platform::read_pcx(dir + "CAMPIC00.PCX"), screen.pixels);
  EXPECT_EQ(platform::read_pcx(dir + "CAMPIC01.PCX"), screen.pixels);
  EXPECT_EQ(document::picture_files().picturecount, 2);
  EXPECT_EQ(document::picture_files().picturefile, "CAMPIC01.PCX");
}

TEST_F(PictureCommands, WithoutADrawingFolderThePictureGoesToTheProgramsDrawingFolder) {
  display::set_screen_picture(&screen);
  document::settings().drawingdir = testing_support::home() + "/pictures/gone/";
  frmMain::store_Picture();
  const std::string path = platform::drawing_dir() + "CAMPIC00.PCX";
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Picture saved to disk as: " + path});
  EXPECT_EQ(platform::read_pcx(path), screen.pixels);
  fs::remove(path);
}

TEST_F(PictureCommands, NoPictureOnTheScreenIsSaidAndNothingIsWritten) {
  // The headless screen keeps no pixels.
  frmMain::store_Picture();
  EXPECT_EQ(box_texts(), std::vector<std::string>{"There is no drawing picture to save."});
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(document::picture_files().picturecount, 0);
}

TEST_F(PictureCommands, AFailedWriteIsSaidAndTheNextTryTakesTheSameName) {
  display::set_screen_picture(&screen);
  fs::create_directory(dir + "CAMPIC00.PCX");  // a folder in the file's place
  frmMain::store_Picture();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "Picture could not be saved as: " + dir + "CAMPIC00.PCX\nIs a directory");
  EXPECT_EQ(testing_support::ui().boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(document::picture_files().picturecount, 0);

  fs::remove(dir + "CAMPIC00.PCX");
  frmMain::store_Picture();
  EXPECT_EQ(box_texts().back(), "Picture saved to disk as: " + dir + "CAMPIC00.PCX");
}

TEST_F(PictureCommands, ViewPictureShowsTheChosenFile) {
  platform::write_pcx(dir + "shot.pcx", screen.pixels);
  testing_support::ui().file_answers.push_back(dir + "shot.pcx");
  frmMain::mnuFileViewPic_Click();
  EXPECT_EQ(testing_support::ui().dialogs, std::vector<std::string>{"open:PCX File Selector"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, screen.pixels);
  EXPECT_EQ(shown[0].second, dir + "shot.pcx");
  EXPECT_EQ(document::picture_files().picturefile, dir + "shot.pcx");
  EXPECT_EQ(document::settings().chosenpath, dir + "shot.pcx");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(PictureCommands, ViewPictureCancelledDoesNothing) {
  document::picture_files().picturefile = "CAMPIC03.PCX";
  frmMain::mnuFileViewPic_Click();  // the scripted dialog answers "" (cancel)
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_EQ(document::picture_files().picturefile, "CAMPIC03.PCX");
}

TEST_F(PictureCommands, ViewPictureOfAFileItCannotReadSaysWhyAndShowsNothing) {
  testing_support::write_file(dir + "notes.pcx", "just some text, not a picture at all, but long enough to pass "
                                                 "the length test of the header, which wants 128 bytes in all, so "
                                                 "here are a few more words");
  const struct {
    std::string file;
    std::string text;
  } cases[] = {
      {dir + "notes.pcx", "Picture could not be shown: " + dir + "notes.pcx\nthe file is not a PCX picture"},
      {dir + "none.pcx", "Picture could not be shown: " + dir + "none.pcx\nNo such file or directory"},
  };
  for (const auto& c : cases) {
    testing_support::ui().boxes.clear();
    testing_support::ui().file_answers.push_back(c.file);
    frmMain::mnuFileViewPic_Click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{c.text});
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

}  // namespace
