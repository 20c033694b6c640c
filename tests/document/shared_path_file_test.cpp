// Two drawings whose names differ only in letter case name one path file
// (PLATE.CDM and plate.cdm both read and write PLATE.TPM).  Open says that
// the path file is shared and whose it is besides; every road that would
// replace, write or remove it (Save, Save As, the save of the question
// before leaving a drawing, Delete File) asks first, and No leaves it byte
// for byte.  A path file that cannot be read is told in a drawing file's
// plain words, titled with the command, never as an error report.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "common/not_plain_files.h"
#include "common/test_support.h"
#include "document/commands.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/program_folder.h"

namespace fs = std::filesystem;
using support::MsgResult;
using testing_support::fixture;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// PLATE's path file: 900 lines of one path along y = -0.125.
std::string plate_paths() {
  std::string text;
  for (int k = 0; k < 900; ++k)
    text += "1,100," + document::record_number(0.0625f * k) + ",-0.125," + document::record_number(0.0625f * (k + 1)) +
            ",-0.125,0,0,-0.125,8\r\n";
  return text;
}

// The folder as the issue met it: PLATE.CDM with PLATE.TPM (900 path
// rows), and plate.cdm, another drawing (the bracket) without paths of its
// own.
struct Folder {
  std::string dir;
  std::string plate_cdm, plate_tpm, small_cdm;
  explicit Folder(const std::string& name) : dir(testing_support::home() + "/" + name + "/") {
    fs::remove_all(dir);
    write_file(dir + "PLATE.CDM", read_file(platform::data_dir() + "samples/PLATE.CDM"));
    write_file(dir + "PLATE.TPM", plate_paths());
    write_file(dir + "plate.cdm", read_file(fixture("document/golden/BRACKET.CDM")));
    plate_cdm = read_file(dir + "PLATE.CDM");
    plate_tpm = read_file(dir + "PLATE.TPM");
    small_cdm = read_file(dir + "plate.cdm");
  }
  // Every file of the pair and the other drawing as they were.
  void expect_kept() const {
    EXPECT_EQ(read_file(dir + "PLATE.TPM"), plate_tpm);
    EXPECT_EQ(read_file(dir + "PLATE.CDM"), plate_cdm);
    EXPECT_EQ(read_file(dir + "plate.cdm"), small_cdm);
  }
};

std::string notice(const std::string& dir, const std::string& other) {
  return "The path file " + dir + "PLATE.TPM is shared: it is also the path file of " + other +
         ", in the same folder (drawing names that differ only in letter case name one path file). The paths "
         "shown were read from it. Save asks before it replaces or removes it.";
}

// The question before a save changes PLATE.TPM, which PLATE.CDM names too.
std::string question(const std::string& dir, const char* what, const char* verb) {
  return "This drawing's path file, " + dir +
         "PLATE.TPM, is also the path file of PLATE.CDM, in the same folder (drawing names that differ only in "
         "letter case name one path file). " +
         what + " No saves nothing (Save As gives this drawing a name of its own).\nDo you want to " + verb + " it?";
}
constexpr const char* kReplaces =
    "Saving this drawing replaces it with this drawing's paths, and PLATE.CDM then opens with them.";
constexpr const char* kRemoves = "Saving this drawing, which has no paths, removes it, and PLATE.CDM then opens without paths.";
constexpr const char* kWrites = "Saving this drawing writes its paths into it, and PLATE.CDM then opens with them.";

void expect_question(const support::MessageBoxRequest& box, const std::string& text, const char* title) {
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.title, title);
  EXPECT_EQ(box.buttons, support::MsgButtons::YesNo);
  EXPECT_EQ(box.default_answer, MsgResult::No);
}

// Mended: plate.cdm opened with PLATE's 900 path rows and said nothing.
TEST(SharedPathFile, OpenSaysThePathFileIsSharedAndWhoseItIs) {
  const Folder f("shared-open");
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ASSERT_TRUE(document_test::open_drawing(f.dir, "plate.cdm"));
  EXPECT_EQ(model::tables().pathcount, 900);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, notice(f.dir, "PLATE.CDM"));
  // PLATE.CDM itself: the other drawing naming its path file is plate.cdm.
  ui.boxes.clear();
  ASSERT_TRUE(document_test::open_drawing(f.dir, "PLATE.CDM"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, notice(f.dir, "plate.cdm"));
  // Three drawings, listed in the order of their names.
  write_file(f.dir + "Plate.cdm", f.small_cdm);
  ui.boxes.clear();
  ASSERT_TRUE(document_test::open_drawing(f.dir, "plate.cdm"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, notice(f.dir, "PLATE.CDM and Plate.cdm"));
  EXPECT_TRUE(ui.reports.empty());
  f.expect_kept();
}

// What is no other drawing does not count: a drawing of another name, a
// folder or a pipe named like one, a second name (a link) of the drawing
// itself, and a drawing without a path file says nothing either.
TEST(SharedPathFile, OnlyAnotherDrawingOfTheFolderCounts) {
  const Folder f("shared-not");
  fs::remove(f.dir + "plate.cdm");
  write_file(f.dir + "PLATES.CDM", f.small_cdm);
  fs::create_directories(f.dir + "Plate.CDM");
  testing_support::put_not_plain(testing_support::not_plain_files()[0], f.dir + "pLATE.cdm");
  fs::create_symlink("PLATE.CDM", f.dir + "plate.CDM");
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ASSERT_TRUE(document_test::open_drawing(f.dir, "PLATE.CDM"));
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_TRUE(frmMain::drawings_naming_path_file(f.dir + "PLATE.CDM").empty());
  model::tables().drawingsaved = 0;
  ASSERT_TRUE(frmMain::save_Drawing());
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
}

// Mended: Save of plate.cdm replaced PLATE.TPM with plate's paths, and
// saved without paths it removed it.  Each asks; No saves nothing at all
// (the drawing stays changed), Yes saves the pair.
TEST(SharedPathFile, SaveAsksBeforeItReplacesWritesOrRemovesThePathFileAndNoKeepsItByteForByte) {
  struct Case {
    const char* what;
    std::function<void(const Folder&)> prepare;  // after plate.cdm was opened
    const char* says;
    const char* verb;
  } cases[] = {
      {"one more path row", [](const Folder&) { ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, 0, 1, 1, 0, 0, -0.1f, 5, 200)); },
       kReplaces, "replace"},
      {"without paths (Clear All Paths)",
       [](const Folder&) {
         model::tables().pathcount = 0;
         model::tables().drawingsaved = 0;
       },
       kRemoves, "remove"},
      {"paths, and no PLATE.TPM in the folder",
       [](const Folder& f) {
         fs::remove(f.dir + "PLATE.TPM");
         ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, 0, 1, 1, 0, 0, -0.1f, 5, 200));
       },
       kWrites, "write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
      const Folder f("shared-save");
      ASSERT_TRUE(document_test::open_drawing(f.dir, "plate.cdm"));
      c.prepare(f);
      const std::string tpm_now = read_file(f.dir + "PLATE.TPM");
      const int paths = model::tables().pathcount;
      auto& ui = testing_support::ui();
      ui.boxes.clear();
      ui.answers = {answer};
      EXPECT_EQ(frmMain::save_Drawing(), answer == MsgResult::Yes);
      ASSERT_EQ(ui.boxes.size(), 1u);
      expect_question(ui.boxes[0], question(f.dir, c.says, c.verb), "Save");
      EXPECT_TRUE(ui.reports.empty());
      if (answer == MsgResult::No) {
        EXPECT_EQ(read_file(f.dir + "PLATE.TPM"), tpm_now);
        EXPECT_EQ(read_file(f.dir + "plate.cdm"), f.small_cdm);
        EXPECT_EQ(read_file(f.dir + "PLATE.CDM"), f.plate_cdm);
        EXPECT_TRUE(frmMain::drawing_changed());
      } else {
        EXPECT_EQ(fs::exists(f.dir + "PLATE.TPM"), paths > 0);
        if (paths > 0) {
          EXPECT_EQ(read_file(f.dir + "PLATE.TPM"), document::path_file_text());
        }
        EXPECT_EQ(read_file(f.dir + "PLATE.CDM"), f.plate_cdm);
        EXPECT_FALSE(frmMain::drawing_changed());
      }
    }
  }
}

// A save that leaves the path file's bytes as they are (the outline alone
// changed) changes nothing of the other drawing: no question.
TEST(SharedPathFile, ASaveWithTheSamePathsAsksNothing) {
  const Folder f("shared-same");
  ASSERT_TRUE(document_test::open_drawing(f.dir, "plate.cdm"));
  document_test::add_line(0, 3, 1, 3);
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ASSERT_TRUE(frmMain::save_Drawing());
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_EQ(read_file(f.dir + "PLATE.TPM"), f.plate_tpm);
  EXPECT_NE(read_file(f.dir + "plate.cdm"), f.small_cdm);
}

// Save As to a name whose path file another drawing names asks in those
// words (not the plain "already exists"), and No goes back to the dialog;
// the question before leaving a changed drawing saves through the same
// question, and its No keeps the drawing open; Delete File of plate.cdm
// asks before it takes PLATE.TPM with it.
TEST(SharedPathFile, SaveAsTheLeavingQuestionAndDeleteAskToo) {
  auto& ui = testing_support::ui();
  {
    SCOPED_TRACE("Save As");
    const Folder f("shared-save-as");
    // Another drawing with paths, from another folder, saved as plate.cdm.
    const std::string other = testing_support::home() + "/shared-other/";
    fs::remove_all(other);
    write_file(other + "OTHER.CDM", read_file(fixture("document/golden/BRACKET.CDM")));
    write_file(other + "OTHER.TPM", read_file(fixture("document/golden/BRACKET.TPM")));
    ASSERT_TRUE(document_test::open_drawing(other, "OTHER.CDM"));
    ui.boxes.clear();
    ui.dialogs.clear();
    ui.file_answers = {f.dir + "plate.cdm", ""};
    ui.answers = {MsgResult::Yes, MsgResult::No};  // replace plate.cdm; keep PLATE.TPM
    frmMain::save_file_As();
    ASSERT_EQ(ui.boxes.size(), 2u);
    // The plain question names the drawing file alone: the path file is
    // asked about in its own words.
    EXPECT_EQ(ui.boxes[0].text, "plate.cdm already exists in " + fs::path(f.dir + "x").parent_path().string() +
                                    ".\nDo you want to replace it?");
    expect_question(ui.boxes[1], question(f.dir, kReplaces, "replace"), "Save As");
    EXPECT_EQ(ui.dialogs, (std::vector<std::string>{"save:Save As", "save:Save As"}));  // No: the dialog again
    f.expect_kept();
    EXPECT_EQ(document::settings().currentfile, "OTHER.CDM");
    EXPECT_EQ(document::settings().drawingdir, other);
    // Yes: saved as plate.cdm (the file of that very name, not PLATE.CDM),
    // its paths in PLATE.TPM.
    ui.boxes.clear();
    ui.file_answers = {f.dir + "plate.cdm"};
    ui.answers = {MsgResult::Yes, MsgResult::Yes};
    frmMain::save_file_As();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(document::settings().currentfile, "plate.cdm");
    EXPECT_EQ(document::settings().drawingdir, f.dir);
    EXPECT_EQ(read_file(f.dir + "PLATE.CDM"), f.plate_cdm);
    EXPECT_EQ(read_file(f.dir + "plate.cdm"), document::drawing_file_bytes());
    EXPECT_EQ(read_file(f.dir + "PLATE.TPM"), document::path_file_text());
    EXPECT_EQ(model::tables().pathcount, 3);
  }
  {
    SCOPED_TRACE("the question before leaving");
    const Folder f("shared-leave");
    ASSERT_TRUE(document_test::open_drawing(f.dir, "plate.cdm"));
    model::tables().pathcount = 0;  // Clear All Paths
    model::tables().drawingsaved = 0;
    ui.boxes.clear();
    ui.answers = {MsgResult::Yes, MsgResult::No};  // save now; keep PLATE.TPM
    int closes = 0;
    EXPECT_FALSE(frmMain::safe_EXIT(true, [&] { ++closes; }));
    EXPECT_EQ(closes, 0);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, document_test::kQuestion);
    expect_question(ui.boxes[1], question(f.dir, kRemoves, "remove"), "Save");
    f.expect_kept();
  }
  {
    SCOPED_TRACE("Delete File");
    const Folder f("shared-delete");
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
      write_file(f.dir + "plate.cdm", f.small_cdm);
      ui.boxes.clear();
      ui.file_answers = {f.dir + "plate.cdm"};
      ui.answers = {answer};
      frmMain::mnuFileDelete_Click();
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text,
                "The path file " + f.dir +
                    "PLATE.TPM is also the path file of PLATE.CDM, in the same folder (drawing names that differ "
                    "only in letter case name one path file): removing it with plate.cdm takes the paths of "
                    "PLATE.CDM with it. No removes plate.cdm alone.\nDo you want to remove the path file too?");
      EXPECT_EQ(ui.boxes[0].title, "Delete File");
      EXPECT_EQ(ui.boxes[0].default_answer, MsgResult::No);
      EXPECT_FALSE(fs::exists(f.dir + "plate.cdm"));
      EXPECT_EQ(fs::exists(f.dir + "PLATE.TPM"), answer == MsgResult::No);
      if (answer == MsgResult::No) {
        EXPECT_EQ(read_file(f.dir + "PLATE.TPM"), f.plate_tpm);
      }
    }
    EXPECT_TRUE(ui.reports.empty());
  }
}

// ---- a path file that cannot be read ----------------------------------------

// Runs `work` as a user other than the file system's root, where the tests
// run as root (who reads every file): in a child process that gives up
// root first.  Answers what work answered, or "" when it could not run.
std::string as_plain_user(const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return "";
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string answer = "could not give up root";
    if (::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
        ::setresuid(65534, 65534, 65534) == 0) {
      try {
        answer = work();
      } catch (...) {
        answer = "failed";
      }
    }
    [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return answer;
}

// What the user met on an open: every box as "title|text", and the error
// reports and Errors.txt.
std::string told() {
  std::string text;
  for (const auto& box : testing_support::ui().boxes) text += box.title + "|" + box.text + "\n";
  for (const auto& report : testing_support::ui().reports) text += "report|" + report + "\n";
  if (fs::exists(document::settings().programdir + "Errors.txt")) text += "Errors.txt\n";
  return text;
}

// Mended: a path file linked to itself, or without read permission, opened
// the error report window ("Device I/O error") and wrote Errors.txt; a path
// file that is a pipe was refused in a box titled "Exception".  Each is
// told as the same fault in the drawing file is, in a box titled with the
// command, and the drawing open before stays.
TEST(UnreadablePathFile, IsToldInPlainWordsTitledWithTheCommand) {
  // A folder a plain user may read, outside the tests' own.
  char made[] = "/tmp/ferrowen-paths-XXXXXX";
  ASSERT_NE(::mkdtemp(made), nullptr);
  const std::string dir = std::string(made) + "/";
  ::chmod(made, 0755);
  auto& s = document::settings();
  s.programdir = dir + "program/";
  fs::create_directories(s.programdir);
  ::chmod(s.programdir.c_str(), 0777);
  const std::string drawing = read_file(fixture("document/golden/BRACKET.CDM"));
  struct Case {
    const char* what;
    std::function<void(const std::string& tpm)> make;
    std::string said;  // after the path file's name
    bool plain_user;
  } cases[] = {
      {"a link to itself", [](const std::string& tpm) { fs::create_symlink("PLATE.TPM", tpm); },
       " cannot be opened: too many levels of symbolic links.", false},
      {"no read permission",
       [](const std::string& tpm) {
         write_file(tpm, read_file(fixture("document/golden/BRACKET.TPM")));
         ::chmod(tpm.c_str(), 0);
       },
       " cannot be opened: permission denied.", true},
      {"a pipe",
       [](const std::string& tpm) { testing_support::put_not_plain(testing_support::not_plain_files()[0], tpm); },
       " is a pipe, not a path file: it was not read.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir + "handed/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    write_file(folder + "PLATE.CDM", drawing);
    ::chmod((folder + "PLATE.CDM").c_str(), 0644);
    c.make(folder + "PLATE.TPM");
    for (const frmMain::LoadFor command : {frmMain::LoadFor::Open, frmMain::LoadFor::Revert}) {
      const bool revert = command == frmMain::LoadFor::Revert;
      const auto open = [&] {
        // What is open: a drawing of two lines and one path element.
        model::tables().segcount = 0;
        model::tables().pathcount = 0;
        document_test::add_line(0, 0, 1, 0);
        document_test::add_line(1, 0, 1, 1);
        testing_support::ui().boxes.clear();
        testing_support::ui().reports.clear();
        s.selecteddir = folder;
        s.selectedname = "PLATE.CDM";
        const bool read = frmMain::load_Drawing(command);
        return std::string(read ? "read" : "not read") + " " + std::to_string(model::tables().segcount) + "\n" +
               told();
      };
      const std::string expected = "not read 2\n" + std::string(revert ? "Revert to Saved" : "Open") + "|" + folder +
                                   "PLATE.TPM" + c.said + (revert ? "\n\nCouldn't revert to saved drawing." : "") +
                                   "\n";
      EXPECT_EQ(c.plain_user ? as_plain_user(open) : open(), expected) << (revert ? "Revert" : "Open");
    }
  }
  fs::remove_all(dir);
}

}  // namespace
