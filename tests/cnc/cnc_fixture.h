#pragma once
// Shared set-up of the CNC tests: a known inch mill setup, a stopped clock,
// path rows written straight into the table, and golden programs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/program_writer.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/clock.h"
#include "support/version.h"

namespace cnc_test {

struct Row {
  int16_t type;
  float x0, y0, x1, y1, xc, yc, z, feed;
  int32_t attr = 100;  // group 1, tool 1
};

inline void add_rows(std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    ASSERT_TRUE(Tesk37_B::add_path_seg(r.type, r.x0, r.y0, r.x1, r.y1, r.xc, r.yc, r.z, r.feed, r.attr));
  }
}

// The inch mill setup every golden program starts from.
inline void inch_mill_setup() {
  auto& s = document::settings();
  s.headertext = "%";
  s.trailertext = "M05\r\nM30\r\n%";
  s.commentchr = ";";
  s.axismap = "XYZIJK";
  s.cncformat = "##0.0####";
  s.oemname = "Ferrowen Mill";
  s.drawingtitle = "Bracket";
  s.drawingrevision = "B";
  s.designername = "J. Smith";
  s.partmaterial = "6061-T6";
  s.unitsofmeasure = "I";
  s.partdimx = 4;
  s.partdimy = 3;
  s.partdimz = 0.5f;
  s.xstartpos = 0;
  s.ystartpos = 0;
  s.zstartpos = 1;
  s.xorigin = -1;
  s.yorigin = -1;
  s.zorigin = -1;
  s.zplungerate = 5;
  s.aperture = 0.0001f;
  auto& tools = model::tools();
  tools.toolname[0] = "  1/4 END MILL ";
  tools.toolradius[0] = 0.125f;
  tools.spindlespeed[0] = 1200;
  tools.toolname[1] = "3/16 END MILL";
  tools.toolradius[1] = 0.09375f;
  tools.spindlespeed[1] = 0;
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
}

inline std::string write(const std::string& kind, const std::string& name) {
  std::ostringstream out;
  cnc::write_program(out, kind, name);
  return out.str();
}

// A program's lines, split at their CR LF ends (a text after the last one
// fails the calling test).
inline std::vector<std::string> program_lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
    out.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  EXPECT_EQ(from, text.size()) << "text after the last CR LF";
  return out;
}

// A golden program with the version of this build put in.
inline std::string golden(const std::string& name) {
  std::string text = testing_support::read_file(testing_support::fixture("cnc/golden/" + name));
  const std::string version = std::to_string(support::kVersionMajor) + "." + std::to_string(support::kVersionMinor) +
                              "." + std::to_string(support::kVersionRevision);
  const auto at = text.find("@VERSION@");
  if (at != std::string::npos) text.replace(at, 9, version);
  return text;
}

}  // namespace cnc_test
