#pragma once
// How the CNC program is written: where it starts and changes tools, how
// the work is held, its comments and folder, and the post-processor's
// values (header and trailer text, comment prefix, axis letters, forced
// words) with the configuration's product name for the program's header.
// One group of the process-wide settings (document/settings.h), reached
// through document::cnc_output().
#include <cstdint>
#include <string>

namespace document {

struct CncOutput {
  // --- CNC program --------------------------------------------------------
  float xstartpos = 0, ystartpos = 0, zstartpos = 0;
  float xchange = 0, ychange = 0, zchange = 0;
  int16_t usingchuck = 0;           // WorkHold; non-zero = magnetic chuck
  int16_t autocomments = 0;         // 0 or 1
  int16_t userparamforarcs = 0;
  std::string cncoutputpath;        // folder of CNC programs

  // --- Post-processor values (read by frmMain::load_xsetup) --------------
  std::string headertext;
  std::string trailertext;
  std::string commentchr;
  int16_t abscenter = 0;
  int16_t forcexyz = 0;
  int16_t forceijk = 0;
  std::string axismap = "XYZIJK";

  // --- Configuration file ---------------------------------------------------
  std::string oemname;              // product title in CNC program headers
  std::string oemcompany;

  bool operator==(const CncOutput&) const = default;
};

// The CNC program and post-processor values of the one settings instance.
CncOutput& cnc_output();

}  // namespace document
