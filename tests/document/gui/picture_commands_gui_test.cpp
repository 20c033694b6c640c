// The picture commands on the real drawing picture and the main window's
// File menu, offscreen.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/test_support.h"
#include "display/gui/picture_widget.h"
#include "display/targets.h"
#include "document/gui/picture_window.h"
#include "document/picture_commands.h"
#include "document/settings.h"
#include "platform/pcx.h"
#include "shell/main_window.h"

namespace fs = std::filesystem;

namespace {

// Draws a known scene on an offscreen picture widget, registers it as the screen picture, and
// checks that saving and viewing it keep the pixels. One test saves and reads the file back, one
// builds the viewing window straight from pixels, and one goes through the main window's File
// menu. They share the folder that SetUp empties and makes the drawing folder, so the first save
// of each test is named CAMPIC00.PCX.
class PictureCommandsGui : public ::testing::Test {
 protected:
  display::PictureWidget widget;
  std::string dir = testing_support::home() + "/picture-gui/";

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    document::settings().drawingdir = dir;
    // An odd width, so the file's lines carry a pad byte.
    widget.Resize(101, 57);
    display::set_screen_picture(&widget);
    widget.SetScaleLeft(0);
    // With a top of 57 and a height of -57, y grows upwards from the bottom edge, one unit to a
    // pixel.
    widget.SetScaleTop(57);
    widget.SetScaleWidth(101);
    widget.SetScaleHeight(-57);
    widget.Line(0, 0, 100, 56, 255);
    widget.Line(0, 56, 100, 0, 0xC0C0C0);
    widget.Box(10, 10, 40, 30, 0x00FF00, true);
    widget.Box(60, 5, 95, 50, 0xFF0080, false);
    widget.SetFillStyle(0);
    widget.SetFillColor(0x123456);
    widget.Circle(70, 30, 12, 0x0000C8);
    widget.PrintText(5, 50, "CAMPIC");
  }
  // The widget is destroyed with the fixture, so the global pointer to it must be cleared first.
  void TearDown() override { display::set_screen_picture(nullptr); }

  // Both sides of a comparison are brought to this one format, so that only the pixels decide it,
  // not how each image is stored.
  QImage screen_rgb() { return widget.image().convertToFormat(QImage::Format_RGB888); }
};

TEST_F(PictureCommandsGui, SavedPictureReadsBackPixelForPixel) {
  // Image rows count down from the top: row 37 is y = 57 - 37 = 20, and (25, 20) lies in the box
  // from (10, 10) to (40, 30).
  ASSERT_EQ(widget.image().pixel(25, 37), qRgb(0, 255, 0));  // inside the filled box
  frmMain::store_Picture();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "Picture saved to disk as: " + dir + "CAMPIC00.PCX");
  const platform::RgbImage read = platform::read_pcx(dir + "CAMPIC00.PCX");
  ASSERT_EQ(read.width, 101);
  ASSERT_EQ(read.height, 57);
  EXPECT_EQ(document::to_qimage(read), screen_rgb());
}

TEST_F(PictureCommandsGui, ThePictureWindowShowsThePixelsOfTheFile) {
  const platform::RgbImage pixels = widget.Pixels();
  // Nothing in this test writes CAMPIC07.PCX: the picture must come from the pixels passed, and
  // the path serves for the title. Without a parent, the window is owned by the pointer here.
  std::unique_ptr<QDialog> w(document::make_picture_window(nullptr, pixels, dir + "CAMPIC07.PCX"));
  EXPECT_EQ(w->windowTitle(), "CAMPIC07.PCX");
  auto* label = w->findChild<QLabel*>("imgPicture");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_RGB888), screen_rgb());
}

TEST_F(PictureCommandsGui, TheFileMenuOffersBothCommandsWithoutToolbarTools) {
  // The main window starts in a program folder of its own.
  struct HomeGuard {
    // Declared before the main window and so destroyed after it; the destructor puts the home back
    // even when an ASSERT leaves the test early.
    explicit HomeGuard(const std::string& home) { setenv("FERROWEN_HOME", home.c_str(), 1); }
    ~HomeGuard() { setenv("FERROWEN_HOME", testing_support::home().c_str(), 1); }
  } home(dir + "home");
  {
    shell::MainWindow main;
    // Set again once the window is built, so that the save takes the fixture's widget, the one
    // screen_rgb() reads.
    display::set_screen_picture(&widget);
    auto* file = qobject_cast<QMenu*>(main.abMain().band("miFile"));
    ASSERT_NE(file, nullptr);
    QAction* save = main.findChild<QAction*>("mnuFileSavePic");
    QAction* view = main.findChild<QAction*>("mnuFileViewPic");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(file->actions().contains(save));
    EXPECT_TRUE(file->actions().contains(view));
    EXPECT_EQ(main.abMain().tool("mnuFileSavePic"), nullptr);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(view->isEnabled());

    save->trigger();
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].text, "Picture saved to disk as: " + dir + "CAMPIC00.PCX");

    // View Picture shows the saved file in its own modal window.
    QImage shown;
    QString title;
    // Queued before the trigger, which does not return while the modal window is open: the timer
    // fires inside that window's event loop, copies what it shows and closes it. If no dialog is
    // up, title and shown stay empty and the checks below fail.
    QTimer::singleShot(0, [&] {
      if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        title = w->windowTitle();
        if (auto* label = w->findChild<QLabel*>("imgPicture")) shown = label->pixmap().toImage();
        w->accept();
      }
    });
    testing_support::ui().file_answers.push_back(dir + "CAMPIC00.PCX");
    view->trigger();
    EXPECT_EQ(title, "CAMPIC00.PCX");
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB888), screen_rgb());
  }
}

}  // namespace
