/*
 * Checks the text file layer from bytes on disk to lines in memory and back: splitting at each
 * kind of line end, converting between Windows-1252 bytes and UTF-8 strings, and writing,
 * appending and failing with a system error. The tests that touch the disk put their files under
 * home() and compare raw bytes through read_file, so an encoding mistake cannot cancel itself out
 * between writer and reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "common/test_support.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;
using testing_support::home;
using testing_support::read_file;
using testing_support::write_file;

namespace {

constexpr platform::ReadLimit kText{1u << 20, "a text file"};

using Lines = std::vector<std::string>;

TEST(ReadLines, AnyLineEnd) {
  // A line end closes a line rather than opening another: "\r\n" gives one empty line, empty input
  // gives none, and a last line without an end still counts.
  const std::pair<const char*, Lines> cases[] = {
      {"G70\r\nG90\r\n", {"G70", "G90"}},
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\rb\n", {"a", "b"}},
      {"\r\n", {""}},
      {"", {}},
      {"x = 1,2\r\n\"q, r\"", {"x = 1,2", "\"q, r\""}},
  };
  const std::string path = home() + "/lines.txt";
  for (const auto& [bytes, lines] : cases) {
    write_file(path, bytes);
    EXPECT_EQ(platform::read_lines(path, kText), lines) << bytes;
  }
}

using Views = std::vector<std::string_view>;

TEST(SplitLines, EveryLineEndAndTheirMixture) {
  // In the mixed case, "d\n\re\r\r\nf" splits as d, an empty line closed by the lone \r, e, an
  // empty line closed by \r\n, then f: \r\n is one end, \n\r is two.
  const std::pair<std::string_view, Views> cases[] = {
      {"a\rbb\r\rc", {"a", "bb", "", "c"}},
      {"a\rbb\r", {"a", "bb"}},
      {"a\nbb\n\nc", {"a", "bb", "", "c"}},
      {"a\r\nbb\r\n\r\nc\r\n", {"a", "bb", "", "c"}},
      {"a\rb\nc\r\nd\n\re\r\r\nf", {"a", "b", "c", "d", "", "e", "", "f"}},
      {"\r", {""}},
      {"\n\r", {"", ""}},
      {"", {}},
  };
  for (const auto& [bytes, lines] : cases) EXPECT_EQ(platform::split_lines(bytes), lines) << bytes;
}

// Lines far longer and far shorter than any stretch the ends are looked
// for in, many of them: each kind of line end gives the same lines.
TEST(SplitLines, LongTextsInEachKindOfLineEnd) {
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    // Every seventh line has 700 + i x's (up to 3696), the others 0 to 12; the number appended
    // makes each line distinct, so a lost or shifted line shows.
    const size_t length = static_cast<size_t>(i % 7 == 0 ? 700 + i : i % 13);
    lines.push_back(std::string(length, 'x') + std::to_string(i));
  }
  for (const char* end : {"\r", "\n", "\r\n"}) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    // The views refer to characters in text, which must stay alive and unchanged until the
    // comparisons are done.
    const Views got = platform::split_lines(text);
    // ASSERT leaves the test on a wrong count, so the loop below cannot index past the end of got.
    ASSERT_EQ(got.size(), lines.size()) << "line end " << static_cast<int>(end[0]);
    for (size_t k = 0; k < lines.size(); ++k) ASSERT_EQ(got[k], lines[k]) << "line " << k;
  }
}

TEST(ReadLines, MissingFileThrowsWithSystemText) {
  const std::string path = home() + "/missing.msu";
  try {
    platform::read_lines(path, kText);
    FAIL() << "no exception";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
    EXPECT_EQ(std::string(e.what()), path + ": No such file or directory");
  }
}

TEST(TextWriter, CrLfRoundTrip) {
  const std::string path = home() + "/CNC/PART.CNC";
  fs::create_directories(home() + "/CNC");
  platform::TextWriter w;
  w.write_line("G70");
  w.write("X1.0");
  w.write(" Y2.0");
  w.write_line();
  w.write_line("(Material: Messing gehärtet)");
  // The two UTF-8 bytes of ä become the single byte E4, and write_line() without text ends the
  // line the two write calls built.
  EXPECT_EQ(w.bytes(), "G70\r\nX1.0 Y2.0\r\n(Material: Messing geh\xE4rtet)\r\n");
  w.commit(path);
  EXPECT_EQ(read_file(path), w.bytes());
  EXPECT_EQ(platform::read_lines(path, kText), (Lines{"G70", "X1.0 Y2.0", "(Material: Messing gehärtet)"}));
}

TEST(Cp1252, BothDirections) {
  EXPECT_EQ(platform::from_cp1252("caf\xE9 \x80 \x93x\x94 \x8A\x9F \xA0\xFF"), "café € “x” ŠŸ \u00A0ÿ");
  EXPECT_EQ(platform::to_cp1252("café € “x” ŠŸ ÿ"), "caf\xE9 \x80 \x93x\x94 \x8A\x9F \xFF");
  // Not representable, or not well-formed UTF-8: "?".
  EXPECT_EQ(platform::to_cp1252("Ø 日本 ✓"), "\xD8 ?? ?");
  // The literal is split because \xFFb would be read as one hex escape. Each malformed byte gives
  // its own "?", including a lead byte cut off by the end.
  EXPECT_EQ(platform::to_cp1252("a\xFF" "b\xC3"), "a?b?");
  EXPECT_EQ(platform::to_cp1252("\xC0\xAF"), "??");      // overlong "/"
  EXPECT_EQ(platform::to_cp1252("\xED\xA0\x80"), "???");  // a surrogate
  // Every byte survives the way in and out.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // This includes the five byte values Windows-1252 leaves unassigned, which must also convert
  // back to themselves.
  EXPECT_EQ(platform::to_cp1252(platform::from_cp1252(all)), all);
}

TEST(AppendText, AddsAtTheEnd) {
  const std::string path = home() + "/Errors.txt";
  platform::append_text(path, "first €\r\n");
  platform::append_text(path, "second\r\n");
  EXPECT_EQ(read_file(path), "first \x80\r\nsecond\r\n");
  EXPECT_THROW(platform::append_text(home() + "/no/such/Errors.txt", "x"), std::system_error);
}

}  // namespace
