// Every drawing shipped with the program (data/samples) or kept as a test
// fixture (tests/*/fixtures; the golden files are the writers' outputs, made
// to try number forms, not drawings of parts), opened under the shipped setup as saved by the program, with its
// rounding: each arc's ends lie on one circle about its centre, so the arc
// check of the program writer refuses none of them; its own paths write a
// mill and a lathe program, and so do paths placed on all its entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cnc_fixture.h"
#include "common/sample_plate.h"
#include "editing/placement_commands.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "platform/program_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> shipped_drawings() {
  std::vector<fs::path> found;
  for (const std::string& root : {platform::data_dir(), testing_support::fixture("")}) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::string ext = entry.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
      const std::string folder = entry.path().parent_path().filename().string();
      if (entry.is_regular_file() && ext == ".CDM" && (folder == "samples" || folder == "fixtures"))
        found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Writes both kinds of program; "" when written, else what refused it.
std::string refusal() {
  for (const char* kind : {"Mill", "Lathe"}) {
    try {
      cnc_test::write(kind, "X.CNC");
    } catch (const support::VbError& e) {
      return std::string(kind) + ": " + e.Description;
    }
  }
  return "";
}

TEST(ShippedDrawings, EveryArcLiesOnOneCircleAndEveryProgramIsWritten) {
  const auto drawings = shipped_drawings();
  // The sample plate, TWOTOOLS and the pocketing and profile fixtures.
  ASSERT_GE(drawings.size(), 8u);
  auto& t = model::tables();
  int arcs = 0;
  for (const fs::path& cdm : drawings) {
    SCOPED_TRACE(cdm.string());
    ASSERT_NO_FATAL_FAILURE(testing_support::load_shipped_setup());
    const std::string dir = testing_support::home() + "/shipped/" + cdm.parent_path().filename().string() + "/";
    fs::create_directories(dir);
    fs::copy_file(cdm, dir + cdm.filename().string(), fs::copy_options::overwrite_existing);
    fs::path tpm = cdm;
    tpm.replace_extension(".TPM");
    if (fs::exists(tpm)) fs::copy_file(tpm, dir + tpm.filename().string(), fs::copy_options::overwrite_existing);
    auto& s = document::settings();
    s.selecteddir = dir;
    s.selectedname = cdm.filename().string();
    ASSERT_TRUE(frmMain::load_Drawing());

    for (int i = 1; i <= t.segcount; ++i) {
      if (t.sgtype[i] != model::SEG_CW_ARC && t.sgtype[i] != model::SEG_CCW_ARC) continue;
      ++arcs;
      EXPECT_TRUE(Tesk37_B::arc_ends_on_one_circle(t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]))
          << "entity " << i;
    }
    if (t.pathcount > 0) {
      EXPECT_EQ(refusal(), "") << "its own paths";
    }

    // Paths on all its entities, the tool's centre on them.
    t.pathcount = 0;
    for (int i = 1; i <= t.segcount; ++i)
      if (t.sgattr[i] == model::kDrawPen) t.sgattr[i] = model::kSelectedMark + model::kDrawPen;
    frmMain::quick_place_paths();
    EXPECT_GT(t.pathcount, 0);
    EXPECT_EQ(refusal(), "") << "paths placed on it";
  }
  EXPECT_GT(arcs, 10);
}

}  // namespace
