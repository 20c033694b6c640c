// The types of path rows Open takes: those the program writes (1 a line,
// 2 and 3 arcs, 21 to 99 machine cycles); a row of any other type is
// refused naming its line, and the drawing open before stays.  Every
// shipped sample and every drawing among the tests' fixtures opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/program_folder.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

namespace {

std::string folder() {
  const std::string dir = testing_support::home() + "path_types/";
  fs::create_directories(dir);
  return dir;
}

// The lines of a file ended by CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// The sample plate's path file with the type of row 20 (the last side of
// the pocket's first level: "1,201,1.3125,1.9375,1.3125,1.0625,0,0,-0.125,8")
// set to `type`.
std::string plate_paths_with_row_20_of_type(const std::string& type) {
  const std::vector<std::string> rows = lines_of(read_file(platform::data_dir() + "samples/PLATE.TPM"));
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i)
    out += (i == 19 ? type + rows[i].substr(rows[i].find(',')) : rows[i]) + "\r\n";
  return out;
}

// Everything a refused open must leave as it was.
struct Open {
  model::Tables tables;
  std::string currentfile, drawingdir, drawingtitle;
  bool operator==(const Open& o) const {
    const auto& a = tables;
    const auto& b = o.tables;
    auto rows = [](const model::Tables& t) {
      return std::vector<std::vector<float>>{
          std::vector<float>(t.psx0.begin(), t.psx0.begin() + t.pathcount + 1),
          std::vector<float>(t.psz.begin(), t.psz.begin() + t.pathcount + 1),
          std::vector<float>(t.x0.begin(), t.x0.begin() + t.segcount + 1)};
    };
    return a.segcount == b.segcount && a.pathcount == b.pathcount &&
           std::equal(a.pstype.begin(), a.pstype.begin() + a.pathcount + 1, b.pstype.begin()) && rows(a) == rows(b) &&
           a.drawingsaved == b.drawingsaved && currentfile == o.currentfile && drawingdir == o.drawingdir &&
           drawingtitle == o.drawingtitle;
  }
};
Open now() {
  const auto& s = document::settings();
  return {model::tables(), s.currentfile, s.drawingdir, s.drawingtitle};
}

// Mended: a hand-edited row of type 7 opened without a word, was drawn as
// a small mark and, cut as a move of no kind, left the pocket's last side
// to the next level, twice as deep.  It is refused like a row of the wrong
// number of values: one message naming the path file, the line and what is
// wrong; the drawing open before stays as it was.
TEST(PathRowTypes, ARowOfATypeTheProgramDoesNotWriteIsRefusedNamingItsLine) {
  const std::string dir = folder();
  const std::string plate = read_file(platform::data_dir() + "samples/PLATE.CDM");
  write_file(dir + "PLATE.CDM", plate);
  write_file(dir + "PLATE.TPM", read_file(platform::data_dir() + "samples/PLATE.TPM"));
  ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
  model::tables().drawingsaved = 0;  // changed since: must stay changed
  write_file(dir + "EDITED.CDM", plate);
  struct Case {
    const char* type;
    std::string message;
  } cases[] = {
      {"7", "The file " + dir +
                "EDITED.TPM is not a path file: line 20: a path element of type 7, which is no line (1), arc (2, 3) "
                "or machine cycle (21 to 99); the line reads \"7,201,1.3125,1.9375,1.3125,1.0625,0,0,-0.125,8\"."},
      {"0", ""}, {"4", ""}, {"5", ""}, {"20", ""}, {"100", ""}, {"-1", ""}, {"32767", ""},
  };
  auto& ui = testing_support::ui();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    write_file(dir + "EDITED.TPM", plate_paths_with_row_20_of_type(c.type));
    const Open before = now();
    ui.boxes.clear();
    ui.reports.clear();
    EXPECT_FALSE(document_test::open_drawing(dir, "EDITED.CDM"));
    EXPECT_TRUE(now() == before);
    EXPECT_EQ(model::tables().pstype[20], model::PATH_LINE);
    EXPECT_TRUE(ui.reports.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(ui.boxes[0].text, c.message);
    } else {
      EXPECT_NE(ui.boxes[0].text.find("EDITED.TPM is not a path file: line 20: a path element of type " +
                                      std::string(c.type) + ", which is no line"),
                std::string::npos)
          << ui.boxes[0].text;
    }
  }
}

// Every type the program writes opens: the row of each type, and a drawing
// saved with rows of the first and last of each kind reads back the same.
TEST(PathRowTypes, EveryTypeTheProgramWritesOpens) {
  const std::string dir = folder();
  write_file(dir + "TYPES.CDM", read_file(platform::data_dir() + "samples/PLATE.CDM"));
  std::vector<int> types = {1, 2, 3};
  for (int cycle = 21; cycle <= 99; ++cycle) types.push_back(cycle);
  for (int type : types) {
    SCOPED_TRACE(type);
    write_file(dir + "TYPES.TPM", plate_paths_with_row_20_of_type(std::to_string(type)));
    ASSERT_TRUE(document_test::open_drawing(dir, "TYPES.CDM"));
    EXPECT_EQ(model::tables().pathcount, 28);
    EXPECT_EQ(model::tables().pstype[20], type);
  }
  auto& t = model::tables();
  const int16_t kinds[] = {1, 2, 3, 21, 73, 99};
  for (int k = 0; k < 6; ++k) t.pstype[k + 1] = kinds[k];
  document::settings().currentfile = "SAVED.CDM";
  ASSERT_TRUE(frmMain::save_Drawing());
  ASSERT_TRUE(document_test::open_drawing(dir, "SAVED.CDM"));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(t.pstype[k + 1], kinds[k]) << k;
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

// The shipped sample and every drawing the tests keep as fixtures or
// golden files (each with its path file, where it has one) open as they
// are, their paths row for row.
TEST(PathRowTypes, EveryShippedSampleAndTestFixtureOpens) {
  std::vector<fs::path> drawings;
  for (const std::string& root : {platform::data_dir(), testing_support::fixture("")})
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file() && entry.path().extension() == ".CDM") drawings.push_back(entry.path());
  ASSERT_GE(drawings.size(), 10u);  // the plate and nine fixtures today
  const std::string dir = folder() + "copies/";
  for (const fs::path& drawing : drawings) {
    SCOPED_TRACE(drawing.string());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(drawing, dir + "D.CDM");
    fs::path paths = drawing;
    paths.replace_extension(".TPM");
    size_t rows = 0;
    if (fs::exists(paths)) {
      fs::copy_file(paths, dir + "D.TPM");
      rows = lines_of(read_file(paths.string())).size();
    }
    testing_support::ui().boxes.clear();
    ASSERT_TRUE(document_test::open_drawing(dir, "D.CDM"));
    EXPECT_TRUE(testing_support::ui().reports.empty());
    EXPECT_GT(model::tables().segcount, 0);
    EXPECT_EQ(static_cast<size_t>(model::tables().pathcount), rows);
  }
}

}  // namespace
