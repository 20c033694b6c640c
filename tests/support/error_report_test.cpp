/*
 * Checks how a failure turns into a numbered error, gathers a report as it passes up through
 * handlers, and ends in a window or message box and usually in a log file. The helpers raise an
 * error, let one or two handlers add their call and its values, and compare the resulting text
 * with golden files or literal strings. Handlers run inside a catch block, because they work from
 * the exception in flight. The current report and last error are shared state that the next
 * failure replaces. The later tests need no fixture and check the conversions beneath the reports:
 * exceptions, errno values and processor codes to numbers and texts.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/test_support.h"
#include "platform/handoff.h"
#include "support/clock.h"
#include "support/errors.h"

namespace {

using HuntERR31::ParamValues;
using support::VbError;

// Fixed clock and host name; the two machine-dependent header fields of a
// golden file are written as "<version>" and "<sqlite>".
class ErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    support::set_fixed_now({2024, 3, 7, 14, 5, 9});
    HuntERR31::hooks().computer_name = [] { return std::string("mill-pc"); };
    // Records each requested wait instead of sleeping, so the retry test runs at once and can
    // compare the exact delays.
    HuntERR31::hooks().sleep_ms = [this](int ms) { sleeps.push_back(ms); };
  }
  static std::string golden(const std::string& name) {
    std::string text = testing_support::read_file(testing_support::fixture("support/golden/" + name));
    auto put = [&](const std::string& what, const std::string& with) {
      // The search resumes behind the inserted text, so a replacement that contained its own
      // placeholder could not loop forever.
      for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
    };
    put("<version>", FERROWEN_VERSION);
    put("<sqlite>", sqlite3_libversion());
    return text;
  }
  // The body of a procedure raising error; the handler passes it on.
  static void inner_fails(const std::function<void()>& fail, const std::string& method, const ParamValues& values) {
    try {
      fail();
    } catch (...) {
      // Has to run inside the catch: with no exception in flight the handler has nothing to
      // report. It throws a new error whose description is the report so far.
      HuntERR31::PassOn(method, values);
    }
  }
  // The report a single passing handler produces, read back from the
  // error it throws on.
  static std::string report_of(const std::function<void()>& fail, const std::string& method,
                               const ParamValues& values) {
    try {
      inner_fails(fail, method, values);
    } catch (const VbError& e) {
      return e.Description;
    }
    // Reached only when fail returns normally; the text matches no expected report, so the
    // comparison in the calling test fails.
    return "no error";
  }
  // The lines after the six header lines.
  static std::string stack_part(const std::string& report) {
    size_t p = 0;
    for (int i = 0; i < 6 && p != std::string::npos; ++i) p = report.find("\r\n", p) + 2;
    return report.substr(p);
  }
  std::string log_path() const { return testing_support::home() + "/Errors.txt"; }
  // Milliseconds of each wait asked for, in order; empty means that no retry was needed.
  std::vector<int> sleeps;
};

// frmMain.writefileheader fails (file not found) under frmMain.save_Drawing,
// whose reporting handler shows the report and returns normally.
void write_header(int file_num) {
  try {
    support::vb_raise(support::vberr::FileNotFound);
  } catch (...) {
    // The raise action leaves by throwing, so the caller's handler sees a VbError carrying this
    // level's report, not the original error.
    HuntERR31::ErrorIn("frmMain.writefileheader(FileNum)", {file_num}, HuntERR31::ErrActionRaise);
  }
}
bool save_drawing(const std::string& file_name, float scale) {
  try {
    write_header(1);
    return true;
  } catch (...) {
    // With the report action the call returns instead of throwing, after adding this level to the
    // report. ReportError then shows and logs the finished text, so the order of the two calls
    // matters.
    HuntERR31::ErrorIn("frmMain.save_Drawing(FileName$,Scale!)", {file_name, scale}, HuntERR31::ErrActionReport);
    modErrorHandler::ReportError();
  }
  return false;
}
void zoom_in() {
  try {
    throw std::out_of_range("row 12");
  } catch (...) {
    // One call does the work of the ErrorIn and ReportError pair in save_drawing: the report is
    // both shown and logged.
    HuntERR31::Report("frmMain.Zoom_In");
  }
}

// The inner handler raises and the outer one reports, so the golden text holds both levels. The
// number stays 53 throughout, while the source names the handler code because the inner handler
// threw the error anew.
TEST_F(ErrorReport, TwoHandlersGiveTheGoldenReportShownAndLogged) {
  EXPECT_FALSE(save_drawing("/home/user/.local/share/ferrowen/CNC/bracket.cdm", 1.5f));
  std::string expected = golden("error_report_two_handlers.txt");
  EXPECT_EQ(HuntERR31::ErrReportText(), expected);
  auto& ui = testing_support::ui();
  ASSERT_EQ(ui.reports.size(), 1u);
  EXPECT_EQ(ui.reports[0], expected);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(HuntERR31::LastError().Number, 53);
  EXPECT_EQ(HuntERR31::LastError().Source, "HuntERR.ErrorIn");
}

// The log grows by one report per failure, whereas the window gets only the current one: the
// second report must hold nothing of the first. No recorded waits means the log opened at the
// first attempt.
TEST_F(ErrorReport, ErrorsTxtHoldsBothReportsTheWindowTheSecond) {
  save_drawing("/home/user/.local/share/ferrowen/CNC/bracket.cdm", 1.5f);
  zoom_in();
  EXPECT_EQ(testing_support::read_file(log_path()), golden("Errors_two_reports.txt"));
  auto& ui = testing_support::ui();
  ASSERT_EQ(ui.reports.size(), 2u);
  EXPECT_EQ(ui.reports[1], HuntERR31::ErrReportText());
  EXPECT_EQ(ui.reports[1].find("File not found"), std::string::npos);
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(ErrorReport, RaisedErrorCarriesTheReportSoFar) {
  try {
    write_header(7);
    FAIL();
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, 53);
    EXPECT_EQ(e.Source, "HuntERR.ErrorIn");
    EXPECT_EQ(e.Description, HuntERR31::ErrReportText());
    // The value 7 is paired with the name taken from the method text, and the dashes that fill the
    // line follow directly.
    EXPECT_NE(e.Description.find("(FileNum=7) ---"), std::string::npos);
  }
}

TEST_F(ErrorReport, CallStackLinesAndValueBlocks) {
  const std::string long_text(39, 'a');  // 41 characters with its quotes
  struct Case {
    const char* what;
    std::string method;
    ParamValues values;
    std::string expected;  // the lines after the header
  };
  // Fills the line with dashes to 100 characters: "  Call Stack: mod.p() " has 22, so 78 dashes
  // follow. The text must not exceed 100 characters, as the unsigned subtraction would wrap to a
  // huge count.
  auto pad = [](std::string s) { return s + std::string(100 - s.size(), '-') + "\r\n"; };
  // This line is 110 characters long, so it gets no dashes and is not cut. It is spelled out
  // because pad cannot take it.
  const std::string over100 = "  Call Stack: mod.p(a='" + std::string(38, 'x') + "', b=2, c=3, d=4, e=5, f=6, g=7, h=8, i=9, j=10) \r\n";
  // Names and values pair up by position: a value beyond the names is written bare, and a name
  // beyond the values is dropped. Text stays in the line up to 40 characters including its quotes,
  // so 38 letters stay and 39 move. Longer or multi-line text becomes {Text} and follows in its
  // own block, with XML indented and unquoted.
  std::vector<Case> cases = {
      {"parameterless", "frmText.Form_Load", {}, pad("  Call Stack: frmText.Form_Load() ")},
      {"three values, two names", "mod.p(a,b)", {1, 2, 3}, pad("  Call Stack: mod.p(a=1, b=2, 3) ")},
      {"names beyond the values", "mod.p(a,b,c)", {true}, pad("  Call Stack: mod.p(a=True) ")},
      {"values without names", "mod.p", {int16_t{-4}, 2.5}, pad("  Call Stack: mod.p(-4, 2.5) ")},
      {"kinds", "mod.p(a,b,c,d,e,f,g)",
       {std::vector<int>{1, 2}, HuntERR31::ParamValue::Empty(), HuntERR31::ParamValue::Null(),
        HuntERR31::ParamValue::Absent(), HuntERR31::ParamValue::Object("PictureBox"), "x", false},
       pad("  Call Stack: mod.p(a={Array}, b={Empty}, c={Null}, d=, e={PictureBox}, f='x', g=False) ")},
      {"text of 40 characters stays", "mod.p(s$)", {std::string(38, 'b')},
       pad("  Call Stack: mod.p(s$='" + std::string(38, 'b') + "') ")},
      {"text of 41 characters moves", "mod.p(s$,n%)", {long_text, 3},
       pad("  Call Stack: mod.p(s$={Text}, n%=3) ") + "    Value Of s$:\r\n      '" + long_text + "'\r\n"},
      {"multi-line texts, two blocks", "mod.p(a,b)", {"one\r\ntwo", "x\r\ny"},
       pad("  Call Stack: mod.p(a={Text}, b={Text}) ") +
           "    Value Of a:\r\n      'one\r\n      two'\r\n    Value Of b:\r\n      'x\r\n      y'\r\n"},
      {"xml laid out", "mod.p(xmlDoc)", {"<order><item id='1'/><note>first</note></order>"},
       pad("  Call Stack: mod.p(xmlDoc={Text}) ") +
           "    Value Of xmlDoc:\r\n      <order>\r\n        <item id='1'/>\r\n        <note>first\r\n"
           "        </note>\r\n      </order>\r\n"},
      {"longer than 100 written whole", "mod.p(a,b,c,d,e,f,g,h,i,j)",
       {std::string(38, 'x'), 2, 3, 4, 5, 6, 7, 8, 9, 10}, over100},
  };
  for (const auto& c : cases) {
    // The error raised is the same for each case, since stack_part drops the header and only the
    // lines built from method and values are compared.
    std::string report = report_of([] { support::vb_raise(5); }, c.method, c.values);
    EXPECT_EQ(stack_part(report), c.expected) << c.what;
  }
}

TEST_F(ErrorReport, HeaderSpecialCases) {
  // Information lost: handler runs with no failure in flight.
  std::string lost;
  try {
    // Called from the try block, not from a handler, so there is no current exception. The report
    // then falls back to the general error number and says the information was lost.
    HuntERR31::ErrorIn("mod.p", {}, HuntERR31::ErrActionRaise);
  } catch (const VbError& e) {
    lost = e.Description;
    EXPECT_EQ(e.Number, HuntERR31::ERR_GENERAL);
  }
  // The offsets are plain differences: vbObjectError is &H80040000, and 5198 is &H144E, which
  // gives &H8004144E. The last base equals that number, hence + 0 and the symbolic name at the
  // end.
  EXPECT_NE(lost.find("\r\n  Number: -2147216306 = &H8004144E = vbObjectError + 5198 = ERRMAP_APP_FIRST + 0 = "
                      "ERR_GENERAL\r\n"),
            std::string::npos);
  EXPECT_EQ(lost.find("ErrorIn: Error information was lost. To fix: call ErrPreserve before doing anything in "
                      "error handler. \r\n"),
            0u);

  // A "%" field inside a value is never filled.
  std::string literal = report_of([] { support::vb_raise(1000, "src %Comp%", "at %Time% 100%"); }, "mod.p", {});
  // The description and source contain text that looks like the report's own fields, and a lone
  // percent sign; all of it must come out as given.
  EXPECT_EQ(literal.find("at %Time% 100% \r\n"), 0u);
  EXPECT_NE(literal.find("\r\n  Source: src %Comp% \r\n"), std::string::npos);
  // 1000 less the base of -2147221504 gives 2147222504; the second offset is found the same way
  // from -2147216306.
  EXPECT_NE(literal.find("\r\n  Number: 1000 = &H3E8 = vbObjectError + 2147222504 = ERRMAP_APP_FIRST + 2147217306 \r\n"),
            std::string::npos);

  // A negative number below the base; a large positive one in 64 bits.
  std::string below = report_of([] { support::vb_raise(-2147483647 - 1); }, "mod.p", {});
  // The smallest 32-bit number lies below both bases, so the sign turns to minus and the distance
  // is written as a positive number: 2147483648 - 2147221504 = 262144.
  EXPECT_NE(below.find("Number: -2147483648 = &H80000000 = vbObjectError - 262144 = ERRMAP_APP_FIRST - 267342 "),
            std::string::npos);
  std::string large = report_of([] { support::vb_raise(2147483647); }, "mod.p", {});
  // 2147483647 + 2147221504 = 4294705151, which no longer fits a signed 32-bit integer.
  EXPECT_NE(large.find("&H7FFFFFFF = vbObjectError + 4294705151 = ERRMAP_APP_FIRST + 4294699953 "),
            std::string::npos);
}

// The exception's error code 2 selects number 53 and also adds an extra line between the
// description and the call stack. The exception's own text follows the standard one in
// parentheses.
TEST_F(ErrorReport, SystemErrorLineFollowsTheHeader) {
  std::string report = report_of(
      [] { throw std::filesystem::filesystem_error("cannot open", std::make_error_code(std::errc::no_such_file_or_directory)); },
      "mod.p", {});
  EXPECT_NE(report.find("\r\n  Number: 53 = &H35"), std::string::npos);
  EXPECT_NE(report.find("  Description: File not found (filesystem error: cannot open: No such file or directory)\r\n"
                        "  API Error: (2) No such file or directory\r\n  Call Stack: mod.p() ---"),
            std::string::npos);
}

TEST_F(ErrorReport, NewErrorReplacesTheOldReport) {
  save_drawing("a.cdm", 1.0f);
  zoom_in();
  std::string second = HuntERR31::ErrReportText();
  // Position 0 shows that the new report starts afresh and is not appended to the one before.
  EXPECT_EQ(second.find("Subscript out of range (row 12) \r\n"), 0u);
  EXPECT_EQ(second.find("writefileheader"), std::string::npos);
}

// Numbers in the application range carry messages meant for the user, so handlers add no call
// stack and change neither source nor description. At the outermost handler the report stays
// empty, and the message appears in a plain box with neither report window nor log entry.
TEST_F(ErrorReport, ApplicationErrorsPassEveryHandlerUnchanged) {
  const int32_t app = HuntERR31::APP_ERROR_FIRST + 3;
  auto level1 = [&] {
    try {
      support::vb_raise(app, "Tesk", "Select a path first.");
    } catch (...) {
      HuntERR31::PassOn("mod.level1(a)", {1});
    }
  };
  auto level2 = [&] {
    try {
      level1();
    } catch (...) {
      HuntERR31::PassOn("mod.level2");
    }
  };
  try {
    level2();
    FAIL();
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, app);
    EXPECT_EQ(e.Source, "Tesk");
    EXPECT_EQ(e.Description, "Select a path first.");
  }
  try {
    level2();
  } catch (...) {
    // Returns an empty text for an application error, yet the error is still remembered, since
    // ReportError takes the box's message from it.
    EXPECT_EQ(HuntERR31::ErrorIn("mod.event", {}, HuntERR31::ErrActionReport), "");
    modErrorHandler::ReportError();
  }
  EXPECT_EQ(HuntERR31::ErrReportText(), "");
  auto& ui = testing_support::ui();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Exception");
  EXPECT_EQ(ui.boxes[0].text, "Select a path first.");
  EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::OK);
  EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::None);
  EXPECT_TRUE(ui.reports.empty());
  EXPECT_FALSE(std::filesystem::exists(log_path()));
}

// The range includes both ends, &H80041065 to &H8004144D, which makes 1001 numbers. The next one
// up is the general error, which must get a full report and therefore lies outside.
TEST_F(ErrorReport, AppRangeBounds) {
  EXPECT_FALSE(HuntERR31::IsAppError(static_cast<int32_t>(0x80041064u)));
  EXPECT_TRUE(HuntERR31::IsAppError(static_cast<int32_t>(0x80041065u)));
  EXPECT_TRUE(HuntERR31::IsAppError(static_cast<int32_t>(0x8004144Du)));
  EXPECT_FALSE(HuntERR31::IsAppError(static_cast<int32_t>(0x8004144Eu)));
  EXPECT_FALSE(HuntERR31::IsAppError(53));
}

TEST_F(ErrorReport, UnopenableLogIsGivenUpAfterRetries) {
  std::filesystem::create_directories(log_path());  // a folder where the log should be
  zoom_in();
  EXPECT_EQ(testing_support::ui().reports.size(), 1u);
  // Giving up on the log is silent: the user still sees the report, but no second message about
  // the log itself.
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  // Attempts at 0, 200, ... 1200 ms: six waits of 200 ms, then given up.
  EXPECT_EQ(sleeps, std::vector<int>(6, 200));
  std::filesystem::remove(log_path());
}

TEST_F(ErrorReport, LogIsWindows1252AndLinesCountCharacters) {
  try {
    support::vb_raise(53);
  } catch (...) {
    HuntERR31::Report("mod.open_file(f$)", {"Ma\u00DF.cdm"});
  }
  std::string log = testing_support::read_file(log_path());
  // The sharp s is two bytes in the UTF-8 value but one byte, DF, in the log. This text is
  // therefore 42 characters and takes 58 dashes; counting UTF-8 bytes would give 43 and one dash
  // too few.
  std::string line = "  Call Stack: mod.open_file(f$='Ma\xDF.cdm') ";
  line += std::string(100 - line.size(), '-') + "\r\n";
  // Three line ends follow the last report line's own and separate one log entry from the next.
  EXPECT_NE(log.find("\r\n" + line + "\r\n\r\n\r\n"), std::string::npos);
}

TEST_F(ErrorReport, LogNameWithAFolderIsUsedAsGiven) {
  zoom_in();
  std::string dir = testing_support::home() + "/logs";
  std::filesystem::create_directories(dir);
  // Writes the current report a second time, to the named file rather than the default log. The
  // backslash is taken as a folder separator, so the file appears inside the folder.
  HuntERR31::AppendErrorLog(dir + "\\my.log");
  EXPECT_EQ(testing_support::read_file(dir + "/my.log"), HuntERR31::ErrReportText() + "\r\n\r\n\r\n");
}

TEST(Errors, StandardExceptionsBecomeNumberedErrors) {
  struct Case {
    std::function<void()> fail;
    int32_t number;
    std::string description;
    int32_t last_dll_error;
  };
  // The type picks the number and its standard text, and what() is added in parentheses unless it
  // merely repeats that text, as with "Overflow". Other runtime errors, and thrown values that are
  // not exceptions, become 51. Only errors that carry an errno value fill the last column.
  std::vector<Case> cases = {
      {[] { throw std::bad_alloc(); }, 7, "Out of memory (std::bad_alloc)", 0},
      {[] { throw std::out_of_range("row 3"); }, 9, "Subscript out of range (row 3)", 0},
      {[] { throw std::overflow_error("Overflow"); }, 6, "Overflow", 0},
      {[] { throw std::range_error("big"); }, 6, "Overflow (big)", 0},
      {[] { throw std::domain_error("Division by zero"); }, 11, "Division by zero", 0},
      {[] { throw std::invalid_argument("bad"); }, 5, "Invalid procedure call or argument (bad)", 0},
      {[] { throw std::runtime_error("boom"); }, 51, "Internal error (boom)", 0},
      {[] { throw 42; }, 51, "Internal error", 0},
      {[] { throw std::system_error(EACCES, std::generic_category(), "open"); }, 75,
       "Path/File access error (open: Permission denied)", EACCES},
      {[] { support::vb_raise_errno(ENOENT); }, 53, "File not found", ENOENT},
      {[] { support::vb_raise(11); }, 11, "Division by zero", 0},
      {[] { support::vb_raise(1234); }, 1234, "Application-defined or object-defined error", 0},
  };
  for (const auto& c : cases) {
    try {
      c.fail();
    } catch (...) {
      // Reads the exception being handled, so it has to be called inside the catch block.
      VbError e = support::current_error();
      EXPECT_EQ(e.Number, c.number) << c.description;
      EXPECT_EQ(e.Description, c.description);
      EXPECT_EQ(e.Source, "Ferrowen");
      EXPECT_EQ(e.LastDllError, c.last_dll_error) << c.description;
    }
  }
  // Outside a handler there is no exception to convert, and the result is number 0.
  EXPECT_EQ(support::current_error().Number, 0);
}

// The hand-off to other programs raises an error of its own; the messages
// that report it read as they always have.
TEST(Errors, FailedHandOffsBecomeNumberedErrors) {
  using Kind = platform::HandoffError::Kind;
  // A refusal's detail replaces the standard text outright, without parentheses; with an empty
  // detail the standard text for number 5 is used.
  const struct {
    Kind kind;
    std::string detail;
    int32_t number;
    std::string description;
  } cases[] = {
      {Kind::ProgramNotFound, "", 53, "File not found"},
      {Kind::Refused, "Invalid window handle 7", 5, "Invalid window handle 7"},
      {Kind::Refused, "", 5, "Invalid procedure call or argument"},
  };
  for (const auto& c : cases) {
    try {
      throw platform::HandoffError(c.kind, c.detail);
    } catch (...) {
      const VbError e = support::current_error();
      EXPECT_EQ(e.Number, c.number) << c.detail;
      EXPECT_EQ(e.Description, c.description);
      EXPECT_EQ(e.Source, "Ferrowen");
      EXPECT_EQ(e.LastDllError, 0);
    }
  }
}

TEST(Errors, ErrnoNumbers) {
  // Several errno values may share a number: a denied access and a folder used as a file both give
  // 75.
  const std::pair<int, int32_t> cases[] = {{ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 75}, {EISDIR, 75},
                                           {EBUSY, 70},  {ENOSPC, 61},  {EEXIST, 58}, {EMFILE, 67},
                                           {EIO, 57}};
  for (auto [err, number] : cases) EXPECT_EQ(support::vb_number_for_errno(err), number) << err;
}

TEST(Errors, ProcessorExceptionDescriptions) {
  // Returns the description of the error thrown for a code. The number is the same for each code,
  // so only the description tells them apart.
  auto raised = [](uint32_t code) {
    try {
      HuntERR31SysH::SysExcHandler(code);
    } catch (const VbError& e) {
      EXPECT_EQ(e.Number, static_cast<int32_t>(0x80041001u));
      EXPECT_EQ(e.Source, "HuntERR.SysExcHandler");
      return e.Description;
    }
    return std::string("none");
  };
  EXPECT_EQ(raised(0xC0000005u), "(&HC0000005) Access violation");
  EXPECT_EQ(raised(0xC000013Au), "(&HC000013A) Control-C Exit");
  EXPECT_EQ(raised(0x80000001u), "(&H80000001) Guard Page Violation");
  // A code without a known name keeps its hexadecimal value and the space after it, with nothing
  // behind.
  EXPECT_EQ(raised(0x12345u), "(&H12345) ");
}

TEST(Errors, GuardTurnsOnlyForeignExceptionsIntoSystemExceptions) {
  // Has no standard base class, so it can only be caught by a catch-all.
  struct Foreign {};
  try {
    HuntERR31SysH::guarded([] { throw Foreign(); });
    FAIL();
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, HuntERR31SysH::SYS_EXCEPTION);
    EXPECT_EQ(e.Description, "(&HE06D7363) ");
  }
  // Standard exceptions pass through with their type intact, so that the later conversion can
  // still give them their own number, such as 7 for bad_alloc. A normal return value passes
  // through as well.
  EXPECT_THROW(HuntERR31SysH::guarded([] { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_EQ(HuntERR31SysH::guarded([] { return 5; }), 5);
}

TEST(Errors, SystemErrorTexts) {
  EXPECT_EQ(mWinError::WinError(ENOENT), "No such file or directory");
  EXPECT_EQ(mWinError::WinError(EACCES), "Permission denied");
  // An unknown number gives an empty text, not a filler such as the C library's "Unknown error".
  EXPECT_EQ(mWinError::WinError(99999), "");
}

}  // namespace
