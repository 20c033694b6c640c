#pragma once
// PCX picture files, the format of the saved screen pictures.
//
// Written: version 5, run-length encoded, 3 planes of 8 bits (24-bit
// colour, no palette), window (0, 0)-(width - 1, height - 1), 96 dots per
// inch, palette interpretation 1 (colour).  Each scan line holds the red,
// the green and the blue plane in turn, each of BytesPerLine bytes
// (the width rounded up to even, the pad byte 0).  A run never crosses the
// end of a plane's line and holds at most 63 bytes; a single byte below
// 0xC0 is written as itself, anything else as the count byte 0xC0 | count
// followed by the data byte.
//
// Read: the same kind, and the 256-colour kind (1 plane of 8 bits with the
// palette, the byte 0x0C and 768 bytes, at the end of the file).  Runs that
// cross a line end, as some writers make, are read as well.  Any other
// kind, a damaged header or data that ends early is a PcxError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rgb_image.h"

namespace platform {

// A file that is not a PCX picture this program can read; what() says why.
struct PcxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The PCX file bytes of a picture (1 to 65534 pixels across, 1 to 65535
// down, as the header's 16-bit fields allow; anything else is a PcxError).
std::string encode_pcx(const RgbImage& image);
// The picture in PCX file bytes.
RgbImage decode_pcx(std::string_view bytes);

// Writes a picture as a PCX file, atomically (write_file_atomic): a failed
// write leaves any earlier file of that name as it was.  Throws
// std::system_error when the file cannot be written.
void write_pcx(const std::string& path, const RgbImage& image);
// Reads a PCX file.  Throws std::system_error when it cannot be read (a
// FileRefused when it is no plain file or too large, plain_file.h) and
// PcxError when it is not a picture this program can read.
RgbImage read_pcx(const std::string& path);

}  // namespace platform
