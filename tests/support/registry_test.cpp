// The key store class: keys and values written, read, enumerated and
// deleted with the registry's semantics and error numbers, kept in a file
// that a new object (a later run) reads back.
#include "support/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/file_size_limit.h"
#include "common/test_support.h"
#include "support/errors.h"

namespace {

using V = cRegistry::Variant;
// As a signed number this is -2147221504, so an error written as kObjectError + 27049 reaches the
// caller as -2147194455. Errors numbered 26001 are raised bare, without this base, and the tests
// keep the two kinds apart.
constexpr int32_t kObjectError = static_cast<int32_t>(0x80040000u);

// Each test works on a store file of its own, and objects made by at() share nothing but that
// file, so whatever one writes and another reads has gone through the disk.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter is static because gtest builds a new fixture for each test; a member would start
    // again and give each test the same file name. The first test gets keys1.keys.
    static int n = 0;
    store_ = testing_support::home() + "/keys" + std::to_string(++n) + ".keys";
  }
  // Sets the root, section and value name but no value type, so a test that depends on a type sets
  // it on the returned object.
  cRegistry at(int32_t root, const std::string& section, const std::string& value = "") {
    cRegistry r(store_);
    r.ClassKey(root);
    r.SectionKey(section);
    r.ValueKey(value);
    return r;
  }
  // The error a call raises.
  template <class F>
  support::VbError error_of(F f) {
    // Only a VbError is caught; an exception of another type leaves this helper and fails the
    // test. When nothing is raised, the failure is recorded and a default error returned, so the
    // caller's later checks still run.
    try {
      f();
    } catch (const support::VbError& e) {
      return e;
    }
    ADD_FAILURE() << "no error raised";
    return {};
  }
  std::string store_;
};

TEST_F(Registry, ValuesOfEveryTypeSurviveARestart) {
  // The variable has to be set before the value is read back: the store holds the reference, and
  // reading turns %FERROWEN_REG_TEST%\in into /opt/parts\in.
  setenv("FERROWEN_REG_TEST", "/opt/parts", 1);
  {
    cRegistry r = at(cRegistry::HKEY_CURRENT_USER, "Software\\Ferrowen\\Paths");
    EXPECT_FALSE(r.KeyExists());
    EXPECT_TRUE(r.CreateKey());
    EXPECT_TRUE(r.KeyExists());
    r.ValueKey("Folder");
    // The type set here is not the last word for text: the "Expanding" value below is stored as
    // REG_EXPAND_SZ, and "Percent" after it as REG_SZ again, with no further ValueType call.
    r.ValueType(cRegistry::REG_SZ);
    r.Value(V{std::string("C:\\CNC, shop")});
    r.ValueKey("Expanding");
    r.Value(V{std::string("%FERROWEN_REG_TEST%\\in")});  // a second "%": stored with references
    r.ValueKey("Percent");
    r.Value(V{std::string("50%% off")});  // the second "%" right after the first: plain text
    r.ValueKey("Count");
    // This type holds for the next three writes. The 16-bit 7 is widened and reads back as a
    // 32-bit 7, while 1.5 leaves no entry at all, which is why the listing below counts six values
    // and not seven.
    r.ValueType(cRegistry::REG_DWORD);
    r.Value(V{int32_t{-2}});
    r.ValueKey("Small");
    r.Value(V{int16_t{7}});
    r.ValueKey("Ratio");
    r.Value(V{1.5});  // not a whole number: not written, nothing raised
    r.ValueKey("Bytes");
    r.ValueType(cRegistry::REG_BINARY);
    r.Value(V{std::vector<uint8_t>{0, 255, 10}});
  }
  // A new object on the same store: a later run of the program.
  cRegistry r = at(cRegistry::HKEY_CURRENT_USER, "software\\FERROWEN\\paths");  // names ignore case
  r.Default(V{std::string("none")});
  const struct {
    const char* name;
    V value;
    int32_t type;
  } expected[] = {
      {"Folder", V{std::string("C:\\CNC, shop")}, cRegistry::REG_SZ},
      {"Expanding", V{std::string("/opt/parts\\in")}, cRegistry::REG_EXPAND_SZ},
      {"Percent", V{std::string("50%% off")}, cRegistry::REG_SZ},
      {"count", V{int32_t{-2}}, cRegistry::REG_DWORD},
      {"Small", V{int32_t{7}}, cRegistry::REG_DWORD},
      {"Bytes", V{std::vector<uint8_t>{0, 255, 10}}, cRegistry::REG_BINARY},
  };
  for (const auto& e : expected) {
    r.ValueKey(e.name);
    // Clearing the type first means the type compared below has to come from the stored value and
    // not from the row before.
    r.ValueType(0);
    EXPECT_EQ(r.Value(), e.value) << e.name;
    EXPECT_EQ(r.ValueType(), e.type) << e.name;
  }
  r.ValueKey("Ratio");
  EXPECT_EQ(r.Value(), V{std::string("none")}) << "a value that cannot be read gives the default";

  std::vector<std::string> names;
  // Starting from -1 shows that the call sets the count itself. Values are listed in the order
  // written and with their first spelling: "Count", although the loop above asked for "count".
  int32_t count = -1;
  EXPECT_TRUE(r.EnumerateValues(names, count));
  EXPECT_EQ(names, (std::vector<std::string>{"Folder", "Expanding", "Percent", "Count", "Small", "Bytes"}));
  EXPECT_EQ(count, 6);
}

TEST_F(Registry, SectionsAreListedAndDeletedLeafFirst) {
  // Creating Software\B\One also creates Software\B on the way. The keys are made in the order B,
  // a, C but listed as a, B, C: sorted without regard to case, where plain byte order would put
  // "a" last.
  for (const char* key : {"Software\\B\\One", "Software\\a", "Software\\C"}) at(cRegistry::HKEY_LOCAL_MACHINE, key).CreateKey();
  cRegistry soft = at(cRegistry::HKEY_LOCAL_MACHINE, "Software");
  std::vector<std::string> names;
  int32_t count = 0;
  EXPECT_TRUE(soft.EnumerateSections(names, count));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "B", "C"}));
  EXPECT_EQ(count, 3);
  // This root has no Software key, yet listing its sections succeeds with a count of 0.
  // EnumerateValues differs: for a missing section it returns false.
  EXPECT_TRUE(at(cRegistry::HKEY_CURRENT_USER, "Software").EnumerateSections(names, count));
  EXPECT_EQ(count, 0) << "other roots are apart";

  // A key with subkeys stays.
  cRegistry b = at(cRegistry::HKEY_LOCAL_MACHINE, "Software\\B");
  // Software\B still holds One, so the deletion is refused. Once One is deleted, the same call on
  // the same object succeeds.
  support::VbError e = error_of([&] { b.DeleteKey(); });
  EXPECT_EQ(e.Number, 26001);
  EXPECT_EQ(e.Source, "Ferrowen.cRegistry");
  // The root is printed as a signed decimal: HKEY_LOCAL_MACHINE is 0x80000002, which reads as
  // -2147483646.
  EXPECT_EQ(e.Description, "Failed to delete registry Key: '-2147483646',Section: 'Software\\B");
  EXPECT_TRUE(at(cRegistry::HKEY_LOCAL_MACHINE, "Software\\B\\One").DeleteKey());
  EXPECT_TRUE(b.DeleteKey());
  EXPECT_FALSE(b.KeyExists());
  // The same vector is passed again, and the call replaces its contents; if it appended, names
  // from the earlier listings would still be there.
  soft.EnumerateSections(names, count);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "C"}));
}

TEST_F(Registry, ValueDeletionAndItsErrors) {
  cRegistry r = at(cRegistry::HKEY_CURRENT_USER, "Software\\X", "Gone");
  // The section does not exist yet, so opening it fails. Further down the section exists but the
  // value is gone, and the same number comes with a different text; the description alone tells
  // the two apart.
  support::VbError e = error_of([&] { r.DeleteValue(); });
  EXPECT_EQ(e.Number, 26001);
  EXPECT_EQ(e.Description, "Failed to open key '-2147483647',Section: 'Software\\X' for delete access");

  // Writing a value creates its missing section, so no CreateKey call is needed first.
  r.Value(V{std::string("here")});
  EXPECT_TRUE(r.DeleteValue());
  e = error_of([&] { r.DeleteValue(); });
  EXPECT_EQ(e.Description, "Failed to delete registry Key: '-2147483647',Section: 'Software\\X',Key: 'Gone");
  std::vector<std::string> names;
  int32_t count = -1;
  // Deleting the last value leaves the section in place: listing it succeeds with 0 values, while
  // the section Y, never created, gives false.
  EXPECT_TRUE(r.EnumerateValues(names, count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(at(cRegistry::HKEY_CURRENT_USER, "Software\\Y").EnumerateValues(names, count));
}

TEST_F(Registry, WriteFailuresCarryTheirNumbersAndTexts) {
  // Root 0 is none of the registry's roots, so both creating a key and setting a value fail with
  // 26001.
  cRegistry bad_root = at(0, "Software", "Name");
  support::VbError e = error_of([&] { bad_root.CreateKey(); });
  EXPECT_EQ(e.Number, 26001);
  EXPECT_EQ(e.Description, "Failed to create registry Key: 'Software");
  e = error_of([&] { bad_root.Value(V{std::string("v")}); });
  EXPECT_EQ(e.Number, 26001);
  EXPECT_EQ(e.Description, "Failed to set registry value Key: '0',Section: 'Software',Key: 'Name' to value: 'v'");

  cRegistry r = at(cRegistry::HKEY_CURRENT_USER, "Software", "Name");
  // The type is checked when the value is written, not when it is set: this line raises nothing
  // and the write below does.
  r.ValueType(cRegistry::REG_MULTI_SZ);  // a type this class does not write
  e = error_of([&] { r.Value(V{std::string("a")}); });
  EXPECT_EQ(e.Number, kObjectError + 27049);
  EXPECT_EQ(e.Description, "Failed to set registry value Key: '-2147483647',Section: 'Software',Key: 'Name' to value: 'a'");
  r.ValueType(cRegistry::REG_BINARY);
  // A string given for REG_BINARY is not converted to bytes; it fails with 26001 and the general
  // text, which names neither key nor value.
  e = error_of([&] { r.Value(V{std::string("not bytes")}); });
  EXPECT_EQ(e.Number, 26001);
  EXPECT_EQ(e.Description, "Application-defined or object-defined error");

  // A store that cannot be written (its folder is missing).
  cRegistry lost(testing_support::home() + "/no/such/folder/x.keys");
  lost.ClassKey(cRegistry::HKEY_CURRENT_USER);
  lost.SectionKey("Software");
  e = error_of([&] { lost.CreateKey(); });
  EXPECT_EQ(e.Number, 26001);
}

// Mended: a write that fails keeps the designed text and says why, with
// the store's file: a full disk (here a write past the file size limit,
// as a full disk refuses it), a missing folder.  The store written before
// stays whole and no temporary file is left beside it.
TEST_F(Registry, AFailedWriteSaysWhyAndKeepsTheStoreWrittenBefore) {
  cRegistry r = at(cRegistry::HKEY_CURRENT_USER, "Software\\Ferrowen", "Post");
  r.Value(V{std::string("standard.msx")});
  // The whole file is kept for comparison, so a store that was cut short or partly rewritten would
  // show.
  const std::string old = testing_support::read_file(store_);
  const std::string designed =
      "Failed to set registry value Key: '-2147483647',Section: 'Software\\Ferrowen',Key: 'Post' to value: '";
  support::VbError e;
  {
    // The limit equals the present file size, and the new text has 29 characters against 12, so
    // the rewritten store cannot fit. The block ends the limit object's life before the files are
    // checked.
    testing_support::FileSizeLimit full(old.size());
    e = error_of([&] { r.Value(V{std::string("a longer name than before.msx")}); });
  }
  EXPECT_EQ(e.Number, kObjectError + 27049);
  EXPECT_EQ(e.Description, designed + "a longer name than before.msx' (" + store_ + ": File too large)");
  EXPECT_EQ(testing_support::read_file(store_), old);
  int files = 0;
  // Counts the files whose names contain the store's file name. The store itself is one; a
  // leftover such as its name with a suffix would make two.
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(testing_support::home()))
    files += f.path().filename().string().find(std::filesystem::path(store_).filename().string()) != std::string::npos;
  EXPECT_EQ(files, 1) << "no temporary file left";
  // The object that failed to write still reads the old value, so the refused text was not kept in
  // memory either.
  EXPECT_EQ(r.Value(), V{std::string("standard.msx")});

  const std::string lost_store = testing_support::home() + "/no/such/folder/x.keys";
  cRegistry lost(lost_store);
  lost.ClassKey(cRegistry::HKEY_CURRENT_USER);
  lost.SectionKey("Software");
  e = error_of([&] { lost.CreateKey(); });
  EXPECT_EQ(e.Number, 26001);
  EXPECT_EQ(e.Description, "Failed to create registry Key: 'Software (" + lost_store + ": No such file or directory)");
}

TEST_F(Registry, DamagedStoreReadsAsNothingAndFailsListing) {
  // Reading and listing treat such a file differently: KeyExists and Value behave as if nothing
  // were stored, while EnumerateSections raises an error, so an unreadable store is not mistaken
  // for an empty one.
  testing_support::write_file(store_, "not a key store\n");
  cRegistry r = at(cRegistry::HKEY_CURRENT_USER, "Software", "Name");
  r.Default(V{int32_t{5}});
  EXPECT_FALSE(r.KeyExists());
  EXPECT_EQ(r.Value(), V{int32_t{5}});
  std::vector<std::string> names;
  int32_t count = 0;
  support::VbError e = error_of([&] { r.EnumerateSections(names, count); });
  EXPECT_EQ(e.Number, kObjectError + 27050);
  EXPECT_NE(e.Description.find("not a key store"), std::string::npos) << e.Description;
  EXPECT_EQ(testing_support::read_file(store_), "not a key store\n") << "a damaged store is never overwritten";
  // Creating a key must raise here and not begin a new store, since that would replace a file
  // whose contents could not be read.
  EXPECT_THROW(r.CreateKey(), support::VbError);
  EXPECT_EQ(testing_support::read_file(store_), "not a key store\n");
}

TEST_F(Registry, FileAssociations) {
  cRegistry r(store_);
  // Each switch stands before its caption: print is on, new is off, and install is on. The checks
  // below follow from that: a print command with /p, no "new" key, and an install entry captioned
  // from the extension as "&Install cdm".
  EXPECT_TRUE(r.CreateEXEAssociation("\"/opt/ferrowen/ferrowen\"", "Ferrowen.Drawing", "Ferrowen drawing", "cdm",
                                     "&Open", true, "&Print", false, "&New", true, "", 0));
  // std::get throws when the value read is not text, so a missing entry ends the test there.
  auto text = [&](int32_t root, const std::string& section) {
    cRegistry k = at(root, section);
    return std::get<std::string>(k.Value());
  };
  // One call writes the entries twice, under HKEY_CLASSES_ROOT and under SOFTWARE\Classes of
  // HKEY_LOCAL_MACHINE. The store does not present one as a view of the other, so both are
  // checked.
  for (const std::string prefix : {"", "SOFTWARE\\Classes\\"}) {
    const int32_t root = prefix.empty() ? cRegistry::HKEY_CLASSES_ROOT : cRegistry::HKEY_LOCAL_MACHINE;
    EXPECT_EQ(text(root, prefix + ".cdm"), "Ferrowen.Drawing");
    EXPECT_EQ(text(root, prefix + "Ferrowen.Drawing"), "Ferrowen drawing");
    EXPECT_EQ(text(root, prefix + "Ferrowen.Drawing\\shell\\open"), "&Open");
    EXPECT_EQ(text(root, prefix + "Ferrowen.Drawing\\shell\\open\\command"), "\"/opt/ferrowen/ferrowen\" \"%1\"");
    EXPECT_EQ(text(root, prefix + "Ferrowen.Drawing\\shell\\print\\command"), "\"/opt/ferrowen/ferrowen\" /p \"%1\"");
    EXPECT_EQ(text(root, prefix + "Ferrowen.Drawing\\shell\\add"), "&Install cdm");
    EXPECT_EQ(text(root, prefix + "Ferrowen.Drawing\\DefaultIcon"), "/opt/ferrowen/ferrowen,0");
  }
  EXPECT_FALSE(at(cRegistry::HKEY_CLASSES_ROOT, "Ferrowen.Drawing\\shell\\new").KeyExists());

  // The list is read in threes: name, text, command. The class must already exist, so this follows
  // CreateEXEAssociation; two items fail with 27052 and an unknown class with 27053, each added to
  // kObjectError.
  r.CreateAdditionalEXEAssociations("Ferrowen.Drawing", {"cnc", "Make &CNC", "\"/opt/ferrowen/ferrowen\" /m \"%1\""});
  EXPECT_EQ(text(cRegistry::HKEY_CLASSES_ROOT, "Ferrowen.Drawing\\shell\\cnc"), "Make &CNC");
  support::VbError e = error_of([&] { r.CreateAdditionalEXEAssociations("Ferrowen.Drawing", {"a", "b"}); });
  EXPECT_EQ(e.Number, kObjectError + 27052);
  EXPECT_EQ(e.Description, "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command");
  e = error_of([&] { r.CreateAdditionalEXEAssociations("No.Class", {"a", "b", "c"}); });
  EXPECT_EQ(e.Number, kObjectError + 27053);
  EXPECT_EQ(e.Description, "Error - attempt to create additional associations before class defined.");
}

TEST_F(Registry, TheDefaultStoreLiesInTheProgramFolder) {
  // Without a path the object uses one fixed file and not the fixture's numbered one, so the key
  // made here is deleted at the end and later users of that file do not find it.
  cRegistry r;
  r.ClassKey(cRegistry::HKEY_CURRENT_USER);
  r.SectionKey("Software\\Ferrowen");
  r.CreateKey();
  EXPECT_TRUE(std::filesystem::exists(testing_support::home() + "/Ferrowen.keys"));
  r.DeleteKey();
}

}  // namespace
