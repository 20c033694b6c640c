#pragma once
// The number patterns lengths are shown and written with: the read-out and
// CNC patterns per unit, the ones in use (set_num_formats) and the factor of
// the last unit conversion.  One group of the process-wide settings
// (document/settings.h), reached through document::number_formats().
#include <string>

namespace document {

struct NumberFormats {
  std::string inchreadoutformat = "##0.0000";
  std::string mmreadoutformat = "####0.0000";
  std::string inchcncformat = "##0.0####";   // replaced by the post-processor's INFORMAT
  std::string mmcncformat = "####0.0###";    // replaced by MMFORMAT
  std::string numformat;            // lengths in dialogs (set_num_formats)
  std::string coordformat;          // status-bar read-out
  std::string cncformat;            // CNC program coordinates
  float unitfactor = 0;             // factor of the last unit conversion

  bool operator==(const NumberFormats&) const = default;
};

// The number patterns of the one settings instance.
NumberFormats& number_formats();

}  // namespace document
