#pragma once
// Errors and the error report.
//
// A failure is a support::VbError (number, source, description) thrown as a
// C++ exception.  Procedures that carry a handler catch everything and hand
// the failure to HuntERR31: a passing handler (action 43) adds its own line
// to the growing error report and throws the failure on to its caller; a
// reporting handler (action 42, event procedures and the commands events
// start) adds its line, shows the report and returns normally, so that its
// caller goes on as if the call had succeeded.
//
//   void frmMain::AddSeg(int16_t sgtype, float x0, float y0) {
//     try {
//       ...
//     } catch (...) {
//       HuntERR31::PassOn("frmMain.AddSeg(sgtype%,x0!,y0!)", {sgtype, x0, y0});
//     }
//   }
//   void frmMain::load_Drawing() {
//     try {
//       ...
//     } catch (...) {
//       HuntERR31::Report("frmMain.load_Drawing");
//     }
//   }
//
// Standard C++ exceptions reaching a handler become numbered errors
// (std::bad_alloc "Out of memory", std::out_of_range "Subscript out of
// range", ...).  Errors in the application range are messages for the user:
// they pass every handler unchanged and end in a plain "Exception" box.
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace support {

// The error a failing procedure raises.
struct VbError : std::exception {
  int32_t Number = 0;
  std::string Source;
  std::string Description;
  // The system error code (errno) of the failing platform call; 0 for none.
  int32_t LastDllError = 0;

  VbError() = default;
  VbError(int32_t number, std::string source, std::string description, int32_t last_dll_error = 0)
      : Number(number), Source(std::move(source)), Description(std::move(description)),
        LastDllError(last_dll_error) {}
  const char* what() const noexcept override { return Description.c_str(); }
};

// Error numbers of the runtime and the object-error base.
namespace vberr {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t InternalError = 51;
constexpr int32_t BadFileNameOrNumber = 52;
constexpr int32_t FileNotFound = 53;
constexpr int32_t BadFileMode = 54;
constexpr int32_t FileAlreadyOpen = 55;
constexpr int32_t DeviceIOError = 57;
constexpr int32_t FileAlreadyExists = 58;
constexpr int32_t DiskFull = 61;
constexpr int32_t InputPastEndOfFile = 62;
constexpr int32_t TooManyFiles = 67;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t PathFileAccessError = 75;
constexpr int32_t PathNotFound = 76;
constexpr int32_t vbObjectError = static_cast<int32_t>(0x80040000u);
}  // namespace vberr

// The program's name as errors and the report show it.
inline constexpr const char* kAppName = "Ferrowen";

// The standard description of an error number ("File not found" for 53);
// "Application-defined or object-defined error" for any other number.
std::string vb_error_text(int32_t number);
// The error number a failed file or system call with this errno value is
// reported as (ENOENT 53, EACCES 75, ENOTDIR 76, ENOSPC 61, ...).
int32_t vb_number_for_errno(int errno_value);

// Raises an error.  An empty source becomes the program's name, an empty
// description the standard text of the number.
[[noreturn]] void vb_raise(int32_t number, std::string source = "", std::string description = "");
// Raises the error a failed file or system call left in errno_value
// (the number from vb_number_for_errno, the errno kept for the report).
[[noreturn]] void vb_raise_errno(int errno_value, std::string source = "");

// The failure now in flight (call inside a catch block) as an error;
// standard exceptions get their numbers here.  Number 0 when none.
VbError current_error();

}  // namespace support

namespace HuntERR31 {

constexpr int32_t ERRMAP_APP_FIRST = support::vberr::vbObjectError + 5198;  // 0x8004144E
// The number of an error whose information was lost.
constexpr int32_t ERR_GENERAL = ERRMAP_APP_FIRST;
// Application range: messages for the user.
constexpr int32_t APP_ERROR_FIRST = support::vberr::vbObjectError + 4197;  // 0x80041065
constexpr int32_t APP_ERROR_LAST = support::vberr::vbObjectError + 5197;   // 0x8004144D
// A file refused unread (platform::FileRefused: no plain file, too large,
// no memory for it), told in a plain message naming it.
constexpr int32_t kErrFileRefused = APP_ERROR_FIRST + 10;

// Handler actions (bit 1 raise again, bit 2 record; the others act on
// database, transaction and web objects this program never has).
constexpr int32_t ErrActionReport = 42;
constexpr int32_t ErrActionRaise = 43;

bool IsAppError(int32_t number);

// One parameter value of a handler, turned into its report text when made:
// numbers as their ordinary text, Booleans "True"/"False", texts between
// single quotes, arrays "{Array}", objects "{" type name "}".
class ParamValue {
 public:
  ParamValue(bool value);
  template <std::integral T>
  ParamValue(T value) : text_(std::to_string(value)) {}
  ParamValue(float value);
  ParamValue(double value);
  ParamValue(std::string_view text);
  ParamValue(const std::string& text) : ParamValue(std::string_view(text)) {}
  ParamValue(const char* text) : ParamValue(std::string_view(text)) {}
  template <class T>
  ParamValue(const std::vector<T>&) : text_("{Array}") {}

  static ParamValue Object(std::string_view type_name);
  static ParamValue Empty();
  static ParamValue Null();
  // A missing optional argument: an empty text.
  static ParamValue Absent();

  const std::string& text() const { return text_; }

 private:
  struct Raw {};
  ParamValue(Raw, std::string text) : text_(std::move(text)) {}
  std::string text_;
};
using ParamValues = std::vector<ParamValue>;

// Records the failure in flight (call inside a catch block) for the
// procedure method_text ("Module.Procedure(name1,name2)", or
// "Module.Procedure" without parameters) with its parameter values, as the
// action bits say.  With bit 1 the error is thrown on; otherwise the report
// text is returned (empty without bit 2).
std::string ErrorIn(std::string_view method_text, const ParamValues& values, int32_t action);
// Action 43: record and throw on to the caller.
[[noreturn]] void PassOn(std::string_view method_text, const ParamValues& values = {});
// Action 42: record, show the report (modErrorHandler::ReportError) and
// return normally.
void Report(std::string_view method_text, const ParamValues& values = {});

// The last report: the report text built so far, kept until the next error.
std::string ErrReportText();
// The preserved copy of the last error a handler met.
const support::VbError& LastError();

// Appends the current report and three line ends to file_name (a bare name
// goes to the program folder).  An unopenable file is retried every 200 ms
// for about a second, then given up without a message.
void AppendErrorLog(const std::string& file_name);

// What the report takes from the machine, replaceable by tests.  Module
// data: back to these defaults before every test.
struct Hooks {
  std::function<std::string()> computer_name;  // the host name
  std::function<void(int)> sleep_ms;           // sleeps the thread
  Hooks();
};
Hooks& hooks();

}  // namespace HuntERR31

namespace modErrorHandler {
// Shows the error a reporting handler just recorded: an application-range
// error as a plain "Exception" box, any other in the "Error Report" window
// and appended to "Errors.txt".
void ReportError();
}  // namespace modErrorHandler

namespace HuntERR31SysH {

// The number of a processor exception turned into an error.
constexpr int32_t SYS_EXCEPTION = support::vberr::vbObjectError + 4097;  // 0x80041001
// The code a foreign (non-standard) C++ exception is reported under.
constexpr uint32_t kForeignExceptionCode = 0xE06D7363u;

// The name of an exception code ("Access violation" for 0xC0000005), "" when unknown.
std::string ExceptionName(uint32_t code);
// Raises error SYS_EXCEPTION, source "HuntERR.SysExcHandler", description
// "(&H<code in hex>) <name>".
[[noreturn]] void SysExcHandler(uint32_t code);

// Runs a call into foreign code under a guard.  Processor faults (signals)
// are deliberately not turned into errors: after one the process state
// cannot be trusted.  What the guard catches is a foreign C++ exception of
// no standard type escaping the call; it becomes SysExcHandler with
// kForeignExceptionCode.  Errors and standard exceptions pass unchanged.
template <class F>
auto guarded(F&& risky) -> decltype(risky()) {
  try {
    return risky();
  } catch (const std::exception&) {
    throw;
  } catch (...) {
    SysExcHandler(kForeignExceptionCode);
  }
}

}  // namespace HuntERR31SysH

namespace mWinError {
// The system's message text for an error code; "" when it has none.
std::string WinError(int32_t lLastDLLError);
}  // namespace mWinError
