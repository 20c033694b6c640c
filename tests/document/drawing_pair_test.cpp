// A drawing and its path file saved as a pair, in a folder that may have
// come from anyone: whatever stands beside them under the names a save
// keeps for itself (its journal, its new and kept files) never changes a
// file outside the pair, never keeps the drawing from opening or saving,
// and is told; a save that cannot be finished leaves the old pair; a crash
// followed by a copy of the folder opens a whole pair.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/file_calls.h"
#include "common/test_support.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/replace_together.h"

namespace fs = std::filesystem;
using platform::FileCall;
using testing_support::fixture;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// The old pair: the golden bracket, read as 5 entities and 3 path elements.
const std::string& old_drawing() {
  static const std::string bytes = read_file(fixture("document/golden/BRACKET.CDM"));
  return bytes;
}
const std::string& old_paths() {
  static const std::string bytes = read_file(fixture("document/golden/BRACKET.TPM"));
  return bytes;
}
void put_old_pair(const std::string& dir, const std::string& stem = "PLATE") {
  write_file(dir + stem + ".CDM", old_drawing());
  write_file(dir + stem + ".TPM", old_paths());
}

// Entities and path elements of the drawing now open.
std::pair<int, int> counts() { return {model::tables().segcount, model::tables().pathcount}; }
const std::pair<int, int> kOld{5, 3};
const std::pair<int, int> kNew{6, 603};

// The new drawing, to be saved as dir + name: the old one with one more
// line and 600 more path elements (or none).
void make_new_drawing(const std::string& dir, const std::string& name, bool with_paths = true) {
  const std::string source = testing_support::home() + "/source/";
  fs::remove_all(source);
  put_old_pair(source, "SOURCE");
  ASSERT_TRUE(document_test::open_drawing(source, "SOURCE.CDM"));
  document_test::add_line(0, 2.5f, 4, 2.5f);
  if (!with_paths) model::tables().pathcount = 0;
  for (int k = 0; with_paths && k < 600; ++k)
    ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0.125f * k, 0, 0.125f * k + 0.125f, 0, 0, 0, -0.125f, 12.5f, 100));
  auto& s = document::settings();
  s.drawingdir = s.selecteddir = dir;
  s.currentfile = s.selectedname = name;
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
const std::vector<std::string> kPairAlone = {"PLATE.CDM", "PLATE.TPM"};

// The names a save of <stem>.CDM keeps beside the pair, as its calls on the
// file system show them: its two new files and its journal, written in that
// order, and the old files it keeps until both new ones are in place.
struct OwnNames {
  std::string new_drawing, new_paths, journal, kept_drawing, kept_paths;
  std::vector<std::string> all() const { return {new_drawing, new_paths, journal, kept_drawing, kept_paths}; }
};
OwnNames own_names(const std::string& stem) {
  const std::string dir = testing_support::home() + "/names-" + stem + "/";
  put_old_pair(dir, stem);
  make_new_drawing(dir, stem + ".CDM");
  const auto calls = testing_support::file_calls_of([] { EXPECT_TRUE(frmMain::save_Drawing()); });
  std::vector<std::string> written;
  OwnNames n;
  for (const auto& c : calls) {
    if (c.call == FileCall::Write) written.push_back(fs::path(c.path).filename().string());
    if (c.call == FileCall::Link && c.path == dir + stem + ".CDM") n.kept_drawing = fs::path(c.to).filename().string();
    if (c.call == FileCall::Link && c.path == dir + stem + ".TPM") n.kept_paths = fs::path(c.to).filename().string();
  }
  EXPECT_EQ(written.size(), 3u);
  if (written.size() == 3) n.new_drawing = written[0], n.new_paths = written[1], n.journal = written[2];
  EXPECT_FALSE(n.kept_drawing.empty());
  EXPECT_FALSE(n.kept_paths.empty());
  testing_support::ui().boxes.clear();
  return n;
}

// The text of a journal of the first version, as the program wrote it
// before it kept old files: "new <inode> <length> <name>", "gone 0 <length>
// <name>".
std::string v1(const std::vector<std::string>& lines) {
  std::string text = "Ferrowen files replaced together 1\n";
  for (const std::string& line : lines) text += line;
  return text + "end\n";
}
std::string gone1(const std::string& name) { return "gone 0 " + std::to_string(name.size()) + " " + name + "\n"; }
std::string new1(const std::string& file, const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return "new " + std::to_string(st.st_ino) + " " + std::to_string(name.size()) + " " + name + "\n";
}

// A folder received from someone: the pair, another drawing, a subfolder,
// a folder elsewhere and a file in the program's current folder's parent.
struct Place {
  std::string root, dir, elsewhere;
  OwnNames own, other;
};

// Every entry under the root but the pair and the names its saves keep (a
// file's bytes, a link's target, a folder), to be found unchanged.
std::map<std::string, std::string> others(const Place& p) {
  std::set<std::string> skip = {p.dir + "PLATE.CDM", p.dir + "PLATE.TPM"};
  for (const std::string& n : p.own.all()) skip.insert({p.dir + n, p.dir + n + ".set-aside"});
  std::map<std::string, std::string> found;
  for (auto it = fs::recursive_directory_iterator(p.root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = it->path().string();
    const fs::file_status st = it->symlink_status();
    if (skip.count(path)) {
      if (fs::is_directory(st)) it.disable_recursion_pending();
      continue;
    }
    if (fs::is_symlink(st)) found[path] = "link to " + fs::read_symlink(it->path()).string();
    else if (fs::is_directory(st)) found[path] = "folder";
    else found[path] = "file " + read_file(path);
  }
  return found;
}

// The program's current folder, for as long as it lives.
class InFolder {
 public:
  explicit InFolder(const std::string& dir) : was_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(was_); }

 private:
  fs::path was_;
};

struct Hostile {
  const char* what;
  std::function<void(const Place&)> plant;
  // Completes "because it ..." in what is told of the journal, which is then
  // found set aside; empty: nothing told, nothing of it left.
  std::string why;
  // A folder under the name of the drawing's new file, set aside and told.
  bool new_file_folder = false;
};

const std::string kOtherFile = "names a file other than PLATE.CDM and PLATE.TPM";

std::vector<Hostile> hostile_cases(const std::string& real_journal, const std::string& new_cdm,
                                   const std::string& new_tpm) {
  return {
      {"a file in another folder",
       [](const Place& p) { write_file(p.dir + p.own.journal, v1({gone1(p.elsewhere + "notes.txt")})); }, kOtherFile},
      {"a file above the folder",
       [](const Place& p) { write_file(p.dir + p.own.journal, v1({gone1("../x"), gone1("PLATE.TPM")})); },
       kOtherFile},
      {"the folder above", [](const Place& p) { write_file(p.dir + p.own.journal, v1({gone1(".."), gone1("..")})); },
       kOtherFile},
      {"a file in a subfolder",
       [](const Place& p) { write_file(p.dir + p.own.journal, v1({gone1("sub/x"), gone1("PLATE.TPM")})); },
       kOtherFile},
      {"another drawing of the folder",
       [](const Place& p) { write_file(p.dir + p.own.journal, v1({gone1("OTHER.CDM"), gone1("OTHER.TPM")})); },
       kOtherFile},
      {"the pair itself, removed",
       [](const Place& p) { write_file(p.dir + p.own.journal, v1({gone1("PLATE.CDM"), gone1("PLATE.TPM")})); },
       "would remove PLATE.CDM and PLATE.TPM"},
      {"a link in the folder to a file elsewhere",
       [](const Place& p) {
         fs::create_symlink(p.elsewhere + "notes.txt", p.dir + "LINK.TPM");
         write_file(p.dir + p.own.journal, v1({new1(p.dir + "PLATE.CDM", "PLATE.CDM"), gone1("LINK.TPM")}));
       },
       kOtherFile},
      {"a file through a link to another folder",
       [](const Place& p) {
         fs::create_directory_symlink(p.elsewhere, p.dir + "lnk");
         write_file(p.dir + p.own.journal, v1({gone1("lnk/notes.txt"), gone1("PLATE.TPM")}));
       },
       kOtherFile},
      {"another drawing's new file planted",
       [](const Place& p) {
         write_file(p.dir + p.other.new_drawing, "planted over OTHER.CDM");
         write_file(p.dir + p.own.journal, v1({new1(p.dir + p.other.new_drawing, "OTHER.CDM")}));
       },
       kOtherFile},
      {"a drawing in another folder, its new file planted there",
       [](const Place& p) {
         write_file(p.elsewhere + p.other.new_drawing, "planted over OTHER.CDM elsewhere");
         write_file(p.dir + p.own.journal,
                    v1({new1(p.elsewhere + p.other.new_drawing, p.elsewhere + "OTHER.CDM"), gone1("PLATE.TPM")}));
       },
       kOtherFile},
      {"a journal that is a link to one elsewhere",
       [](const Place& p) {
         write_file(p.elsewhere + "journal", v1({new1(p.elsewhere + "notes.txt", "PLATE.CDM"), gone1("PLATE.TPM")}));
         fs::create_symlink(p.elsewhere + "journal", p.dir + p.own.journal);
       },
       "is a link"},
      {"new files that are links out of the folder",
       [](const Place& p) {
         write_file(p.elsewhere + "a.CDM", "a drawing elsewhere");
         write_file(p.elsewhere + "a.TPM", "paths elsewhere");
         fs::create_symlink(p.elsewhere + "a.CDM", p.dir + p.own.new_drawing);
         fs::create_symlink(p.elsewhere + "a.TPM", p.dir + p.own.new_paths);
         write_file(p.dir + p.own.journal,
                    v1({new1(p.elsewhere + "a.CDM", "PLATE.CDM"), new1(p.elsewhere + "a.TPM", "PLATE.TPM")}));
       },
       "was written by an earlier version, and the new files it names cannot be found by their inode numbers, "
       "which change when a folder is copied: check that PLATE.CDM and PLATE.TPM are from the same save"},
      // A journal a real save wrote, its new files links to copies of them
      // elsewhere: never taken for new files, so the save is undone, and
      // the journal (the pair's own) goes with the links.
      {"a real journal, its new files links to their copies elsewhere",
       [=](const Place& p) {
         write_file(p.elsewhere + "new.CDM", new_cdm);
         write_file(p.elsewhere + "new.TPM", new_tpm);
         fs::create_symlink(p.elsewhere + "new.CDM", p.dir + p.own.new_drawing);
         fs::create_symlink(p.elsewhere + "new.TPM", p.dir + p.own.new_paths);
         write_file(p.dir + p.own.journal, real_journal);
       },
       ""},
      {"a journal that is a folder",
       [](const Place& p) { write_file(p.dir + p.own.journal + "/inside", "inside the folder"); }, "is a folder"},
      {"a journal of 300 MB",
       [](const Place& p) {
         const int fd = ::open((p.dir + p.own.journal).c_str(), O_WRONLY | O_CREAT, 0644);
         ASSERT_GE(fd, 0);
         const std::string head = v1({gone1("PLATE.TPM")});
         ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
         ASSERT_EQ(::ftruncate(fd, 300 << 20), 0);  // the rest a hole: nothing on the disk
         ::close(fd);
       },
       "is larger than any such record"},
      {"a journal of another kind",
       [](const Place& p) { write_file(p.dir + p.own.journal, "Ferrowen files replaced together 2\nhello\n"); },
       "is not a record of such a save"},
      {"a folder under the name of the drawing's new file, no journal",
       [](const Place& p) { write_file(p.dir + p.own.new_drawing + "/keep", "keep"); }, "", true},
  };
}

std::string told(const Place& p, const Hostile& h) {
  if (h.new_file_folder)
    return "A folder " + p.dir + p.own.new_drawing + " stood under a name this program keeps for saving " + p.dir +
           "PLATE.CDM; it was renamed " + p.own.new_drawing +
           ".set-aside in the same folder, and no other file was changed; you may delete it.";
  if (h.why.empty()) return "";
  return "The hidden file " + p.dir + p.own.journal + " was not used to finish a save of " + p.dir +
         "PLATE.CDM, because it " + h.why + ". It was renamed " + p.own.journal +
         ".set-aside in the same folder, and nothing it names was touched; you may delete it.";
}

// Each hostile journal (or folder) beside a drawing, met by Open and by
// Save: every file outside the pair stays byte for byte, the pair opens (as
// it was) or saves (as it is on screen), nothing of the names a save keeps
// for itself is left but what was set aside, and what was found is told.
TEST(DrawingPairFolder, WhatStandsBesideThePairNeverReachesBeyondIt) {
  Place base;
  base.own = own_names("PLATE");
  base.other = own_names("OTHER");
  // A journal a save of the new drawing really wrote, and the new files.
  std::string real_journal;
  std::string new_cdm, new_tpm;
  {
    const std::string dir = testing_support::home() + "/real/";
    put_old_pair(dir);
    make_new_drawing(dir, "PLATE.CDM");
    platform::set_file_call_hook([&](const platform::FileCallSeen& c) {
      if (c.call == FileCall::Remove && c.path == dir + base.own.journal) real_journal = read_file(c.path);
      return 0;
    });
    EXPECT_TRUE(frmMain::save_Drawing());
    platform::set_file_call_hook({});
    ASSERT_FALSE(real_journal.empty());
    new_cdm = read_file(dir + "PLATE.CDM");
    new_tpm = read_file(dir + "PLATE.TPM");
  }
  int n = 0;
  for (const Hostile& h : hostile_cases(real_journal, new_cdm, new_tpm)) {
    for (const bool saving : {false, true}) {
      SCOPED_TRACE(std::string(h.what) + (saving ? ", by Save" : ", by Open"));
      Place p = base;
      p.root = testing_support::home() + "/received" + std::to_string(++n) + "/";
      p.dir = p.root + "drawing/";
      p.elsewhere = p.root + "elsewhere/";
      put_old_pair(p.dir);
      put_old_pair(p.dir, "OTHER");
      put_old_pair(p.elsewhere, "OTHER");
      write_file(p.dir + "sub/x", "in a subfolder");
      write_file(p.elsewhere + "notes.txt", "notes");
      write_file(p.root + "cwd/x", "beside the program's current folder");
      fs::create_directories(p.root + "cwd/inner");
      if (saving) make_new_drawing(p.dir, "PLATE.CDM");
      h.plant(p);
      const auto before = others(p);
      auto& ui = testing_support::ui();
      ui.boxes.clear();
      ui.reports.clear();
      {
        InFolder in(p.root + "cwd/inner");
        if (saving) {
          EXPECT_TRUE(frmMain::save_Drawing());
        } else {
          EXPECT_TRUE(document_test::open_drawing(p.dir, "PLATE.CDM"));
          EXPECT_EQ(counts(), kOld);
        }
      }
      EXPECT_TRUE(ui.reports.empty());
      const std::string message = told(p, h);
      if (message.empty()) {
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
      } else {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, message);
        EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
      }
      EXPECT_EQ(others(p), before);
      // What was set aside is there whole: a link still a link, a folder
      // with what it held, a file of its size.
      const std::string aside =
          p.dir + (h.new_file_folder ? p.own.new_drawing : p.own.journal) + ".set-aside";
      if (!message.empty()) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
        EXPECT_TRUE(h.why != "is a link" || fs::is_symlink(fs::symlink_status(aside)));
        EXPECT_TRUE(h.why != "is a folder" || read_file(aside + "/inside") == "inside the folder");
        EXPECT_TRUE(!h.new_file_folder || read_file(aside + "/keep") == "keep");
        EXPECT_TRUE(h.why != "is larger than any such record" || fs::file_size(aside) == 300u << 20);
      }
      for (const std::string& own : p.own.all()) EXPECT_FALSE(fs::exists(fs::symlink_status(p.dir + own))) << own;
      if (saving) {
        ui.boxes.clear();
        ASSERT_TRUE(document_test::open_drawing(p.dir, "PLATE.CDM"));
        EXPECT_EQ(counts(), kNew);
        EXPECT_TRUE(ui.boxes.empty());
      } else {
        EXPECT_EQ(read_file(p.dir + "PLATE.CDM"), old_drawing());
        EXPECT_EQ(read_file(p.dir + "PLATE.TPM"), old_paths());
      }
      fs::remove_all(p.root);
    }
  }
}

// A save whose replacement fails once it has begun is undone at once: the
// old pair is on disk byte for byte with nothing beside it, the drawing
// still counts as not saved, and the failure is told with what is on disk.
// The next save, once nothing fails, saves.
TEST(DrawingPairUndo, AReplacementThatFailsPutsTheOldPairBack) {
  struct Case {
    const char* what;
    FileCall call;
    const char* file;  // the call's file ("" the folder) ...
    bool by_target;    // ... as its second name (where a rename goes)
    int err;
    bool with_paths;   // the new drawing has paths (else its path file goes)
  } cases[] = {
      {"the path file cannot be replaced", FileCall::Rename, "PLATE.TPM", true, EPERM, true},
      {"the drawing cannot be replaced", FileCall::Rename, "PLATE.CDM", true, EIO, true},
      {"the old path file cannot be kept", FileCall::Link, "PLATE.TPM", false, EACCES, true},
      {"the old path file cannot be removed", FileCall::Remove, "PLATE.TPM", false, EPERM, false},
      {"the folder cannot be flushed once both are in place", FileCall::SyncFolder, "", false, EIO, true},
  };
  const std::string dir = testing_support::home() + "/failing/";
  const std::string folder = dir.substr(0, dir.size() - 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    put_old_pair(dir);
    make_new_drawing(dir, "PLATE.CDM", c.with_paths);
    model::tables().drawingsaved = 0;
    const std::string file = *c.file ? dir + c.file : folder;
    // The folder's flush that fails is the one after the targets changed.
    int seen = 0;
    platform::set_file_call_hook([&](const platform::FileCallSeen& k) {
      if (k.call != c.call || (c.by_target ? k.to : k.path) != file) return 0;
      return ++seen == (c.call == FileCall::SyncFolder ? 2 : 1) ? c.err : 0;
    });
    auto& ui = testing_support::ui();
    ui.reports.clear();
    ui.boxes.clear();
    const bool saved = frmMain::save_Drawing();
    platform::set_file_call_hook({});
    EXPECT_FALSE(saved);
    EXPECT_EQ(names_in(dir), kPairAlone);
    EXPECT_EQ(read_file(dir + "PLATE.CDM"), old_drawing());
    EXPECT_EQ(read_file(dir + "PLATE.TPM"), old_paths());
    EXPECT_TRUE(frmMain::drawing_changed());
    ASSERT_EQ(ui.reports.size(), 1u);
    const std::string message = "The save of " + dir + "PLATE.CDM could not be finished (" + file + ": " +
                                std::strerror(c.err) +
                                "), so it was undone: PLATE.CDM and PLATE.TPM are as they were before it, "
                                "and nothing of the save is left.";
    EXPECT_NE(ui.reports[0].find(message), std::string::npos) << ui.reports[0];
    EXPECT_NE(ui.reports[0].find("frmMain.save_Drawing"), std::string::npos);
    ASSERT_TRUE(frmMain::save_Drawing());
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    EXPECT_EQ(counts(), std::make_pair(6, c.with_paths ? 603 : 0));
  }
}

// A pair is followed through links only where both lead into one folder
// (a drawing kept elsewhere and linked to as a pair): there Save writes the
// files the links point to and the links stay.  A path file linked on its
// own to a file elsewhere (a folder handed over, linking to another of the
// user's drawings) is replaced as a link: the file it points to keeps its
// bytes, and the folder holds a whole pair of its own.
TEST(DrawingPairFolder, APathFileLinkedOutOnItsOwnIsReplacedNotWrittenThrough) {
  const std::string home = testing_support::home() + "/links/";
  const std::string dir = home + "handed/", elsewhere = home + "mine/";
  struct Case {
    const char* what;
    bool drawing_linked;  // PLATE.CDM is a link to elsewhere's PLATE.CDM too
  } cases[] = {{"the path file alone linked out", false}, {"both linked into one folder", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home);
    fs::create_directories(dir);
    put_old_pair(elsewhere);
    if (c.drawing_linked) {
      fs::create_symlink(elsewhere + "PLATE.CDM", dir + "PLATE.CDM");
    } else {
      write_file(dir + "PLATE.CDM", old_drawing());
    }
    fs::create_symlink(elsewhere + "PLATE.TPM", dir + "PLATE.TPM");
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    ASSERT_EQ(counts(), kOld);
    make_new_drawing(dir, "PLATE.CDM");
    model::tables().drawingsaved = 0;
    ASSERT_TRUE(frmMain::save_Drawing());
    if (c.drawing_linked) {
      // Written through: the links stay, the files elsewhere are the new pair.
      EXPECT_TRUE(fs::is_symlink(dir + "PLATE.CDM"));
      EXPECT_TRUE(fs::is_symlink(dir + "PLATE.TPM"));
      EXPECT_EQ(names_in(elsewhere), kPairAlone);
      ASSERT_TRUE(document_test::open_drawing(elsewhere, "PLATE.CDM"));
      EXPECT_EQ(counts(), kNew);
    } else {
      EXPECT_FALSE(fs::is_symlink(dir + "PLATE.TPM"));
      EXPECT_EQ(read_file(elsewhere + "PLATE.CDM"), old_drawing());
      EXPECT_EQ(read_file(elsewhere + "PLATE.TPM"), old_paths());
      EXPECT_EQ(names_in(elsewhere), kPairAlone);
    }
    EXPECT_EQ(names_in(dir), kPairAlone);
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    EXPECT_EQ(counts(), kNew);
  }
}

// A pair is followed through its links only to one drawing's own pair:
// the drawing file to X.CDM and the path file to the X.TPM beside it.  A
// path file linked to another drawing's path file, beside it or with the
// drawing file linked into that drawing's folder, is no part of this
// drawing: Open says where its paths were read from, and Save writes the
// drawing's own pair in place of the links, so the files they lead to
// keep their bytes.  A pair kept elsewhere under another name and linked
// to as a pair still saves through its links.
TEST(DrawingPairFolder, LinksAreFollowedOnlyToOneDrawingsOwnPair) {
  const std::string home = testing_support::home() + "/pairs/";
  const std::string dir = home + "handed/", store = home + "store/";
  struct Case {
    const char* what;
    const char* drawing_link;  // PLATE.CDM links here ("" a file of its own)
    const char* paths_link;    // PLATE.TPM links here
    bool followed;
  } cases[] = {
      {"the path file linked to another drawing's beside it", "", "OTHER.TPM", false},
      {"both linked into one folder, to two drawings", "../store/X.CDM", "../store/OTHER.TPM", false},
      {"both linked to a pair kept elsewhere under another name", "../store/X.CDM", "../store/X.TPM", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home);
    // OTHER beside PLATE and in the store, and the store's X: the bracket.
    put_old_pair(dir, "OTHER");
    put_old_pair(store, "OTHER");
    put_old_pair(store, "X");
    if (*c.drawing_link) {
      fs::create_symlink(c.drawing_link, dir + "PLATE.CDM");
    } else {
      write_file(dir + "PLATE.CDM", old_drawing());
    }
    fs::create_symlink(c.paths_link, dir + "PLATE.TPM");
    const auto outside = [&] {
      std::map<std::string, std::string> files;
      for (const std::string& folder : {dir, store})
        for (const auto& e : fs::directory_iterator(folder)) {
          const std::string name = e.path().filename().string();
          if (folder == dir && (name == "PLATE.CDM" || name == "PLATE.TPM")) continue;
          files[folder + name] = read_file(e.path().string());
        }
      return files;
    };
    const auto before = outside();

    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    EXPECT_EQ(counts(), kOld);
    const std::string to = fs::canonical(dir + "PLATE.TPM").string();
    if (c.followed) {
      EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
    } else if (!*c.drawing_link) {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, "The path file " + dir + "PLATE.TPM is a link to " + to +
                                      ", which is not this drawing's own path file: the paths shown were read from " +
                                      to + ". Save writes the paths into " + dir +
                                      "PLATE.TPM itself, in place of the link, and " + to + " keeps its bytes.");
    } else {
      const std::string drawing_to = fs::canonical(dir + "PLATE.CDM").string();
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, "The path file " + dir + "PLATE.TPM is a link to " + to +
                                      ", which is not the path file of " + drawing_to + ", the drawing file " + dir +
                                      "PLATE.CDM links to: the paths shown were read from " + to +
                                      ". Save writes the drawing and its paths into " + dir + "PLATE.CDM and " + dir +
                                      "PLATE.TPM themselves, in place of the links, and " + drawing_to + " and " + to +
                                      " keep their bytes.");
    }
    for (const auto& box : ui.boxes) EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);

    make_new_drawing(dir, "PLATE.CDM");
    model::tables().drawingsaved = 0;
    ui.boxes.clear();
    ASSERT_TRUE(frmMain::save_Drawing());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(fs::is_symlink(dir + "PLATE.CDM"), c.followed && *c.drawing_link);
    EXPECT_EQ(fs::is_symlink(dir + "PLATE.TPM"), c.followed);
    auto after = outside();
    if (c.followed) {
      // Written through: X is the new pair, nothing else changed.
      ASSERT_TRUE(document_test::open_drawing(store, "X.CDM"));
      EXPECT_EQ(counts(), kNew);
      after.erase(store + "X.CDM");
      after.erase(store + "X.TPM");
      auto kept = before;
      kept.erase(store + "X.CDM");
      kept.erase(store + "X.TPM");
      EXPECT_EQ(after, kept);
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(names_in(dir), (std::vector<std::string>{"OTHER.CDM", "OTHER.TPM", "PLATE.CDM", "PLATE.TPM"}));
    }
    // PLATE's pair is whole: its drawing with its paths.
    ui.boxes.clear();
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    EXPECT_EQ(counts(), kNew);
    EXPECT_TRUE(ui.boxes.empty());
  }
}

// Files made unchangeable, as chattr +i makes them, for as long as it
// lives.
class Unchangeable {
 public:
  Unchangeable() = default;
  Unchangeable(const Unchangeable&) = delete;
  Unchangeable& operator=(const Unchangeable&) = delete;
  ~Unchangeable() { release(); }
  // False when the file system or the user's rights do not allow it.
  bool add(const std::string& path) {
    if (!set(path, true)) return false;
    files_.push_back(path);
    return true;
  }
  void release() {
    for (const std::string& f : files_) set(f, false);
    files_.clear();
  }

 private:
  static bool set(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  std::vector<std::string> files_;
};

// A save of a drawing whose path file, or drawing file, or both, cannot be
// changed: told, the old pair on disk byte for byte with nothing beside it,
// and it opens as before; once they can be changed, the save saves.
TEST(DrawingPairUndo, FilesThatCannotBeChangedKeepTheOldPair) {
  struct Case {
    const char* what;
    std::vector<std::string> locked;
    const char* named;  // the file the message names
  } cases[] = {
      {"the path file", {"PLATE.TPM"}, "PLATE.TPM"},
      {"the drawing file", {"PLATE.CDM"}, "PLATE.CDM"},
      {"both", {"PLATE.CDM", "PLATE.TPM"}, "PLATE.CDM"},
  };
  const std::string dir = testing_support::home() + "/locked/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    put_old_pair(dir);
    make_new_drawing(dir, "PLATE.CDM");
    model::tables().drawingsaved = 0;
    Unchangeable locked;
    for (const std::string& f : c.locked)
      if (!locked.add(dir + f)) GTEST_SKIP() << "files cannot be made unchangeable here";
    auto& ui = testing_support::ui();
    ui.reports.clear();
    EXPECT_FALSE(frmMain::save_Drawing());
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_NE(ui.reports[0].find("The save of " + dir + "PLATE.CDM could not be finished (" + dir + c.named +
                                 ": Operation not permitted), so it was undone: PLATE.CDM and PLATE.TPM are as they "
                                 "were before it, and nothing of the save is left."),
              std::string::npos)
        << ui.reports[0];
    EXPECT_EQ(names_in(dir), kPairAlone);
    EXPECT_EQ(read_file(dir + "PLATE.CDM"), old_drawing());
    EXPECT_EQ(read_file(dir + "PLATE.TPM"), old_paths());
    ui.boxes.clear();
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    EXPECT_EQ(counts(), kOld);
    EXPECT_TRUE(ui.boxes.empty());
    locked.release();
    make_new_drawing(dir, "PLATE.CDM");
    ASSERT_TRUE(frmMain::save_Drawing());
    ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
    EXPECT_EQ(counts(), kNew);
  }
}

// A save stopped between its two replacements, and its path file made
// unchangeable before the drawing is opened again: the save cannot be
// finished, so it is undone (the old path file was never replaced), and the
// second name the save kept for the old path file, which cannot be removed
// while the file is locked, is told; once it can be, the next open removes
// it without a word.
TEST(DrawingPairUndo, APathFileLockedAfterACrashOpensTheOldPair) {
  const OwnNames own = own_names("PLATE");
  const std::string dir = testing_support::home() + "/locked-after/";
  put_old_pair(dir);
  make_new_drawing(dir, "PLATE.CDM");
  const auto calls = testing_support::file_calls_of([] { EXPECT_TRUE(frmMain::save_Drawing()); });
  size_t second = 0;
  while (second < calls.size() && !(calls[second].call == FileCall::Rename && calls[second].to == dir + "PLATE.TPM"))
    ++second;
  ASSERT_LT(second, calls.size());
  fs::remove_all(dir);
  put_old_pair(dir);
  make_new_drawing(dir, "PLATE.CDM");
  ASSERT_TRUE(testing_support::killed_before_file_call(second, [] { frmMain::save_Drawing(); }));
  Unchangeable locked;
  if (!locked.add(dir + "PLATE.TPM")) GTEST_SKIP() << "files cannot be made unchangeable here";
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
  EXPECT_EQ(counts(), kOld);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "A save of " + dir + "PLATE.CDM was stopped before it was finished, and it could not be finished now (" +
                dir + "PLATE.TPM: Operation not permitted), so it was undone: PLATE.CDM and PLATE.TPM are as they "
                "were before that save.\n\nThe hidden file " + dir + own.kept_paths + ", left by an earlier save of " +
                dir + "PLATE.TPM, could not be removed (Operation not permitted); delete it once it can be.");
  EXPECT_EQ(read_file(dir + "PLATE.CDM"), old_drawing());
  EXPECT_EQ(read_file(dir + "PLATE.TPM"), old_paths());
  locked.release();
  ui.boxes.clear();
  ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(names_in(dir), kPairAlone);
}

// A save killed at any of its calls on the file system, then the folder
// copied (the copy's files are new files, with new inode numbers, as cp -a,
// a backup or a sync makes them): the copy opens as the old pair or as the
// new one, never one with the other's, with nothing left beside it; killed
// between the two replacements, the copy still holds what finishes the
// save.
TEST(DrawingPairCrash, ACopyOfTheFolderOpensAWholePair) {
  const std::string dir = testing_support::home() + "/crash/";
  auto old_pair_and_new_drawing = [&] {
    fs::remove_all(dir);
    put_old_pair(dir);
    make_new_drawing(dir, "PLATE.CDM");
  };
  old_pair_and_new_drawing();
  const auto calls = testing_support::file_calls_of([] { EXPECT_TRUE(frmMain::save_Drawing()); });
  size_t second = 0;
  while (second < calls.size() && !(calls[second].call == FileCall::Rename && calls[second].to == dir + "PLATE.TPM"))
    ++second;
  ASSERT_LT(second, calls.size());
  bool is_new = false;
  for (size_t at = 0; at <= calls.size(); ++at) {
    SCOPED_TRACE("killed before call " + std::to_string(at));
    old_pair_and_new_drawing();
    EXPECT_EQ(testing_support::killed_before_file_call(at, [] { frmMain::save_Drawing(); }), at < calls.size());
    const std::string copy = testing_support::home() + "/copy" + std::to_string(at) + "/";
    fs::copy(dir, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    for (const auto& e : fs::directory_iterator(copy)) {
      struct stat a {}, b {};
      ASSERT_EQ(::lstat(e.path().c_str(), &a), 0);
      ASSERT_EQ(::lstat((dir + e.path().filename().string()).c_str(), &b), 0);
      EXPECT_NE(a.st_ino, b.st_ino);
    }
    testing_support::ui().boxes.clear();
    ASSERT_TRUE(document_test::open_drawing(copy, "PLATE.CDM"));
    EXPECT_TRUE(testing_support::ui().boxes.empty());
    EXPECT_EQ(names_in(copy), kPairAlone);
    if (counts() == kNew) {
      is_new = true;
    } else {
      EXPECT_FALSE(is_new) << "old again after new";
      EXPECT_EQ(counts(), kOld);
      EXPECT_EQ(read_file(copy + "PLATE.CDM"), old_drawing());
      EXPECT_EQ(read_file(copy + "PLATE.TPM"), old_paths());
    }
    if (at == second) {
      EXPECT_EQ(counts(), kNew);
    }
    fs::remove_all(copy);
  }
  EXPECT_TRUE(is_new);
}

}  // namespace
