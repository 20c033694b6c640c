// A drawing saved again with only its outline changed: its path file is
// written with the bytes it already holds.  Stopped at any call on the file
// system (the call failing, or the program killed before it and the open
// that settles what it left failing at any of its own calls), the save is
// finished or undone when the drawing is opened again, and the path file
// is there with its bytes whatever was done: a path file that holds its
// new bytes while its old file was not kept yet was never replaced, and an
// undo leaves it alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "common/file_calls.h"
#include "common/test_support.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/tables.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

namespace {

TEST(SaveWithTheSamePaths, StoppedAnywhereThePathFileKeepsItsBytes) {
  // The pair as this program writes it: the golden bracket saved once.
  const std::string first = testing_support::home() + "/same-paths-first/";
  fs::remove_all(first);
  write_file(first + "PLATE.CDM", read_file(testing_support::fixture("document/golden/BRACKET.CDM")));
  write_file(first + "PLATE.TPM", read_file(testing_support::fixture("document/golden/BRACKET.TPM")));
  ASSERT_TRUE(document_test::open_drawing(first, "PLATE.CDM"));
  ASSERT_TRUE(frmMain::save_Drawing());
  const std::string old_drawing = read_file(first + "PLATE.CDM"), paths = read_file(first + "PLATE.TPM");
  ASSERT_EQ(model::tables().pathcount, 3);

  const std::string dir = testing_support::home() + "/same-paths/";
  // The drawing open in dir with one line more and its paths as they were.
  const auto change = [&] {
    fs::remove_all(dir);
    write_file(dir + "PLATE.CDM", old_drawing);
    write_file(dir + "PLATE.TPM", paths);
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    document_test::add_line(0, 2.5f, 4, 2.5f);
    model::tables().drawingsaved = 0;
  };
  change();
  const auto calls = testing_support::file_calls_of([] { EXPECT_TRUE(frmMain::save_Drawing()); });
  const std::string new_drawing = read_file(dir + "PLATE.CDM");
  ASSERT_EQ(read_file(dir + "PLATE.TPM"), paths);
  ASSERT_NE(new_drawing, old_drawing);
  ASSERT_GT(calls.size(), 6u);

  // Every file of the folder and its bytes.
  const auto folder_now = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = read_file(e.path().string());
    return files;
  };
  const auto put_folder = [&](const std::map<std::string, std::string>& files) {
    fs::remove_all(dir);
    for (const auto& [name, bytes] : files) write_file(dir + name, bytes);
  };
  // Open settles what the save left, with the path file as it was and the
  // drawing old or new.
  const auto expect_whole = [&] {
    testing_support::ui().boxes.clear();
    testing_support::ui().reports.clear();
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    ASSERT_TRUE(fs::exists(dir + "PLATE.TPM"));
    EXPECT_EQ(read_file(dir + "PLATE.TPM"), paths);
    const std::string drawing = read_file(dir + "PLATE.CDM");
    EXPECT_TRUE(drawing == old_drawing || drawing == new_drawing);
    EXPECT_EQ(model::tables().pathcount, 3);
  };
  int undone = 0;
  for (size_t at = 0; at < calls.size(); ++at) {
    SCOPED_TRACE("call " + std::to_string(at));
    {
      SCOPED_TRACE("failing");
      change();
      testing_support::FailingFileCall failing(at, EIO);
      frmMain::save_Drawing();
    }
    expect_whole();
    change();
    ASSERT_TRUE(testing_support::killed_before_file_call(at, [] { frmMain::save_Drawing(); }));
    const auto left = folder_now();
    const auto settling = testing_support::file_calls_of([&] { ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM")); });
    // The open that settles it stopped at each of its own calls, then
    // opened again.
    for (size_t r = 0; r < settling.size(); ++r) {
      SCOPED_TRACE("killed, then the open failing at its call " + std::to_string(r));
      put_folder(left);
      {
        testing_support::FailingFileCall failing(r, EIO);
        document_test::open_drawing(dir, "PLATE.CDM");
      }
      undone += read_file(dir + "PLATE.CDM") == old_drawing;
      expect_whole();
    }
    put_folder(left);
    expect_whole();
  }
  EXPECT_GT(undone, 0) << "no save was undone";
}

}  // namespace
