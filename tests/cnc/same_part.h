#pragma once
// Whether a millimetre program is the inch program of the same part: the
// check a program written after a change of units (the title block's, a
// setup in other units) must pass against the program written before it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"

namespace cnc_test {

inline std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Compares a millimetre program with the inch program of the same paths,
// line by line: the units word G71 for G70; in every move the lengths
// (X Y Z I J K R) 25.4 times the inch ones, within what the two number
// patterns keep (5 decimals in inches, 4 in millimetres); the feed, written
// in tenths as a whole number, 25.4 times too; every other word the same.
// The comment lines are the header's, checked by hand elsewhere.
inline void expect_same_part(const std::string& inch_text, const std::string& mm_text) {
  const auto inch = program_lines(inch_text), mm = program_lines(mm_text);
  ASSERT_EQ(inch.size(), mm.size());
  int moves = 0;
  for (size_t n = 0; n < inch.size(); ++n) {
    SCOPED_TRACE(testing::Message() << "line " << n + 1 << ": " << inch[n] << " | " << mm[n]);
    if (!inch[n].empty() && inch[n][0] == ';') {
      EXPECT_EQ(mm[n].substr(0, 1), ";");
      continue;
    }
    if (inch[n] == "G70") {
      EXPECT_EQ(mm[n], "G71");
      continue;
    }
    const auto a = words_of(inch[n]), b = words_of(mm[n]);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      const char letter = a[k][0];
      ASSERT_EQ(b[k][0], letter);
      if (std::string("XYZIJKR").find(letter) != std::string::npos) {
        const double in = std::stod(a[k].substr(1)), out = std::stod(b[k].substr(1));
        EXPECT_NEAR(out, in * 25.4, 25.4 * 0.000005 + 0.00005) << a[k] << " " << b[k];
        ++moves;
      } else if (letter == 'F') {
        EXPECT_NEAR(std::stod(b[k].substr(1)), std::stod(a[k].substr(1)) * 25.4, 0.5) << a[k] << " " << b[k];
      } else {
        EXPECT_EQ(b[k], a[k]);
      }
    }
  }
  EXPECT_GT(moves, 0) << "no move compared";
}

}  // namespace cnc_test
