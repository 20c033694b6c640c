#pragma once
// The program's version numbers (major, minor, revision), as the caption
// and the CNC program header show them; set from the project's version.
namespace support {
inline constexpr int kVersionMajor = FERROWEN_VERSION_MAJOR;
inline constexpr int kVersionMinor = FERROWEN_VERSION_MINOR;
inline constexpr int kVersionRevision = FERROWEN_VERSION_PATCH;
}  // namespace support
