// The program window: caption, lathe detection, transfer to a running peer,
// starting the control program, and the error box of a failed transfer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include <filesystem>
#include <future>
#include <mutex>

#include "cnc/control_program.h"
#include "cnc/gui/dlg_menu_helper.h"
#include "common/test_support.h"
#include "platform/gui/peer_window.h"
#include "platform/program_folder.h"

namespace {

namespace fs = std::filesystem;

// A machine-control program stand-in: listens under a title in a thread of
// its own and records every copy-data record it gets.
class TestPeer : public QThread {
 public:
  explicit TestPeer(std::string title) : title_(std::move(title)) {}
  // Ends the event loop that run() sits in and waits for the thread to finish. The handler there
  // uses mutex_ and records_, so neither may be destroyed while the thread can still deliver a
  // record.
  ~TestPeer() override {
    quit();
    wait();
  }
  // Blocks until run() has tried to listen and hands back that result, so a test can search for
  // the title as soon as this returns true. It works once per peer: a promise gives out its future
  // a single time.
  bool start_listening() {
    auto ready = ready_.get_future();
    start();
    return ready.get();
  }
  struct Record {
    uint64_t wparam, dwData;
    std::string bytes;
  };
  // Returns a copy made under the lock, since the handler appends from the peer's own thread.
  std::vector<Record> records() {
    std::lock_guard lock(mutex_);
    return records_;
  }

 protected:
  // The peer is created here, not in the constructor, so that it belongs to this thread. The
  // handler is set before listen() so that no early record is missed, and the promise is fulfilled
  // before exec(), which returns only after quit().
  void run() override {
    platform::PeerWindow peer(title_);
    peer.on_copy_data([this](uint64_t wparam, uint64_t dwData, const std::string& bytes) -> int64_t {
      std::lock_guard lock(mutex_);
      records_.push_back({wparam, dwData, bytes});
      return 1;
    });
    ready_.set_value(peer.listen());
    exec();
  }

 private:
  std::string title_;
  std::promise<bool> ready_;
  std::mutex mutex_;
  std::vector<Record> records_;
};

class ProgramWindow : public ::testing::Test {
 protected:
  // Gives the whole suite a runtime directory inside the test home, before any peer listens. The
  // XDG convention wants that directory open to its owner alone, hence the replaced permissions.
  static void SetUpTestSuite() {
    const std::string run = testing_support::home() + "/run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  }
  // Each test starts with no control program located; those that need one call write_location
  // themselves. The blanks in the directory name put every path built on it to the test of
  // quoting.
  void SetUp() override {
    dir_ = testing_support::home() + "/programs with blanks/";
    fs::create_directories(dir_);
    fs::remove(cnc::location_file());
  }
  void TearDown() override {
    if (auto* window = dlgMenuHelper::current()) window->close();
    // No event loop runs between tests, so a deletion put off by close() has to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fs::remove(cnc::location_file());
  }
  // The "Created for" line is what the tests vary to get a lathe program (Corvale Pro) or a mill
  // program (Stavelock Pro).
  std::string program(const std::string& name, const std::string& created_for) {
    const std::string path = dir_ + name;
    testing_support::write_file(path, "%\r\n;*  Created for " + created_for + " (tm) 2012\r\nG70\r\n");
    return path;
  }
  std::string dir_;
};

TEST_F(ProgramWindow, ShowsTheProgramUnderItsPath) {
  const std::string lathe = program("SHAFT.CNC", "Corvale Pro");
  dlgMenuHelper::helpmenuer(lathe);
  dlgMenuHelper* window = dlgMenuHelper::current();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle().toStdString(), "View File - " + lathe);
  EXPECT_EQ(window->cmdAutoLoad2ZELCORE->text(), "&Transfer to Corvale Pro");
  EXPECT_EQ(window->txtFile->toPlainText().toStdString(), "%\n;*  Created for Corvale Pro (tm) 2012\nG70\n");
  EXPECT_EQ(window->CncPath, lathe);

  const std::string mill = program("PLATE.CNC", "Stavelock Pro");
  dlgMenuHelper::helpmenuer(mill);
  EXPECT_EQ(dlgMenuHelper::current(), window);
  EXPECT_EQ(window->windowTitle().toStdString(), "View File - " + mill);
  EXPECT_EQ(window->cmdAutoLoad2ZELCORE->text(), "&Transfer to Stavelock Pro");
  // Two programs were shown, and each showing sets busy mode 2 and then 0.
  EXPECT_EQ(testing_support::ui().busy_modes, (std::vector<int>{2, 0, 2, 0}));
}

TEST_F(ProgramWindow, MissingFileIsAnErrorForTheCaller) {
  EXPECT_ANY_THROW(dlgMenuHelper::helpmenuer(dir_ + "NONE.CNC"));
}

TEST_F(ProgramWindow, TransferButtonNeedsAnInstalledControl) {
  dlgMenuHelper::helpmenuer(program("A.CNC", "Stavelock Pro"));
  EXPECT_FALSE(dlgMenuHelper::current()->cmdAutoLoad2ZELCORE->isEnabled());
  dlgMenuHelper::current()->close();
  // Gets rid of the first window, so that the second call has to judge the button afresh.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  const std::string exe = testing_support::home() + "/ctl/zelcore";
  testing_support::write_file(exe, "#!/bin/sh\n");
  cnc::write_location(exe);
  dlgMenuHelper::helpmenuer(program("A.CNC", "Stavelock Pro"));
  EXPECT_TRUE(dlgMenuHelper::current()->cmdAutoLoad2ZELCORE->isEnabled());
}

// Brackets the limit: 22 characters after the searched text are accepted, 23 are not. The years
// differ so that neither search can match the other peer's title.
TEST_F(ProgramWindow, FindWindowPartialTakesAShortSuffixOnly) {
  TestPeer long_title("Stavelock Pro 2011 " + std::string(22, 'x'));  // 23 more than the prefix
  TestPeer short_title("Stavelock Pro 2012 " + std::string(21, 'x'));  // 22 more
  ASSERT_TRUE(long_title.start_listening());
  EXPECT_EQ(modMain::FindWindowPartial("Stavelock Pro 2011"), 0);
  ASSERT_TRUE(short_title.start_listening());
  EXPECT_NE(modMain::FindWindowPartial("Stavelock Pro 2012"), 0);
  EXPECT_EQ(modMain::FindWindowPartial("stavelock Pro 2012"), 0);  // exact case
}

TEST_F(ProgramWindow, TransferSendsTheWholePathToARunningControl) {
  TestPeer control("Stavelock Pro 2013 - [Mill]");
  ASSERT_TRUE(control.start_listening());
  // A long path (far beyond 255 bytes) with blanks and shell characters.
  const std::string deep = dir_ + std::string(120, 'd') + "/" + std::string(120, 'e') + "/$(echo x); 'q'/";
  // Each long name has 120 characters, below the usual 255-byte limit for one name, yet the path
  // passes 255 even without dir_: 121 + 121 + 15 + 8 = 265.
  fs::create_directories(deep);
  const std::string path = deep + "PART.CNC";
  testing_support::write_file(path, "%\r\nG70\r\n");
  dlgMenuHelper::helpmenuer(path);
  dlgMenuHelper::current()->cmdAutoLoad2ZELCORE_Click();
  // Read without waiting, so the click must not return before the peer's handler has stored the
  // record.
  const auto records = control.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].dwData, 3u);
  // The terminating zero byte is part of the data sent.
  EXPECT_EQ(records[0].bytes, path + std::string(1, '\0'));
  EXPECT_EQ(records[0].wparam, static_cast<uint64_t>(dlgMenuHelper::current()->winId()));
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(ProgramWindow, LatheProgramGoesToTheLatheControl) {
  TestPeer mill("Stavelock Pro 2012");
  TestPeer lathe("Corvale Pro 2010");
  ASSERT_TRUE(mill.start_listening());
  ASSERT_TRUE(lathe.start_listening());
  dlgMenuHelper::helpmenuer(program("SHAFT.CNC", "Corvale Pro"));
  dlgMenuHelper::current()->cmdAutoLoad2ZELCORE_Click();
  EXPECT_EQ(lathe.records().size(), 1u);
  EXPECT_TRUE(mill.records().empty());
}

TEST_F(ProgramWindow, NoRunningControlStartsItWithThePathAsItsOneArgument) {
  const std::string out = testing_support::home() + "/args.txt";
  const std::string exe = testing_support::home() + "/my control/zelcore";
  // The script writes its argument count and then each argument on its own line, so a path split
  // at a blank or expanded by a shell would change the output.
  testing_support::write_file(exe, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out + "'\n");
  fs::permissions(exe, fs::perms::owner_all);
  cnc::write_location(exe);
  const std::string path = dir_ + "a & b; $(x).CNC";
  testing_support::write_file(path, "%\r\n");
  dlgMenuHelper::helpmenuer(path);
  dlgMenuHelper::current()->cmdAutoLoad2ZELCORE_Click();
  // The script runs as a separate process, so its output is polled for up to 5 seconds; after that
  // the comparison below fails on whatever is there.
  QElapsedTimer timer;
  timer.start();
  while (testing_support::read_file(out).empty() && timer.elapsed() < 5000) QThread::msleep(20);
  EXPECT_EQ(testing_support::read_file(out), "1\n" + path + "\n");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(ProgramWindow, FailedTransferShowsTheStepLog) {
  const std::string exe = testing_support::home() + "/missing/zelcore";
  cnc::write_location(exe);
  const std::string path = program("P.CNC", "Stavelock Pro");
  dlgMenuHelper::helpmenuer(path);
  dlgMenuHelper::current()->cmdAutoLoad2ZELCORE_Click();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.title, "Autoload Stavelock Pro");
  EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(box.buttons, support::MsgButtons::OK);
  // The log ends at "Before Shell ()", which shows the step that failed: no window was found
  // (handle = 0), and the program to start does not exist.
  EXPECT_EQ(box.text, "Error #53 - File not found\r\n\r\n\"" + exe + " " + path +
                          "\"\r\n\r\nError Log:\r\nBefore FindWindowPartial ()\r\n"
                          "After FindWindowPartial ()  handle = 0\r\nBefore Shell ()");
  EXPECT_TRUE(dlgMenuHelper::current()->isVisible());
}

}  // namespace
