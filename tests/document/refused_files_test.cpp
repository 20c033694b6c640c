// A drawing, its path file, a DXF file or a setup that is no plain file (a
// pipe, a link to a device, a folder, a socket, as a folder or an archive
// handed to a user may hold): each reader refuses it at once with a message
// naming it, and nothing of what is open changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/not_plain_files.h"
#include "common/test_support.h"
#include "common/watchdog.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/dxf_import.h"
#include "document/dxf_text.h"
#include "document/settings.h"
#include "document/setup.h"
#include "model/tables.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

namespace {

struct Reader {
  const char* what;
  const char* file;  // in the folder handed over
  const char* kind;  // what the refusal calls it
  std::function<void(const std::string& dir)> read;
  const char* after;  // what the message says after the refusal
  const char* title;  // of the box that says it
};

const std::vector<Reader>& readers() {
  static const std::vector<Reader> all = {
      {"Open of the drawing", "PLATE.CDM", "a drawing file",
       [](const std::string& dir) { EXPECT_FALSE(document_test::open_drawing(dir, "PLATE.CDM")); }, "",
       "Ferrowen Mill"},
      {"Open of a drawing whose path file it is", "PLATE.TPM", "a path file",
       [](const std::string& dir) {
         write_file(dir + "PLATE.CDM", read_file(testing_support::fixture("document/golden/BRACKET.CDM")));
         EXPECT_FALSE(document_test::open_drawing(dir, "PLATE.CDM"));
       },
       "", "Open"},
      {"File > Import of a DXF file", "PART.DXF", "a DXF file",
       [](const std::string& dir) {
         testing_support::ui().file_answers = {dir + "PART.DXF"};
         document::dxf_import().OpenDXFFile();
         EXPECT_EQ(document::dxf_import().full_path(), "");
       },
       "", "Open DXF File"},
      {"the DXF text reader", "PART.DXF", "a DXF file",
       [](const std::string& dir) {
         document::settings().chosenpath = dir + "PART.DXF";
         frmMain::load_dxf();
       },
       "", "Exception"},
      {"Load of a setup", "PLATE.msu", "a setup file",
       [](const std::string& dir) {
         document::settings().programdir = dir;
         document::settings().setupfilename = dir + "PLATE.msu";
         EXPECT_FALSE(frmMain::load_setup("Load Setup"));
       },
       "", "Load Setup"},
  };
  return all;
}

TEST(RefusedFiles, EachReaderRefusesWhatIsNoPlainFileAtOnceAndChangesNothing) {
  // What is open: the bracket, 5 entities and 3 path elements.
  const std::string mine = testing_support::home() + "/mine/";
  write_file(mine + "BRACKET.CDM", read_file(testing_support::fixture("document/golden/BRACKET.CDM")));
  write_file(mine + "BRACKET.TPM", read_file(testing_support::fixture("document/golden/BRACKET.TPM")));
  const std::string dir = testing_support::home() + "/handed/";
  for (const Reader& reader : readers()) {
    for (const auto& kind : testing_support::not_plain_files()) {
      SCOPED_TRACE(std::string(reader.what) + ": " + kind.what);
      ASSERT_TRUE(document_test::open_drawing(mine, "BRACKET.CDM"));
      const document::Settings before = document::settings();
      fs::remove_all(dir);
      testing_support::put_not_plain(kind, dir + reader.file);
      auto& ui = testing_support::ui();
      ui.boxes.clear();
      ui.reports.clear();
      {
        testing_support::Watchdog watchdog(std::string(reader.what) + " of " + kind.what);
        reader.read(dir);
      }
      EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
      ASSERT_EQ(ui.boxes.size(), 1u);
      const std::string path = dir + reader.file;
      // A setup is looked for as a file first: a folder of its name is none.
      const bool sought = std::string(reader.kind) == "a setup file" && std::string(kind.is) == "a folder";
      EXPECT_EQ(ui.boxes[0].text, sought ? "Could not find setup file: " + path
                                         : path + " is " + kind.is + ", not " + reader.kind +
                                               ": it was not read." + reader.after);
      if (!sought) {
        EXPECT_EQ(ui.boxes[0].title, reader.title);
      }
      EXPECT_EQ(model::tables().segcount, 5);
      EXPECT_EQ(model::tables().pathcount, 3);
      EXPECT_EQ(document::settings().currentfile, "BRACKET.CDM");
      EXPECT_EQ(document::settings().drawingdir, mine);
      EXPECT_EQ(document::settings().finaldepth, before.finaldepth);
    }
  }
}

}  // namespace
