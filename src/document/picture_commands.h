#pragma once
// The two picture commands of the File menu: Save Picture writes the
// drawing picture as it is on the screen to a PCX file beside the drawings,
// View Picture shows a chosen PCX file in a window of its own.  They have
// no toolbar tool; only the main window's File menu offers them.
#include <functional>
#include <string>

#include "platform/picture.h"
#include "platform/rgb_image.h"

namespace document {

struct PictureFiles {
  int picturecount = 0;     // Save Picture commands that wrote their file since start-up
  std::string picturefile;  // the picture file of the last Save Picture or View Picture
};
PictureFiles& picture_files();

// The picture file name of a Save Picture: "CAMPIC", the tens and units
// digits of count, ".PCX" (CAMPIC00.PCX to CAMPIC99.PCX, then again).
std::string picture_file_name(int count);

// The folder Save Picture writes to (with a trailing "/"): the current
// drawing's folder when it exists, else the program's drawing folder.
std::string picture_folder();

// How View Picture shows a picture read from a file (installed by the Qt
// layer; tests install their own).  Not reset between tests.
std::function<void(const platform::RgbImage& picture, const std::string& file)>& show_picture_window();

// The picture Save Picture writes: the screen picture, which
// display::set_screen_picture hands over as it is installed (nullptr: none,
// no pixels to save).  The caller keeps ownership.
void set_picture_source(const platform::Picture* picture);

}  // namespace document

namespace Tesk37_G {
// Writes the screen picture's pixels, (0, 0) to (width - 1, height - 1), to
// the file as a PCX picture.  False, with nothing written, when the screen
// keeps no pixels.  Throws std::system_error when the file cannot be written.
bool StorePicture(const std::string& FileName);
// Reads a PCX file and shows it.  Throws std::system_error when it cannot be
// read and platform::PcxError when it is not a picture this program reads.
void ViewPicture(const std::string& FileName);
}  // namespace Tesk37_G

namespace frmMain {
// Save Picture: writes picture_folder() + picture_file_name(picturecount)
// and then, only when the file was written, says "Picture saved to disk as: "
// and its full name.  No picture or a failed write is said as such.
void store_Picture();
void mnuFileSavePic_Click();
// View Picture: the "PCX File Selector" dialog, then the chosen file shown;
// a file that cannot be read is said as such.
void mnuFileViewPic_Click();
}  // namespace frmMain
