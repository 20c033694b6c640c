// The shared rule of the number fields whose values go into programs: what
// each need takes and refuses, and the exact message of a refusal.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/test_support.h"
#include "support/number_field.h"

namespace {

using support::NumberNeed;

TEST(NumberField, EachNeedTakesItsNumbersAndNamesTheFieldOtherwise) {
  struct Case {
    const char* text;
    NumberNeed need;
    const char* why;
    std::optional<float> taken;
    const char* message;  // when refused
  };
  const Case cases[] = {
      {"-2.5 in", NumberNeed::Any, "", -2.5f, nullptr},
      {"0", NumberNeed::Any, "", 0.0f, nullptr},
      {"abc", NumberNeed::Any, "", std::nullopt, "Feed must be a number: \"abc\" was not stored."},
      {"", NumberNeed::AboveZero, "", std::nullopt, "Feed must be a number: \"\" was not stored."},
      {"1e39", NumberNeed::Any, "", std::nullopt, "Feed is too large: \"1e39\" was not stored."},
      {"-1e39", NumberNeed::AboveZero, "", std::nullopt, "Feed is too large: \"-1e39\" was not stored."},
      {"0.001", NumberNeed::AboveZero, "", 0.001f, nullptr},
      {"0", NumberNeed::AboveZero, "", std::nullopt, "Feed must be above 0: \"0\" was not stored."},
      {"-10", NumberNeed::AboveZero, "", std::nullopt, "Feed must be above 0: \"-10\" was not stored."},
      {"-0", NumberNeed::AboveZero, "", std::nullopt, "Feed must be above 0: \"-0\" was not stored."},
      // Too small for a single: read as 0, and told as typed.
      {"1e-50", NumberNeed::AboveZero, "", std::nullopt, "Feed is too small: \"1e-50\" was not stored."},
      {"-1e-50", NumberNeed::NotZero, "", std::nullopt, "Feed is too small: \"-1e-50\" was not stored."},
      {"1e-50", NumberNeed::Any, "", 0.0f, nullptr},
      {"0", NumberNeed::NotNegative, "", 0.0f, nullptr},
      {"-0.001", NumberNeed::NotNegative, "", std::nullopt, "Feed must not be negative: \"-0.001\" was not stored."},
      {"-3", NumberNeed::NotZero, "", -3.0f, nullptr},
      {"0 ipm", NumberNeed::NotZero, "it would never advance", std::nullopt,
       "Feed must not be 0: it would never advance.  \"0 ipm\" was not stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    EXPECT_EQ(support::program_number(c.text, "Feed", "Title", c.need, c.why), c.taken);
    if (c.taken) {
      EXPECT_TRUE(ui.boxes.empty());
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(ui.boxes[0].title, "Title");
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(support::refused_number_message("Feed", c.text, c.need, c.why), c.message);
  }
}

// Fields whose values place or change geometry take only what a drawing
// holds, -1000000 to 1000000 with both edges; beyond it (also beyond any
// single) they are told the range.  Other fields keep the single's range.
TEST(NumberField, DrawingFieldsTakeOnlyTheRangeADrawingHolds) {
  struct Case {
    const char* text;
    NumberNeed need;
    std::optional<float> taken;
    const char* message;  // when refused
  };
  const std::string outside = "Center X is outside the range a drawing holds (-1000000 to 1000000): ";
  const Case cases[] = {
      {"1000000", NumberNeed::Any, 1000000.0f, nullptr},
      {"-1000000 mm", NumberNeed::Any, -1000000.0f, nullptr},
      {"1000000.5", NumberNeed::Any, std::nullopt, "\"1000000.5\" was not stored."},
      {"-2e6", NumberNeed::Any, std::nullopt, "\"-2e6\" was not stored."},
      {"1e30", NumberNeed::Any, std::nullopt, "\"1e30\" was not stored."},
      {"3.4e38", NumberNeed::Any, std::nullopt, "\"3.4e38\" was not stored."},
      {"1e39", NumberNeed::Any, std::nullopt, "\"1e39\" was not stored."},
      {"-1e39", NumberNeed::AboveZero, std::nullopt, "\"-1e39\" was not stored."},
      {"inf", NumberNeed::Any, std::nullopt, nullptr},  // no number: "must be a number"
      {"0", NumberNeed::AboveZero, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    EXPECT_EQ(support::program_number(c.text, "Center X", "Title", c.need, {}, support::NumberRange::Drawing), c.taken);
    EXPECT_EQ(support::typed_number(c.text, support::NumberRange::Drawing).has_value(),
              c.taken.has_value() || std::string(c.text) == "0");
    if (c.taken) {
      EXPECT_TRUE(ui.boxes.empty());
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string said = support::refused_number_message("Center X", c.text, c.need, {}, support::NumberRange::Drawing);
    EXPECT_EQ(ui.boxes[0].text, said);
    if (c.message) {
      EXPECT_EQ(said, outside + c.message);
    }
  }
  EXPECT_EQ(support::refused_number_message("Center X", "inf", NumberNeed::Any, {}, support::NumberRange::Drawing),
            "Center X must be a number: \"inf\" was not stored.");
  EXPECT_EQ(support::refused_number_message("Radius", "0", NumberNeed::AboveZero, {}, support::NumberRange::Drawing),
            "Radius must be above 0: \"0\" was not stored.");
  // The single's range where a field does not ask for the drawing's.
  EXPECT_EQ(support::typed_number("3.4e38"), 3.4e38f);
  EXPECT_EQ(support::refused_number_message("Feed", "1e39"), "Feed is too large: \"1e39\" was not stored.");
}

// The message of an edit refused whole.
TEST(NumberField, AnEditBeyondTheRangeIsToldWhatWouldLeaveIt) {
  EXPECT_EQ(support::beyond_drawing_message("Mirroring", "entity 3"),
            "Mirroring would put entity 3 outside the range a drawing holds (-1000000 to 1000000): nothing was "
            "changed.");
}

// Fields that read the whole text (the property list) refuse a number with
// something after it: it must be a number, not "too large".
TEST(NumberField, ATextWhoseLeadingNumberWouldBeTakenIsNoNumber) {
  EXPECT_EQ(support::refused_number_message("End X", "12abc"), "End X must be a number: \"12abc\" was not stored.");
  EXPECT_EQ(support::refused_number_message("Length", "-2", NumberNeed::AboveZero),
            "Length must be above 0: \"-2\" was not stored.");
}

}  // namespace
