/*
 * Saves the screen picture as a numbered PCX file and shows a chosen PCX file again. Saving takes
 * its pixels from the source set by set_picture_source, and viewing hands the decoded picture to
 * the function held by show_picture_window(), so this code needs no window classes. The Tesk37_G
 * functions let file errors through; the frmMain commands turn the expected ones into messages and
 * leave the rest to the error report.
 */
#include "document/picture_commands.h"

#include <filesystem>
#include <system_error>

#include "document/file_state.h"
#include "platform/pcx.h"
#include "platform/plain_file.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace fs = std::filesystem;

namespace document {

PictureFiles& picture_files() {
  static PictureFiles* p = support::module_instance<PictureFiles>();
  return *p;
}

// Only the last digit of each number is kept: 7 gives "0" and "7", CAMPIC07.PCX; 123 gives the 2
// of "12" and the 3 of "123", CAMPIC23.PCX. Names therefore repeat after 100 pictures.
std::string picture_file_name(int count) {
  const std::string tens = std::to_string(count / 10);
  const std::string units = std::to_string(count);
  return "CAMPIC" + tens.substr(tens.size() - 1) + units.substr(units.size() - 1) + ".PCX";
}

// Pictures go beside the drawings.  A bare file name would land in the
// program's working folder, which on Linux is wherever it was started
// from and no place a user looks for a saved file.
std::string picture_folder() {
  const std::string dir = document::file_state().drawingdir;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be examined counts as absent and the
  // fallback is used, where the other overload would throw.
  if (!dir.empty() && fs::is_directory(platform::resolve_path(dir), ec)) {
    std::string real = platform::resolve_path(dir);
    if (real.back() != '/') real += '/';
    return real;
  }
  const std::string fallback = platform::drawing_dir();
  fs::create_directories(fallback, ec);  // a folder that cannot be made fails the write, which is reported
  return fallback;
}

namespace {
struct PictureSource {
  const platform::Picture* picture = nullptr;
};
PictureSource& picture_source() {
  static PictureSource* p = support::module_instance<PictureSource>();
  return *p;
}
}  // namespace

void set_picture_source(const platform::Picture* picture) { picture_source().picture = picture; }

std::function<void(const platform::RgbImage&, const std::string&)>& show_picture_window() {
  static std::function<void(const platform::RgbImage&, const std::string&)> show;
  return show;
}

}  // namespace document

namespace Tesk37_G {

// A missing source and a source without pixels both end as an empty image, so one test covers them
// before the file is touched.
bool StorePicture(const std::string& FileName) {
  const platform::Picture* screen = document::picture_source().picture;
  const platform::RgbImage pixels = screen ? screen->Pixels() : platform::RgbImage{};
  if (pixels.empty()) return false;
  platform::write_pcx(FileName, pixels);
  return true;
}

void ViewPicture(const std::string& FileName) {
  const platform::RgbImage picture = platform::read_pcx(FileName);
  // The file is read before the display function is looked at, so a bad file throws even when none
  // is installed; a good one is then simply not shown.
  if (auto& show = document::show_picture_window()) show(picture, FileName);
}

}  // namespace Tesk37_G

namespace frmMain {

namespace {
void tell_failure(const std::string& text) {
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation);
}
}  // namespace

void store_Picture() {
  auto& p = document::picture_files();
  try {
    p.picturefile = document::picture_file_name(p.picturecount);
    const std::string path = document::picture_folder() + p.picturefile;
    // The inner try gives a failed write a message with the path and the system's reason; other
    // exceptions pass to the outer handler.
    try {
      if (!Tesk37_G::StorePicture(path)) {
        tell_failure("There is no drawing picture to save.");
        return;
      }
    } catch (const std::system_error& e) {
      tell_failure("Picture could not be saved as: " + path + "\n" + e.code().message());
      return;
    }
    // Counted only after the write, so a failed save leaves its number for the next attempt.
    ++p.picturecount;
    int answer = 0;
    Tesk37_A::ask_user("Picture saved to disk as: " + path, 1, answer);
  } catch (...) {
    HuntERR31::Report("frmMain.store_Picture");
  }
}

void mnuFileSavePic_Click() { store_Picture(); }

void mnuFileViewPic_Click() {
  auto& s = document::file_state();
  try {
    // The dialog opens where Save Picture writes.
    s.chosenpath = support::ui().open_file_dialog(document::picture_folder(), "*.PCX", "PCX File Selector");
    // An empty choice ends the command here, before picturefile is changed, though chosenpath has
    // already been cleared.
    if (s.chosenpath.empty()) return;
    auto& p = document::picture_files();
    p.picturefile = s.chosenpath;
    try {
      Tesk37_G::ViewPicture(p.picturefile);
    } catch (const platform::FileRefused& e) {
      tell_failure(std::string("Picture could not be shown: ") + e.what());
    } catch (const std::system_error& e) {
      tell_failure("Picture could not be shown: " + p.picturefile + "\n" + e.code().message());
    } catch (const platform::PcxError& e) {
      tell_failure("Picture could not be shown: " + p.picturefile + "\n" + e.what());
    }
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFileViewPic_Click");
  }
}

}  // namespace frmMain
