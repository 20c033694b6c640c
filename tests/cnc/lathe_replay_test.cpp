// The tests' own reader of lathe programs (pocketing/lathe_program.h),
// tried on programs worked out by hand: it finds each fault it looks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnc_fixture.h"
#include "document/settings.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/lathe_program.h"
#include "support/module_data.h"
#include "toolpath/machine_cycles.h"
#include "toolpath/placement.h"

namespace {

namespace lp = lathe_program;
using lp::Pt;
using lp::Region;

std::string program(const std::vector<std::string>& lines) {
  std::string out = "%\r\nG70\r\nG90\r\n";
  for (const auto& l : lines) out += l + "\r\n";
  return out + "M05\r\n";
}

// The bar -3..1 out to radius 1, a groove -2..-1 down to 0.5 in it, a tool
// of radius 0.1.  The good program cuts at 0.88 (a skin of 0.02 left under
// the stock's outside), goes out over the stock at the feed, back at rapid,
// in at the feed; cuts at 0.75, goes out half-way (0.815) at the feed and
// back at rapid short of the crescent the two cuts' round ends leave at the
// far wall (it reaches 0.1 - sqrt(0.01 - 0.065^2) = 0.024 in from their
// ends), feeds the rest; cuts at 0.6 and goes out over the stock.
TEST(LatheReplay, TheReaderFindsEachFaultItLooksFor) {
  const Region stock = lp::bar(-3, 1, 1);
  Region part;
  boost::geometry::difference(stock, lp::rect(-2, 0.5, -1, 1), part);

  const std::vector<std::string> good = {
      "G00 X1.15 Z-1.1", "G01 X0.88 F50", "G01 Z-1.9", "G01 X1.15", "G00 Z-1.1", "G01 X0.75", "G01 Z-1.9",
      "G01 X0.815",      "G00 Z-1.13",    "G01 Z-1.1", "G01 X0.6",  "G01 Z-1.9", "G01 X1.15"};
  const auto fine = lp::replay(program(good), stock, part, 0.1, 0);
  EXPECT_TRUE(fine.faults.empty()) << lp::listed(fine.faults);
  EXPECT_EQ(fine.rapids, 2);
  EXPECT_EQ(fine.feeds, 10);

  struct Case {
    const char* name;
    size_t line;             // the line of the good program changed ...
    std::string text;        // ... into this ("" leaves it out)
    std::string fault;       // what the reader says, on the line it names
  };
  const Case cases[] = {
      {"straight to the first cut", 0, "G00 X0.88 Z-1.1", "line 4 (G00 X0.88 Z-1.1): the first move ends in the stock"},
      {"back along the stock's outside", 3, "G00 X1.0",
       "line 7 (G00 X1.0): a rapid move meets metal"},  // the skin over the groove
      // the crescent the cuts at 0.88 and 0.75 leave beyond their ends at
      // X -1.9 (at the other end the way in at the feed took it)
      {"out half-way at rapid", 7, "G00 X0.815", "line 11 (G00 X0.815): a rapid move meets metal"},
      {"a rapid in to a cut", 5, "G00 X0.75", "line 9 (G00 X0.75): a rapid move meets metal"},
      {"a cut into the wall", 2, "G01 Z-1.95", "line 6 (G01 Z-1.95): a cut reaches into the part"},
      {"never out again", 12, "", "line 15 (G01 Z-1.9): the program ends with the tool in the stock"},
      {"an arc by its radius", 2, "G02 Z-1.9 R1.0", "line 6 (G02 Z-1.9 R1.0): R words are not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = good;
    if (c.text.empty()) {
      lines.erase(lines.begin() + static_cast<long>(c.line));
    } else {
      lines[c.line] = c.text;
    }
    const auto v = lp::replay(program(lines), stock, part, 0.1, 0);
    ASSERT_FALSE(v.faults.empty());
    EXPECT_EQ(v.faults.front(), c.fault) << lp::listed(v.faults);
  }
}

}  // namespace
