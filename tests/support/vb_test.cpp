/*
 * Pins down how the vb functions turn numbers into text, text into numbers, and the clock into
 * dates. Numbers are cut to a fixed count of significant digits before a pattern is applied, so
 * many expected results follow the decimal text and not the binary value. The conversion tests
 * cover rounding of halves, range limits and signs, mostly as tables of input and result. The date
 * tests depend on a clock shared by the whole program, which one test fixes and the next expects
 * to be running again.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/clock.h"
#include "support/vb.h"

namespace {

// The value is a float so that each row passes through the seven-digit step; a double would keep
// digits that these results must not show.
struct FormatCase {
  float value;
  const char* pattern;
  const char* expected;
};

// Expectations worked out by hand: the single is first written with at most
// seven significant digits, that text is rounded half away from zero.
TEST(Format, PatternsOfSingles) {
  // 123456789 shows the first step: cut to seven digits it becomes 123456800. The sign and the
  // section are chosen after rounding: -0.00004 with four decimals loses its minus, and 0.00001
  // with "###.####;;0" takes the third section, giving "0". An empty second section leaves
  // negatives to the first, with a minus; a filled one replaces the minus, as in "(1.5)".
  const FormatCase cases[] = {
      // CNC inch pattern
      {2.0f, "##0.0####", "2.0"},
      {0.125f, "##0.0####", "0.125"},
      {0.0f, "##0.0####", "0.0"},
      {-2.5f, "##0.0####", "-2.5"},
      {1.23456789f, "##0.0####", "1.23457"},
      {-0.000001f, "##0.0####", "0.0"},  // rounds to zero: no minus
      {1234.5f, "##0.0####", "1234.5"},
      // CNC millimetre pattern
      {1.00001f, "####0.0###", "1.0"},
      {12.34565f, "####0.0###", "12.3457"},  // the text 12.34565 rounds up
      {-0.00004f, "####0.0###", "0.0"},
      {-25.4f, "####0.0###", "-25.4"},
      // dialog and status patterns
      {2.675f, "##0.00000", "2.67500"},
      {12345.678f, "##0.00000", "12345.68000"},  // integer part never cut
      {0.00001f, "##0.0000", "0.0000"},
      {0.00005f, "##0.0000", "0.0001"},
      {-0.00005f, "##0.0000", "-0.0001"},
      {9.99995f, "##0.0000", "10.0000"},
      {25.4f, "####0.0000", "25.4000"},
      // whole-number patterns (feeds, fields)
      {0.0f, "###", ""},
      {0.4f, "###", ""},
      {-0.4f, "###", ""},
      {0.5f, "###", "1"},
      {1.5f, "###", "2"},
      {2.5f, "###", "3"},
      {-2.5f, "###", "-3"},
      {150.0f, "####", "150"},
      {0.3f, "####", ""},
      {1234567.0f, "###", "1234567"},
      {123456789.0f, "###", "123456800"},
      {5.0f, "000", "005"},
      {2.675f, "0.00", "2.68"},
      {1.5f, "0.0###", "1.5"},
      {0.0f, "0.0###", "0.0"},
      // the decimal point is always written; sections
      {45.0f, "###.####;;0", "45."},
      {0.0f, "###.####;;0", "0"},
      {0.00001f, "###.####;;0", "0"},
      {0.5f, "###.####;;0", ".5"},
      {-30.25f, "###.####;;0", "-30.25"},
      {57.29578f, "###.####;;0", "57.2958"},
      {-1.5f, "0.0;(0.0)", "(1.5)"},
      // literal text
      {3.0f, "T0", "T3"},
      {12.5f, "\"X\"0.0", "X12.5"},
      {7.0f, "\\#0", "#7"},
      {-1.0f, "$0", "-$1"},
      {0.5f, "#.00", ".50"},
      {1.5f, ".00", "1.50"},
      // no pattern: the shortest text
      {0.1f, "", "0.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

// The sum 0.1 + 0.2 is 0.30000000000000004; at fifteen digits the tail vanishes and the optional
// places stay empty.
TEST(Format, DoublesUseFifteenDigits) {
  EXPECT_EQ(vb::FormatD(1.005, "0.00"), "1.01");  // 1.00499999... is written 1.005 first
  EXPECT_EQ(vb::FormatD(123456789012.0, "###"), "123456789012");
  EXPECT_EQ(vb::FormatD(0.1 + 0.2, "0.0####"), "0.3");
  EXPECT_EQ(vb::FormatD(-0.0000004, "0.000"), "0.000");
}

TEST(CStr, ShortestTextOfSingles) {
  // Exponents begin where seven digits no longer suffice: 9999999 is written out, 1e7 becomes
  // 1E+07. At the small end 0.0001 is still plain and 0.00001 is not. Negative zero has no sign.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3, "0.3333333"},
      {2.0f / 3, "0.6666667"},
      {1e7f, "1E+07"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {1e-5f, "1E-05"},
      {1.5e-7f, "1.5E-07"},
      {0.0001f, "0.0001"},
      {-0.7071f, "-0.7071"},
      {1500.5f, "1500.5"},
      {1200.0f, "1200"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {3.4028235e38f, "3.402823E+38"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(vb::CStr(v), text) << v;
}

TEST(CStr, ShortestTextOfDoubles) {
  // The same rule with fifteen digits: 123456789012345 is written out, 1e15 is not.
  EXPECT_EQ(vb::CStrD(0.1), "0.1");
  EXPECT_EQ(vb::CStrD(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(vb::CStrD(0.1 + 0.2), "0.3");
  EXPECT_EQ(vb::CStrD(123456789012345.0), "123456789012345");
  EXPECT_EQ(vb::CStrD(1e15), "1E+15");
  EXPECT_EQ(vb::CStrD(-2.5e-10), "-2.5E-10");
}

TEST(Str, LeadingBlankWhenNotNegative) {
  // The blank stands where a minus would, so negative numbers get none; negative zero counts as
  // not negative.
  EXPECT_EQ(vb::Str(1.5f), " 1.5");
  EXPECT_EQ(vb::Str(-1.5f), "-1.5");
  EXPECT_EQ(vb::Str(0.0f), " 0");
  EXPECT_EQ(vb::Str(-0.0f), " 0");
  EXPECT_EQ(vb::Str(0.5f), " 0.5");
  EXPECT_EQ(vb::StrD(2.0), " 2");
  EXPECT_EQ(vb::StrD(-0.25), "-0.25");
}

TEST(Val, LeadingNumber) {
  // Blanks are skipped even inside the number, so "1 2 3" gives 123. Reading stops at the first
  // character that cannot continue it: a comma, a second point, or an "e" without digits.
  const std::pair<const char*, double> cases[] = {
      {"  12.5abc", 12.5}, {"1 2 3", 123},  {"-3.5", -3.5}, {"- 4", -4},   {"+7", 7},
      {"abc", 0},          {"", 0},         {"-", 0},       {".5", 0.5},   {"1.2.3", 1.2},
      {"1e3", 1000},       {"1E+2x", 100},  {"2.5e-1", 0.25}, {"1e", 1},   {"12-Line", 12},
      {"1,234", 1},        {"\t 8", 8},
  };
  for (const auto& [text, v] : cases) EXPECT_DOUBLE_EQ(vb::Val(text), v) << text;
}

TEST(Integers, CIntRoundsHalfToEven) {
  // Range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768 and
  // overflows, while -32768.5 goes to the even -32768 and fits.
  const std::pair<double, int> cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768.5, -32768},
  };
  for (const auto& [v, n] : cases) {
    EXPECT_EQ(vb::CInt(v), n) << v;
    EXPECT_EQ(vb::CLng(v), n) << v;
  }
  EXPECT_THROW(vb::CInt(32767.5), std::overflow_error);
  EXPECT_THROW(vb::CInt(-32769), std::overflow_error);
  EXPECT_EQ(vb::CLng(2147483646.5), 2147483646);
  EXPECT_THROW(vb::CLng(2147483647.5), std::overflow_error);
}

TEST(Integers, IntDivAndMod) {
  // Int goes down to -3 for -2.5, whereas IntDiv cuts toward zero. Mod takes the sign of the
  // dividend: -7 is 2 times -3, remainder -1.
  EXPECT_EQ(vb::Int(2.7), 2);
  EXPECT_EQ(vb::Int(-2.5), -3);
  EXPECT_EQ(vb::IntDiv(7, 2), 3);
  EXPECT_EQ(vb::IntDiv(-7, 2), -3);
  EXPECT_EQ(vb::Mod(-7, 2), -1);
  EXPECT_EQ(vb::Mod(7, -2), 1);
  EXPECT_EQ(vb::Mod(30108, 100), 8);
  EXPECT_THROW(vb::IntDiv(1, 0), std::domain_error);
  EXPECT_THROW(vb::Mod(1, 0), std::domain_error);
  // The quotient 2147483648 does not fit in 32 bits, so IntDiv must raise. The remainder is still
  // 0, but C++ leaves % undefined for this pair, so it cannot simply be computed.
  EXPECT_EQ(vb::Mod(INT32_MIN, -1), 0);
  EXPECT_THROW(vb::IntDiv(INT32_MIN, -1), std::overflow_error);
}

TEST(Text, TrimAndCase) {
  EXPECT_EQ(vb::Trim("  a b  "), "a b");
  EXPECT_EQ(vb::Trim("\ta "), "\ta");  // blanks only
  EXPECT_EQ(vb::Trim("   "), "");
  EXPECT_EQ(vb::UCase("informat ##0.0"), "INFORMAT ##0.0");
  // Letters beyond ASCII change too, even ÿ, whose capital lies outside Latin-1. ß has no
  // single-letter capital here and stays, as does ×, which sits among the capitals but is no
  // letter.
  EXPECT_EQ(vb::UCase("stahl gehärtet ÿ œ ß"), "STAHL GEHÄRTET Ÿ Œ ß");
  EXPECT_EQ(vb::LCase("ÀÉÖ Š Ÿ × MM"), "àéö š ÿ × mm");
  EXPECT_EQ(vb::UCase("€ 日本"), "€ 日本");
}

TEST(Dates, FromTheFixedClock) {
  // The fields run from year to second. Single digits are padded with a zero, and only
  // DateTimeText shortens the year to two digits.
  support::set_fixed_now({2024, 3, 7, 9, 5, 3});
  EXPECT_EQ(vb::DateText(), "03-07-2024");
  EXPECT_EQ(vb::TimeText(), "09:05:03");
  EXPECT_EQ(vb::DateTimeText(), "03/07/24 09:05:03");
  support::set_fixed_now({2009, 12, 31, 23, 59, 59});
  EXPECT_EQ(vb::DateTimeText(), "12/31/09 23:59:59");
}

TEST(Dates, RealClockAfterReset) {
  // The previous test's fixed time is gone after the module reset.
  EXPECT_NE(vb::DateText(), "12-31-2009");
  // The real date is unknown to the test, so only the length of the MM-DD-YYYY form is checked.
  EXPECT_EQ(vb::DateText().size(), 10u);
}

}  // namespace
