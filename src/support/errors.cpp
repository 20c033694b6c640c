/*
 * Turns failures of many kinds into numbered errors and raises them. Errors raised on purpose go
 * out through vb_raise() and vb_raise_errno(), while current_error() looks at whatever exception a
 * handler has caught and gives it a number, source and description. Both ways share one table of
 * texts and one errno mapping, so the same errno gets the same number by either. The last part
 * names processor exception codes and fetches system error texts, passing failures there to
 * HuntERR31.
 */
#include "support/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/handoff.h"
#include "platform/plain_file.h"

namespace support {

std::string vb_error_text(int32_t number) {
  switch (number) {
    case vberr::InvalidProcedureCall: return "Invalid procedure call or argument";
    case vberr::Overflow: return "Overflow";
    case vberr::OutOfMemory: return "Out of memory";
    case vberr::SubscriptOutOfRange: return "Subscript out of range";
    case vberr::DivisionByZero: return "Division by zero";
    case vberr::TypeMismatch: return "Type mismatch";
    case vberr::InternalError: return "Internal error";
    case vberr::BadFileNameOrNumber: return "Bad file name or number";
    case vberr::FileNotFound: return "File not found";
    case vberr::BadFileMode: return "Bad file mode";
    case vberr::FileAlreadyOpen: return "File already open";
    case vberr::DeviceIOError: return "Device I/O error";
    case vberr::FileAlreadyExists: return "File already exists";
    case vberr::DiskFull: return "Disk full";
    case vberr::InputPastEndOfFile: return "Input past end of file";
    case vberr::TooManyFiles: return "Too many files";
    case vberr::PermissionDenied: return "Permission denied";
    case vberr::PathFileAccessError: return "Path/File access error";
    case vberr::PathNotFound: return "Path not found";
    default: return "Application-defined or object-defined error";
  }
}

int32_t vb_number_for_errno(int errno_value) {
  // Several errno values share a number: a refused right, a read-only file system and a folder in
  // place of a file all become 75, while a busy file becomes 70. Values not listed end as 57,
  // "Device I/O error".
  switch (errno_value) {
    case ENOENT: return vberr::FileNotFound;
    case ENOTDIR: return vberr::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return vberr::PathFileAccessError;
    case EBUSY:
    case ETXTBSY: return vberr::PermissionDenied;
    case ENOSPC:
    case EDQUOT: return vberr::DiskFull;
    case EEXIST: return vberr::FileAlreadyExists;
    case EMFILE:
    case ENFILE: return vberr::TooManyFiles;
    case ENAMETOOLONG:
    case EINVAL: return vberr::BadFileNameOrNumber;
    case ENOMEM: return vberr::OutOfMemory;
    default: return vberr::DeviceIOError;
  }
}

void vb_raise(int32_t number, std::string source, std::string description) {
  if (source.empty()) source = kAppName;
  if (description.empty()) description = vb_error_text(number);
  throw VbError(number, std::move(source), std::move(description));
}

void vb_raise_errno(int errno_value, std::string source) {
  int32_t number = vb_number_for_errno(errno_value);
  // The errno goes along as LastDllError, from which the report later builds its "API Error" line;
  // ENOENT gives number 53 with errno 2.
  throw VbError(number, source.empty() ? kAppName : std::move(source), vb_error_text(number), errno_value);
}

namespace {
// A standard exception as an error.  One whose text is exactly the
// standard text of a number ("Overflow", "Division by zero") takes that
// number; otherwise the number given, with the exception's own text after
// the standard one.
VbError from_std(int32_t number, const std::exception& e, int32_t last_dll_error = 0) {
  // A number's text is recognised only when the number stands here, so a new case in
  // vb_error_text() needs an entry too.
  static constexpr int32_t kKnown[] = {
      vberr::InvalidProcedureCall, vberr::Overflow, vberr::OutOfMemory, vberr::SubscriptOutOfRange,
      vberr::DivisionByZero, vberr::TypeMismatch, vberr::InternalError, vberr::BadFileNameOrNumber,
      vberr::FileNotFound, vberr::BadFileMode, vberr::FileAlreadyOpen, vberr::DeviceIOError,
      vberr::FileAlreadyExists, vberr::DiskFull, vberr::InputPastEndOfFile, vberr::TooManyFiles,
      vberr::PermissionDenied, vberr::PathFileAccessError, vberr::PathNotFound};
  std::string what = e.what() ? e.what() : "";
  // An exact text outranks the number the caller chose: a std::runtime_error saying "Division by
  // zero" becomes 11, not 51, and its text is not repeated in brackets.
  for (int32_t known : kKnown)
    if (what == vb_error_text(known)) return VbError(known, kAppName, what, last_dll_error);
  std::string description = vb_error_text(number);
  if (!what.empty()) description += " (" + what + ")";
  return VbError(number, kAppName, std::move(description), last_dll_error);
}
}  // namespace

VbError current_error() {
  std::exception_ptr in_flight = std::current_exception();
  // Without an exception the result has number 0, which record() in the error report replaces by
  // ERR_GENERAL.
  if (!in_flight) return VbError();
  try {
    // Rethrowing sorts the exception by type. The first matching clause wins, so derived types
    // must stand before their bases: VbError before std::exception, std::out_of_range before
    // std::logic_error.
    std::rethrow_exception(in_flight);
  } catch (const VbError& e) {
    return e;
  } catch (const platform::HandoffError& e) {
    // A failed hand-off to another program: a missing program reads "File
    // not found", anything else "Invalid procedure call or argument" or its
    // detail.
    const int32_t number =
        e.kind == platform::HandoffError::Kind::ProgramNotFound ? vberr::FileNotFound : vberr::InvalidProcedureCall;
    const std::string detail = e.what();
    // The detail replaces the standard text instead of following it in brackets, and the number
    // depends only on the kind.
    return VbError(number, kAppName, detail.empty() ? vb_error_text(number) : detail);
  } catch (const std::bad_alloc& e) {
    return from_std(vberr::OutOfMemory, e);
  } catch (const platform::FileRefused& e) {
    // Its text says all: which file, what stands under its name, that it
    // was not read.
    return VbError(HuntERR31::kErrFileRefused, kAppName, e.what());
  } catch (const std::system_error& e) {
    // Only these two categories hold errno values. A stream failure, for instance, can carry value
    // 1 of its own category, which the errno mapping would read as EPERM and turn into 75; it
    // becomes 57 instead.
    const auto& category = e.code().category();
    if (category == std::generic_category() || category == std::system_category())
      return from_std(vb_number_for_errno(e.code().value()), e, e.code().value());
    return from_std(vberr::DeviceIOError, e);
  } catch (const std::out_of_range& e) {
    return from_std(vberr::SubscriptOutOfRange, e);
  } catch (const std::overflow_error& e) {
    return from_std(vberr::Overflow, e);
  } catch (const std::underflow_error& e) {
    // An underflow has no number of its own and shares 6 with overflow, as does a range error
    // below.
    return from_std(vberr::Overflow, e);
  } catch (const std::range_error& e) {
    return from_std(vberr::Overflow, e);
  } catch (const std::logic_error& e) {
    // invalid_argument, domain_error, length_error and the like.
    return from_std(vberr::InvalidProcedureCall, e);
  } catch (const std::exception& e) {
    return from_std(vberr::InternalError, e);
  } catch (...) {
    // A thrown int or another type outside std::exception carries no text to show, so the standard
    // one stands alone.
    return VbError(vberr::InternalError, kAppName, vb_error_text(vberr::InternalError));
  }
}

}  // namespace support

namespace HuntERR31SysH {

std::string ExceptionName(uint32_t code) {
  switch (code) {
    case 0x80000001u: return "Guard Page Violation";
    case 0x80000002u: return "Datatype misalignment";
    case 0x80000003u: return "Breakpoint";
    case 0x80000004u: return "Single step";
    case 0xC0000005u: return "Access violation";
    case 0xC0000006u: return "In Page Error";
    case 0xC0000008u: return "Invalid Handle";
    case 0xC000001Du: return "Illegal Instruction";
    case 0xC0000025u: return "Non Continuable Exception";
    case 0xC0000026u: return "Invalid Disposition";
    case 0xC000008Cu: return "Array bounds exceeded";
    case 0xC000008Du: return "Float Denormal Operand";
    case 0xC000008Eu: return "Divide By Zero";
    case 0xC000008Fu: return "Floating Point Inexact Result";
    case 0xC0000090u: return "Invalid Operation";
    case 0xC0000091u: return "Float Overflow";
    case 0xC0000092u: return "Float Stack Check";
    case 0xC0000093u: return "Float Underflow";
    case 0xC0000094u: return "Integer Divide By Zero";
    case 0xC0000095u: return "Integer Overflow";
    case 0xC0000096u: return "Privileged Instruction";
    case 0xC00000FDu: return "Stack Overflow";
    case 0xC000013Au: return "Control-C Exit";
    default: return "";
  }
}

void SysExcHandler(uint32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
  // Code 0xC0000005 gives "(&HC0000005) Access violation"; a code without a name, such as
  // kForeignExceptionCode, leaves nothing after the blank. SYS_EXCEPTION lies below the
  // application range, so it gets a full report.
  throw support::VbError(SYS_EXCEPTION, "HuntERR.SysExcHandler",
                         std::string("(&H") + hex + ") " + ExceptionName(code));
}

}  // namespace HuntERR31SysH

namespace mWinError {

std::string WinError(int32_t lLastDLLError) {
  try {
    return HuntERR31SysH::guarded([&] {
      // The call returns null for a number it does not know, and a std::string must not be built
      // from null, hence the test below.
      const char* text = strerrordesc_np(lLastDLLError);
      return std::string(text ? text : "");
    });
  } catch (...) {
    HuntERR31::PassOn("mWinError.WinError(lLastDLLError)", {lLastDLLError});
  }
}

}  // namespace mWinError
