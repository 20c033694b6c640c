#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "common/file_calls.h"
#include "common/test_support.h"
#include "platform/replace_together.h"

namespace fs = std::filesystem;
using testing_support::home;
using testing_support::read_file;
using testing_support::write_file;

namespace {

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

// Every file in a folder and its bytes.
std::map<std::string, std::string> files_in(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = read_file(e.path().string());
  return files;
}

using Files = std::map<std::string, std::string>;

// Files replaced together in a folder of their own: the files there before
// and the replacement (names relative to the folder).
struct Together {
  const char* what;
  Files old;
  std::vector<platform::FileReplacement> files;
  Files after;  // what the folder holds once the replacement is done

  std::string folder(const std::string& name) const {
    const std::string dir = home() + "/" + name + "/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [file, text] : old) write_file(dir + file, text);
    return dir;
  }
  std::vector<platform::FileReplacement> in(const std::string& dir) const {
    std::vector<platform::FileReplacement> out;
    for (const auto& f : files) out.push_back({dir + f.path, f.bytes});
    return out;
  }
  std::vector<std::string> paths(const std::string& dir) const {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(dir + f.path);
    return out;
  }
};

const std::vector<Together>& together_cases() {
  static const std::vector<Together> cases = {
      {"both replaced", {{"a.CDM", "old a"}, {"A.TPM", "old b"}}, {{"a.CDM", "new a"}, {"A.TPM", "new b"}},
       {{"a.CDM", "new a"}, {"A.TPM", "new b"}}},
      {"one created", {{"a.CDM", "old a"}}, {{"a.CDM", "new a"}, {"A.TPM", "new b"}},
       {{"a.CDM", "new a"}, {"A.TPM", "new b"}}},
      {"one removed", {{"a.CDM", "old a"}, {"A.TPM", "old b"}}, {{"a.CDM", "new a"}, {"A.TPM", std::nullopt}},
       {{"a.CDM", "new a"}}},
      {"both created", {}, {{"a.CDM", "new a"}, {"A.TPM", "new b"}}, {{"a.CDM", "new a"}, {"A.TPM", "new b"}}},
  };
  return cases;
}

// A replacement stopped at any of its calls on the file system, by a kill
// or by the call failing, leaves the files all old or all new once they
// are opened again, and nothing of the replacement beside them; the
// stopping point past which they are new comes once, and a replacement
// that reported no failure is done.  A failure it reports has already put
// the old files back, with nothing of it left.
TEST(ReplaceFilesTogether, StoppedAtAnyCallOldOrNewNeverMixed) {
  for (const Together& c : together_cases()) {
    SCOPED_TRACE(c.what);
    const std::string dry = c.folder("dry");
    const auto dry_calls = testing_support::file_calls_of([&] { platform::replace_files_together(c.in(dry)); });
    const size_t calls = dry_calls.size();
    ASSERT_GT(calls, 4u);
    // The folder flushed once every new file is in place: what follows
    // only removes what the replacement kept, and may fail unseen.
    size_t settled = calls - 1;
    while (dry_calls[settled].call != platform::FileCall::SyncFolder) --settled;
    // The folder flushed after the journal: from there the replacement
    // counts, and a crash is finished by the next open.
    size_t counts = 0;
    while (dry_calls[counts].call != platform::FileCall::SyncFolder) ++counts;
    for (const bool kill : {true, false}) {
      bool is_new = false;
      for (size_t at = 0; at <= calls; ++at) {
        SCOPED_TRACE((kill ? "killed before call " : "call failing: ") + std::to_string(at));
        const std::string dir = c.folder("stopped");
        bool reported = false;
        if (kill) {
          EXPECT_EQ(testing_support::killed_before_file_call(at, [&] { platform::replace_files_together(c.in(dir)); }),
                    at < calls);
        } else {
          testing_support::FailingFileCall failing(at, EIO);
          try {
            platform::replace_files_together(c.in(dir));
          } catch (const std::system_error& e) {
            reported = true;
            EXPECT_EQ(e.code().value(), EIO);
          }
          EXPECT_EQ(reported, at <= settled);
          if (reported) {
            EXPECT_EQ(files_in(dir), c.old);
          }
        }
        EXPECT_EQ(platform::recover_files_together(c.paths(dir)), "");
        const Files found = files_in(dir);
        if (kill && at > counts) {
          EXPECT_EQ(found, c.after);
        }
        if (found == c.after) {
          is_new = true;
        } else {
          EXPECT_FALSE(is_new) << "old again after new";
          EXPECT_EQ(found, c.old);
          EXPECT_TRUE(kill || reported);
        }
      }
      EXPECT_TRUE(is_new);
    }
  }
}

// A replacement made one file at a time and given up before its commit
// (the caller's next file could not be made) leaves the files as they were
// and nothing beside them.
TEST(FilesTogether, GivenUpBeforeCommitLeavesNothing) {
  const Together& c = together_cases()[0];
  for (size_t written = 0; written <= c.files.size(); ++written) {
    SCOPED_TRACE(written);
    const std::string dir = c.folder("given-up");
    {
      platform::FilesTogether together(c.paths(dir));
      for (size_t i = 0; i < written; ++i) together.write(i, *c.files[i].bytes);
    }
    EXPECT_EQ(files_in(dir), c.old);
  }
}

// Durability: before any target is touched, every new file (and the
// journal) has been flushed after it was written, and for files replaced
// together the folder flushed after that, so that a power cut finds them
// whole; after the last target is touched, the folder is flushed before
// anything of the replacement is removed.
TEST(ReplaceFilesTogether, NewFilesAreOnDiskBeforeAnyTargetChanges) {
  using platform::FileCall;
  struct Case {
    const char* what;
    std::function<void(const std::string&)> work;
    std::vector<std::string> targets;
    bool together;
  } cases[] = {
      {"one file", [](const std::string& d) { platform::write_file_atomic(d + "tesk.cfg", "new"); }, {"tesk.cfg"}, false},
      {"a pair", [](const std::string& d) { platform::replace_files_together({{d + "a.CDM", "a"}, {d + "A.TPM", "b"}}); },
       {"a.CDM", "A.TPM"}, true},
      {"a pair, one removed",
       [](const std::string& d) { platform::replace_files_together({{d + "a.CDM", "a"}, {d + "A.TPM", std::nullopt}}); },
       {"a.CDM", "A.TPM"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = home() + "/durable/";
    fs::remove_all(dir);
    for (const std::string& t : c.targets) write_file(dir + t, "old");
    const auto calls = testing_support::file_calls_of([&] { c.work(dir); });
    auto is_target = [&](const std::string& path) {
      for (const std::string& t : c.targets)
        if (path == dir + t) return true;
      return false;
    };
    auto touches_target = [&](const platform::FileCallSeen& k) {
      return (k.call == FileCall::Rename && (is_target(k.to) || is_target(k.path))) ||
             (k.call == FileCall::Remove && is_target(k.path));
    };
    auto folder_synced = [&](size_t from, size_t to) {
      for (size_t i = from; i < to; ++i)
        if (calls[i].call == FileCall::SyncFolder && fs::equivalent(calls[i].path, dir)) return true;
      return false;
    };
    size_t first = 0, last = 0;
    while (first < calls.size() && !touches_target(calls[first])) ++first;
    ASSERT_LT(first, calls.size());
    for (size_t i = first; i < calls.size(); ++i)
      if (touches_target(calls[i])) last = i;
    size_t last_sync = 0;
    for (size_t i = 0; i < first; ++i) {
      if (calls[i].call == FileCall::Sync) last_sync = i;
      if (calls[i].call != FileCall::Write) continue;
      size_t sync = i + 1;
      while (sync < first && !(calls[sync].call == FileCall::Sync && calls[sync].path == calls[i].path)) ++sync;
      EXPECT_LT(sync, first) << calls[i].path << " is not flushed before the targets change";
    }
    if (c.together) {
      EXPECT_TRUE(folder_synced(last_sync + 1, first)) << "the folder is not flushed before the targets change";
    }
    for (size_t i = last + 1; i < calls.size(); ++i) {
      EXPECT_NE(calls[i].call, FileCall::Write);
      if (calls[i].call == FileCall::Remove) {
        EXPECT_TRUE(folder_synced(last + 1, i)) << calls[i].path;
      }
    }
    for (size_t i = first; i <= last; ++i) EXPECT_NE(calls[i].call, FileCall::Write);
  }
}

// A replacement whose journal never took effect: its new files had not all
// reached the disk, or the journal itself was cut short.  The targets were
// never touched; opening keeps them and removes the rest.
TEST(RecoverFilesTogether, AJournalThatNeverTookEffectIsDropped) {
  const Together& c = together_cases()[0];
  const std::string dry = c.folder("dry");
  const auto calls = testing_support::file_calls_of([&] { platform::replace_files_together(c.in(dry)); });
  // The journal is the last file written; the folder flush after it makes
  // the replacement count.
  size_t journal_at = 0, flush_at = 0;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].call == platform::FileCall::Write) journal_at = i;
  for (flush_at = journal_at; calls[flush_at].call != platform::FileCall::SyncFolder;) ++flush_at;
  const std::string journal = fs::path(calls[journal_at].path).filename().string();
  const std::string new_a = fs::path(calls[0].path).filename().string();
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
  } cases[] = {
      {"a new file missing", [&](const std::string& d) { fs::remove(d + new_a); }},
      {"the journal cut short",
       [&](const std::string& d) { fs::resize_file(d + journal, fs::file_size(d + journal) - 5); }},
      {"a new file of its size but other bytes (a power cut before its bytes reached the disk)",
       [&](const std::string& d) { write_file(d + new_a, std::string(read_file(d + new_a).size(), '\0')); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string dir = c.folder("never");
    ASSERT_TRUE(testing_support::killed_before_file_call(flush_at, [&] { platform::replace_files_together(c.in(dir)); }));
    ASSERT_TRUE(fs::exists(dir + journal));
    k.spoil(dir);
    EXPECT_EQ(platform::recover_files_together(c.paths(dir)), "");
    EXPECT_EQ(files_in(dir), c.old);
  }
}

// A recovery stopped at any of its own calls, by a kill or by the call
// failing, is recovered in turn by the next one: the files are then all
// old or all new with nothing beside them, and after a kill just as a
// recovery left alone leaves them.  (The stopped saves are recovered on
// copies of the folder: a copy recovers as the folder itself would.)  The
// files replaced, and one of them removed: every kind of step a recovery
// takes, each killed once at every stopping point of a save.
TEST(RecoverFilesTogether, StoppedAtAnyCallOfItsOwn) {
  for (const Together* k : {&together_cases()[0], &together_cases()[2]}) {
    const Together& c = *k;
    SCOPED_TRACE(c.what);
    const std::string dry = c.folder("dry");
    const size_t calls = testing_support::file_calls_of([&] { platform::replace_files_together(c.in(dry)); }).size();
    for (size_t at = 0; at < calls; ++at) {
      SCOPED_TRACE("the save killed before call " + std::to_string(at));
      const std::string crashed = c.folder("crashed");
      ASSERT_TRUE(testing_support::killed_before_file_call(at, [&] { platform::replace_files_together(c.in(crashed)); }));
      auto copy_of_crashed = [&](const std::string& name) {
        const std::string dir = home() + "/" + name + "/";
        fs::remove_all(dir);
        fs::copy(crashed, dir, fs::copy_options::recursive);
        return dir;
      };
      const std::string alone = copy_of_crashed("alone");
      const size_t own = testing_support::file_calls_of([&] { platform::recover_files_together(c.paths(alone)); }).size();
      const Files settled = files_in(alone);
      ASSERT_TRUE(settled == c.old || settled == c.after);
      for (size_t r = 0; r < own; ++r) {
        for (const bool kill : {true, false}) {
          SCOPED_TRACE((kill ? "the recovery killed before call " : "the recovery's call failing: ") +
                       std::to_string(r));
          const std::string dir = copy_of_crashed("trial");
          if (kill) {
            ASSERT_TRUE(testing_support::killed_before_file_call(r, [&] { platform::recover_files_together(c.paths(dir)); }));
          } else {
            testing_support::FailingFileCall failing(r, EIO);
            platform::recover_files_together(c.paths(dir));
          }
          platform::recover_files_together(c.paths(dir));
          const Files found = files_in(dir);
          if (kill) {
            EXPECT_EQ(found, settled);
          } else {
            EXPECT_TRUE(found == c.old || found == c.after) << found.size();
          }
        }
      }
    }
  }
}

// Journals of the first version named each new file by its inode alone and
// kept no old file.  A crash of that version between its renames is still
// finished, and a journal whose work was done is removed; once the folder
// has been copied (new inode numbers) the new files cannot be known again,
// so the journal is set aside and told and the files stay as they stand.
TEST(RecoverFilesTogether, JournalsOfTheFirstVersion) {
  const Together& c = together_cases()[0];
  const std::string dry = c.folder("dry");
  std::vector<std::string> written;
  for (const auto& k : testing_support::file_calls_of([&] { platform::replace_files_together(c.in(dry)); }))
    if (k.call == platform::FileCall::Write) written.push_back(fs::path(k.path).filename().string());
  ASSERT_EQ(written.size(), 3u);  // the two new files, then the journal
  const std::string new_a = written[0], new_b = written[1], journal = written[2];
  auto inode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return std::to_string(st.st_ino);
  };
  // As that version left a crash between its renames: a.CDM already the
  // new file, the new A.TPM beside it.
  std::string text;
  auto crashed = [&](const std::string& name) {
    const std::string dir = c.folder(name);
    write_file(dir + new_a, "new a");
    const std::string ino_a = inode(dir + new_a);
    fs::rename(dir + new_a, dir + "a.CDM");
    write_file(dir + new_b, "new b");
    text = "Ferrowen files replaced together 1\nnew " + ino_a + " 5 a.CDM\nnew " + inode(dir + new_b) +
           " 5 A.TPM\nend\n";
    write_file(dir + journal, text);
    return dir;
  };
  const std::string dir = crashed("first");
  EXPECT_EQ(platform::recover_files_together(c.paths(dir)), "");
  EXPECT_EQ(files_in(dir), c.after);
  write_file(dir + journal, text);
  EXPECT_EQ(platform::recover_files_together(c.paths(dir)), "");
  EXPECT_EQ(files_in(dir), c.after);

  const std::string copy = home() + "/first-copied/";
  fs::copy(crashed("first-original"), copy, fs::copy_options::recursive);
  EXPECT_EQ(platform::recover_files_together(c.paths(copy)),
            "The hidden file " + copy + journal + " was not used to finish a save of " + copy +
                "a.CDM, because it was written by an earlier version, and the new files it names cannot be found by "
                "their inode numbers, which change when a folder is copied: check that a.CDM and A.TPM are from the "
                "same save. It was renamed " + journal +
                ".set-aside in the same folder, and nothing it names was touched; you may delete it.");
  EXPECT_EQ(files_in(copy), (Files{{"a.CDM", "new a"}, {"A.TPM", "old b"}, {journal + ".set-aside", text}}));
}

// A journal that comes back after its work was done (a power cut lost its
// removal), beside new files of a later replacement that was stopped
// before its own journal: the targets already hold what the journal names,
// so they stay, and the later new files are only removed.
TEST(RecoverFilesTogether, AJournalWhoseWorkIsDoneChangesNothing) {
  const Together& c = together_cases()[0];
  const std::string dir = c.folder("done");
  std::string journal, journal_text;
  size_t calls = 0, journal_at = 0;
  platform::set_file_call_hook([&](const platform::FileCallSeen& k) {
    if (k.call == platform::FileCall::Write) journal = k.path, journal_at = calls;
    if (k.call == platform::FileCall::Remove && k.path == journal) journal_text = read_file(journal);
    ++calls;
    return 0;
  });
  platform::replace_files_together(c.in(dir));
  platform::set_file_call_hook({});
  ASSERT_FALSE(journal_text.empty());
  const std::vector<platform::FileReplacement> later = {{dir + "a.CDM", "later a"}, {dir + "A.TPM", "later b"}};
  ASSERT_TRUE(testing_support::killed_before_file_call(journal_at, [&] { platform::replace_files_together(later); }));
  write_file(journal, journal_text);
  ASSERT_EQ(files_in(dir).size(), 5u);
  platform::recover_files_together(c.paths(dir));
  EXPECT_EQ(files_in(dir), c.after);
}

// Our own names beside a file are short: a file whose name is as long as
// the file system allows is replaced again and again, alone or with
// another, and nothing is left beside it.
TEST(ReplaceFilesTogether, LongestNamesAgainAndAgain) {
  const std::string dir = home() + "/long/";
  fs::create_directories(dir);
  const long longest = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 40);
  const std::string name = std::string(static_cast<size_t>(longest) - 4, 'n') + ".CDM";
  const std::string paths = std::string(static_cast<size_t>(longest) - 4, 'N') + ".TPM";
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const std::string v = std::to_string(round);
    platform::write_file_atomic(dir + name, "alone " + v);
    EXPECT_EQ(files_in(dir), (Files{{name, "alone " + v}}));
    platform::replace_files_together({{dir + name, "drawing " + v}, {dir + paths, "paths " + v}});
    EXPECT_EQ(files_in(dir), (Files{{name, "drawing " + v}, {paths, "paths " + v}}));
    platform::replace_files_together({{dir + name, "drawing " + v}, {dir + paths, std::nullopt}});
    EXPECT_EQ(files_in(dir), (Files{{name, "drawing " + v}}));
  }
}

}  // namespace
