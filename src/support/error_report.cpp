// The error report: header, call-stack lines and parameter blocks, the
// error log and the display of a finished report.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "support/vb.h"

namespace HuntERR31 {
namespace {

constexpr const char* kCrLf = "\r\n";
// The source a recorded error carries on its way up: its description then
// holds the report so far.
constexpr const char* kRecordedSource = "HuntERR.ErrorIn";
// Action 43 (binary 101011) has both bits set, action 42 (101010) only the record bit, so 42 comes
// back to the handler and 43 leaves by a throw.
constexpr int32_t kBitRaise = 1;
constexpr int32_t kBitRecord = 2;

// Shared by the handlers as a failure climbs: record() fills it, and ErrReportText(), LastError()
// and the log read it afterwards, so they see the newest failure.
struct State {
  support::VbError preserved;  // the last error a handler met (after recording)
  std::string report;          // the report built so far
};
State& state() {
  static State* p = support::module_instance<State>();
  return *p;
}

// Characters, not bytes, of a UTF-8 text.
size_t text_length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void replace_all(std::string& s, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains the searched text,
  // such as a line end plus blanks for a line end, is not replaced again.
  for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + with.size()))
    s.replace(pos, what.size(), with);
}

// Empty pieces are kept and the result has at least one element: "a,,b" gives three parts and ""
// gives one empty part, which lets xml_layout() read parts[0] without a test.
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t pos = s.find(sep, start);
    parts.emplace_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) return parts;
    start = pos + 1;
  }
}

// "+ 5198" or "- 12": a difference as the number line writes it.
std::string relative(int64_t difference) {
  return difference >= 0 ? "+ " + std::to_string(difference) : "- " + std::to_string(-difference);
}

std::string computer_name_default() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::string header(const support::VbError& e, std::string_view method_name) {
  std::string t =
      "%Descr% %nl%  Time='%Time%' App='%App%:%Ver%' ADO-version='%ADOVersion%' Computer='%Comp%' %nl%"
      "  Method: %MethodName% %nl%"
      "  Number: %ErrNum% = &H%ErrHex% = vbObjectError %ErrNumRel1% = ERRMAP_APP_FIRST %ErrNumRel2% %ErrStd%%nl%"
      "  Source: %Source% %nl%  Description: %Descr%%nl%";
  // The markers are changed first, so that a "%" inside a value is never
  // taken for a field.
  const char marker = '\x08';
  for (char& c : t)
    if (c == '%') c = marker;
  auto put = [&](std::string_view field, std::string_view value) {
    replace_all(t, std::string(1, marker) + std::string(field) + marker, value);
  };
  char hex[16];
  // The cast shows a negative number as its 32-bit pattern: ERR_GENERAL, -2147216306, reads
  // 8004144E.
  std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(e.Number));
  const char* ado = sqlite3_libversion();
  put("nl", kCrLf);
  put("MethodName", method_name);
  put("Comp", hooks().computer_name ? hooks().computer_name() : "");
  put("Time", vb::DateTimeText());
  put("App", support::kAppName);
  put("Ver", FERROWEN_VERSION);
  put("ADOVersion", ado ? ado : "?");
  put("ErrNum", std::to_string(e.Number));
  put("ErrHex", hex);
  // Widened to 64 bits first, since subtracting the large negative base can leave the 32-bit
  // range; number 53 gives "+ 2147221557" here.
  put("ErrNumRel1", relative(int64_t{e.Number} - support::vberr::vbObjectError));
  put("ErrNumRel2", relative(int64_t{e.Number} - ERRMAP_APP_FIRST));
  put("ErrStd", e.Number == ERR_GENERAL ? "= ERR_GENERAL" : "");
  put("Source", e.Source);
  put("Descr", e.Description);
  for (char& c : t)
    if (c == marker) c = '%';
  return t;
}

// A value's text laid out as XML: one tag per line, two blanks per level.
std::string xml_layout(const std::string& quoted) {
  std::string s = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : "";
  std::vector<std::string> parts = split(s, '<');
  std::string out = parts[0];
  int level = 0;
  // A closing tag steps back before it is written, an opening tag steps in afterwards, and a
  // self-closing one leaves the level alone. An element a holding an empty element b becomes three
  // lines, with b indented by two blanks. Text after a tag stays on that tag's line.
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string part = "<" + parts[i];
    if (i > 1) out += kCrLf;
    if (parts[i].starts_with("/")) {
      --level;
      // The clamp matters when there are more closing than opening tags: a negative count would
      // convert to a huge string length.
      out += std::string(2 * std::max(level, 0), ' ') + part;
    } else if (part.find("/>") == std::string::npos) {
      out += std::string(2 * std::max(level, 0), ' ') + part;
      ++level;
    } else {
      out += std::string(2 * std::max(level, 0), ' ') + part;
    }
  }
  return out;
}

// The parameters of a call-stack line; long or multi-line values move into
// "Value Of" blocks.
std::string format_parameters(std::string_view names_text, const ParamValues& values, std::string& blocks) {
  blocks.clear();
  std::vector<std::string> names;
  if (!names_text.empty()) names = split(names_text, ',');
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    std::string name = i < names.size() ? names[i] : "";
    std::string text = values[i].text();
    // The limit counts characters including the quotes: a one-line text of 38 characters stays in
    // the call-stack line, one of 39 moves to a block and leaves {Text} behind.
    if (text.find(kCrLf) != std::string::npos || text_length(text) > 40) {
      if (name.starts_with("xml") && text.starts_with("'<")) text = xml_layout(text);
      std::string indented = text;
      replace_all(indented, kCrLf, "\r\n      ");
      if (!blocks.empty()) blocks += kCrLf;
      blocks += "    Value Of " + name + ":" + kCrLf + "      " + indented;
      text = "{Text}";
    }
    if (i > 0) out += ", ";
    // Values beyond the list of names are written bare; with the names "sgtype%,x0!" and a first
    // value of 3 the list starts "sgtype%=3".
    out += name.empty() ? text : name + "=" + text;
  }
  return out;
}

std::string call_stack_line(std::string_view procedure, std::string_view params) {
  std::string line = "  Call Stack: " + std::string(procedure) + "(" + std::string(params) + ") ";
  // Padded with dashes to 100 characters before the line end: "frmMain.load_Drawing" without
  // parameters takes 37, so 63 dashes follow.
  size_t length = text_length(line);
  if (length < 100) line.append(100 - length, '-');
  return line + kCrLf;
}

// Records the failure in flight; returns the error as it goes on.
support::VbError record(std::string_view method_text, const ParamValues& values, int32_t action) {
  State& st = state();
  support::VbError e = support::current_error();
  // Number 0 means that no usable error was in flight. ERR_GENERAL lies one above APP_ERROR_LAST,
  // so the loss gets a full report instead of a plain message to the user.
  if (e.Number == 0)
    e = support::VbError(ERR_GENERAL, "",
                         "ErrorIn: Error information was lost. "
                         "To fix: call ErrPreserve before doing anything in error handler.");
  if (IsAppError(e.Number)) {
    // An application error keeps its own source and description, which ReportError() shows;
    // clearing the report keeps an earlier failure's text out of ErrReportText().
    st.report.clear();
  } else if (action & kBitRecord) {
    try {
      // For "frmMain.AddSeg(sgtype%,x0!,y0!)" the procedure is "frmMain.AddSeg" and the names
      // become "sgtype%,x0!,y0!"; without a parenthesis the whole text is the procedure.
      size_t open = method_text.find('(');
      std::string_view procedure = method_text.substr(0, open);
      std::string_view names;
      if (open != std::string_view::npos) {
        names = method_text.substr(open + 1);
        names = names.substr(0, names.find('('));
        if (!names.empty()) names.remove_suffix(1);
      }
      // The source tells the innermost handler from those above it: the first one writes the
      // header, later ones take the report out of the description and add their line below, so the
      // lines run from the failing procedure outwards.
      if (e.Source == kRecordedSource) {
        st.report = e.Description;
      } else {
        st.report = header(e, procedure);
        if (e.LastDllError != 0) {
          std::string text = mWinError::WinError(e.LastDllError);
          replace_all(text, kCrLf, "");
          // The length is given because a plain "\0" literal would convert to an empty view, for
          // which replace_all() does nothing.
          replace_all(text, std::string_view("\0", 1), "");
          st.report += "  API Error: (" + std::to_string(e.LastDllError) + ") " + text + kCrLf;
        }
      }
      std::string blocks;
      std::string params = format_parameters(names, values, blocks);
      st.report += call_stack_line(procedure, params);
      if (!blocks.empty()) st.report += blocks + kCrLf;
    } catch (...) {
      // A failing builder leaves the report as far as it got.
    }
    // Set outside the try block, so that even a report cut short travels up in the description and
    // the next handler continues it.
    e.Source = kRecordedSource;
    e.Description = st.report;
  }
  st.preserved = e;
  return e;
}

}  // namespace

bool IsAppError(int32_t number) { return number >= APP_ERROR_FIRST && number <= APP_ERROR_LAST; }

// A bool prefers this overload to the integral template, which would print 1 or 0.
ParamValue::ParamValue(bool value) : text_(value ? "True" : "False") {}
ParamValue::ParamValue(float value) : text_(vb::CStr(value)) {}
ParamValue::ParamValue(double value) : text_(vb::CStrD(value)) {}
ParamValue::ParamValue(std::string_view text) : text_("'" + std::string(text) + "'") {}
ParamValue ParamValue::Object(std::string_view type_name) { return {Raw{}, "{" + std::string(type_name) + "}"}; }
ParamValue ParamValue::Empty() { return {Raw{}, "{Empty}"}; }
ParamValue ParamValue::Null() { return {Raw{}, "{Null}"}; }
ParamValue ParamValue::Absent() { return {Raw{}, ""}; }

std::string ErrorIn(std::string_view method_text, const ParamValues& values, int32_t action) {
  support::VbError e = record(method_text, values, action);
  if (action & kBitRaise) throw e;
  return (action & kBitRecord) && !IsAppError(e.Number) ? state().report : "";
}

void PassOn(std::string_view method_text, const ParamValues& values) {
  throw record(method_text, values, ErrActionRaise);
}

void Report(std::string_view method_text, const ParamValues& values) {
  // Recording comes first because ReportError() takes no argument and reads the error back from
  // the shared state.
  record(method_text, values, ErrActionReport);
  modErrorHandler::ReportError();
}

std::string ErrReportText() {
  const State& st = state();
  if (!st.report.empty()) return st.report;
  if (st.preserved.Source == kRecordedSource) return st.preserved.Description;
  return "";
}

const support::VbError& LastError() { return state().preserved; }

void AppendErrorLog(const std::string& file_name) {
  try {
    std::string text = ErrReportText();
    if (text.empty()) return;
    std::string path;
    if (file_name.find_first_of("\\/") != std::string::npos) {
      path = file_name;
      for (char& c : path)
        if (c == '\\') c = '/';
    } else {
      path = platform::program_dir() + file_name;
    }
    // The log may be held by another program for a moment: retry every
    // 200 ms until more than a second has gone by, then give up quietly.
    constexpr int kWaitMs = 200, kGiveUpAfterMs = 1000;
    std::FILE* f = nullptr;
    // Tries come after 0, 200 and so on up to 1200 ms of waiting: at 1000 the test is still false,
    // so there are seven tries and six sleeps before giving up.
    for (int waited = 0;;) {
      f = std::fopen(path.c_str(), "ab");
      if (f || waited > kGiveUpAfterMs) break;
      hooks().sleep_ms(kWaitMs);
      waited += kWaitMs;
    }
    if (!f) return;
    std::string bytes = platform::to_cp1252(text + "\r\n\r\n\r\n");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  } catch (...) {
    // Logging never adds a failure of its own.
  }
}

Hooks::Hooks()
    : computer_name(computer_name_default),
      sleep_ms([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

Hooks& hooks() {
  static Hooks* p = support::module_instance<Hooks>();
  return *p;
}

}  // namespace HuntERR31

namespace modErrorHandler {

void ReportError() {
  const support::VbError& e = HuntERR31::LastError();
  // An application error ends in this branch and leaves no entry in the log.
  if (HuntERR31::IsAppError(e.Number)) {
    support::msg_box(e.Description, support::MsgButtons::OK, support::MsgIcon::None, "Exception");
    return;
  }
  support::ui().show_error_report(HuntERR31::ErrReportText());
  HuntERR31::AppendErrorLog("Errors.txt");
}

}  // namespace modErrorHandler
