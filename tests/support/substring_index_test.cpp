#include "support/substring_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using support::SubstringIndex;

TEST(SubstringIndex, FindsWhatOccursAndNothingElse) {
  SubstringIndex index;
  EXPECT_TRUE(index.contains(""));
  EXPECT_FALSE(index.contains("A"));
  index.append("MTEXT\r\n");
  for (const char* in : {"MTEXT", "TEXT", "EXT\r", "\r\n", "M", "", "MTEXT\r\n"}) EXPECT_TRUE(index.contains(in)) << in;
  for (const char* out : {"TEXTS", "MM", "\n\r", "mtext", "TEXT\r\nM"}) EXPECT_FALSE(index.contains(out)) << out;
  index.append("3DSOLID\r\n");
  EXPECT_TRUE(index.contains("TEXT\r\n3D"));
  EXPECT_TRUE(index.contains("SOLID"));
  EXPECT_FALSE(index.contains("SOLIDS"));
  index.append(std::string("\xFF\0\x80", 3));
  EXPECT_TRUE(index.contains(std::string("\n\xFF\0", 3)));
  EXPECT_FALSE(index.contains(std::string("\0\xFF", 2)));
}

// Texts of a few letters, so that pieces repeat and the automaton splits
// its states often, grown a piece at a time: every piece asked about is
// found exactly when the text holds it.
TEST(SubstringIndex, AnswersAsASearchOfTheWholeText) {
  std::mt19937 random(20261214);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 40; ++round) {
    SubstringIndex index;
    std::string text;
    const int letters = pick(1, 4);
    auto piece = [&] {
      std::string p;
      for (int n = pick(0, 8); n > 0; --n) p += static_cast<char>('a' + pick(0, letters - 1));
      return p;
    };
    for (int step = 0; step < 60; ++step) {
      const std::string more = piece();
      index.append(more);
      text += more;
      for (int ask = 0; ask < 20; ++ask) {
        // Half of them taken from the text, half made up.
        std::string q = piece();
        if (ask % 2 == 0 && !text.empty()) {
          const size_t from = static_cast<size_t>(pick(0, static_cast<int>(text.size()) - 1));
          q = text.substr(from, static_cast<size_t>(pick(0, 12)));
        }
        ASSERT_EQ(index.contains(q), text.find(q) != std::string::npos) << "text " << text << ", asked " << q;
      }
    }
  }
}
