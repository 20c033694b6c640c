#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "common/test_support.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;
using testing_support::home;
using testing_support::read_file;
using testing_support::write_file;

namespace {

using Lines = std::vector<std::string>;

TEST(ReadLines, AnyLineEnd) {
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
    EXPECT_EQ(platform::read_lines(path), lines) << bytes;
  }
}

TEST(ReadLines, MissingFileThrowsWithSystemText) {
  const std::string path = home() + "/missing.msu";
  try {
    platform::read_lines(path);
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
  EXPECT_EQ(w.bytes(), "G70\r\nX1.0 Y2.0\r\n(Material: Messing geh\xE4rtet)\r\n");
  w.commit(path);
  EXPECT_EQ(read_file(path), w.bytes());
  EXPECT_EQ(platform::read_lines(path), (Lines{"G70", "X1.0 Y2.0", "(Material: Messing gehärtet)"}));
}

TEST(Cp1252, BothDirections) {
  EXPECT_EQ(platform::from_cp1252("caf\xE9 \x80 \x93x\x94 \x8A\x9F \xA0\xFF"), "café € “x” ŠŸ \u00A0ÿ");
  EXPECT_EQ(platform::to_cp1252("café € “x” ŠŸ ÿ"), "caf\xE9 \x80 \x93x\x94 \x8A\x9F \xFF");
  // Not representable, or not well-formed UTF-8: "?".
  EXPECT_EQ(platform::to_cp1252("Ø 日本 ✓"), "\xD8 ?? ?");
  EXPECT_EQ(platform::to_cp1252("a\xFF" "b\xC3"), "a?b?");
  EXPECT_EQ(platform::to_cp1252("\xC0\xAF"), "??");      // overlong "/"
  EXPECT_EQ(platform::to_cp1252("\xED\xA0\x80"), "???");  // a surrogate
  // Every byte survives the way in and out.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(platform::to_cp1252(platform::from_cp1252(all)), all);
}

// Both whole-file writers: the one that waits for the disk (drawings,
// settings) and the one that does not (CNC programs).
const struct Writer {
  const char* name;
  void (*write)(const std::string&, std::string_view);
} kWriters[] = {{"write_file_atomic", platform::write_file_atomic}, {"replace_file", platform::replace_file}};

TEST(WriteFileAtomic, ReplacesKeepingPermissions) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    const std::string folder = home() + "/atomic-" + w.name;
    const std::string path = folder + "/tesk.cfg";
    write_file(path, "old\r\n");
    ::chmod(path.c_str(), 0640);
    w.write(path, "new\r\n");
    EXPECT_EQ(read_file(path), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind
  }
}

TEST(WriteFileAtomic, FailureLeavesTargetAndNoTemporary) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    // Missing folder: the error names the file and the system's reason.
    const std::string missing = home() + "/no/such/folder/a.CDM";
    try {
      w.write(missing, "x");
      FAIL() << "no exception";
    } catch (const std::system_error& e) {
      EXPECT_EQ(std::string(e.what()), missing + ": No such file or directory");
    }
    // The rename fails (a folder stands where the file should go): the
    // folder and its content stay, the temporary file is removed.
    const std::string folder = home() + "/blocked-" + w.name;
    write_file(folder + "/part.CDM/keep.txt", "keep");
    EXPECT_THROW(w.write(folder + "/part.CDM", "x"), std::system_error);
    EXPECT_EQ(read_file(folder + "/part.CDM/keep.txt"), "keep");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1);
  }
}

// Files that belong together are replaced together, or not at all: when
// the last cannot take its place, those before it get their old files
// back, whether they were replaced, created or removed.
TEST(ReplaceFilesTogether, AllOrNothing) {
  using platform::FileReplacement;
  struct Case {
    const char* what;
    std::vector<FileReplacement> files;  // names relative to the folder
    std::map<std::string, std::string> after;  // every file of the folder afterwards
    bool fails;
  };
  const std::map<std::string, std::string> old = {{"a", "old a"}, {"b", "old b"}};
  const std::vector<Case> cases = {
      {"both replaced", {{"a", "new a"}, {"b", "new b"}}, {{"a", "new a"}, {"b", "new b"}}, false},
      {"one created", {{"a", "new a"}, {"c", "new c"}}, {{"a", "new a"}, {"b", "old b"}, {"c", "new c"}}, false},
      {"one removed", {{"a", "new a"}, {"b", std::nullopt}}, {{"a", "new a"}}, false},
      {"removing what is not there", {{"c", std::nullopt}, {"a", "new a"}}, {{"a", "new a"}, {"b", "old b"}}, false},
      {"replaced, then blocked", {{"a", "new a"}, {"d", "new d"}}, old, true},
      {"created, then blocked", {{"c", "new c"}, {"d", "new d"}}, old, true},
      {"removed, then blocked", {{"a", std::nullopt}, {"b", "new b"}, {"d", "new d"}}, old, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = home() + "/together" + std::to_string(++n) + "/";
    for (const auto& [name, text] : old) write_file(folder + name, text);
    write_file(folder + "d/keep", "keep");  // a folder where the file "d" would go
    std::vector<FileReplacement> files;
    for (const auto& f : c.files) files.push_back({folder + f.path, f.bytes});
    if (c.fails) {
      EXPECT_THROW(platform::replace_files_together(files), std::system_error);
    } else {
      platform::replace_files_together(files);
    }
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != "d") after[e.path().filename().string()] = read_file(e.path().string());
    EXPECT_EQ(after, c.after);  // and no temporary or kept file left
    EXPECT_EQ(read_file(folder + "d/keep"), "keep");
  }
}

TEST(AppendText, AddsAtTheEnd) {
  const std::string path = home() + "/Errors.txt";
  platform::append_text(path, "first €\r\n");
  platform::append_text(path, "second\r\n");
  EXPECT_EQ(read_file(path), "first \x80\r\nsecond\r\n");
  EXPECT_THROW(platform::append_text(home() + "/no/such/Errors.txt", "x"), std::system_error);
}

}  // namespace
