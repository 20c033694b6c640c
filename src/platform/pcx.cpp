/*
 * Converts between RgbImage pixels and PCX file bytes in memory, with thin wrappers that add the
 * file access. encode_pcx fills a 128-byte header, then splits each row into three colour planes
 * and run-length encodes each one on its own. decode_pcx checks the header, expands the data into
 * one raw buffer and then assembles RGB pixels from the planes or through the palette. Its size
 * checks come before the buffers are allocated, and the later indexing relies on them.
 */
#include "platform/pcx.h"

#include <system_error>

#include "platform/plain_file.h"
#include "platform/replace_together.h"

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769;  // 0x0C and 256 RGB triples
constexpr int kMaxRun = 63;

// Low byte first: 799, which is 0x031F, is stored as 1F 03. The two bytes must already exist in
// out.
void put16(std::string& out, std::size_t at, unsigned v) {
  out[at] = static_cast<char>(v & 0xff);
  out[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

unsigned get16(std::string_view in, std::size_t at) {
  return static_cast<uint8_t>(in[at]) | (static_cast<unsigned>(static_cast<uint8_t>(in[at + 1])) << 8);
}

// One plane's line, run-length encoded.
void encode_line(std::string& out, const uint8_t* line, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const uint8_t v = line[i];
    std::size_t run = 1;
    while (i + run < n && run < kMaxRun && line[i + run] == v) ++run;
    // A single byte from 0xC0 up needs a count too, or the reader would take it for one: 0xC5 is
    // written as C1 C5. A hundred zero bytes become FF 00 E5 00, runs of 63 and 37.
    if (run > 1 || v >= 0xC0) out += static_cast<char>(0xC0 | run);
    out += static_cast<char>(v);
    i += run;
  }
}

}  // namespace

std::string encode_pcx(const RgbImage& image) {
  const int w = image.width, h = image.height;
  // The width stops at 65534 because 65535 would round up to 65536 bytes per line, too large for
  // the 16-bit field.
  if (w < 1 || w > 65534 || h < 1 || h > 65535)
    throw PcxError("a PCX picture is 1 to 65534 pixels across and 1 to 65535 down, not " + std::to_string(w) +
                   " by " + std::to_string(h));
  // The row pointers below rely on this size. Starting the product with size_t keeps large
  // pictures from overflowing int.
  if (image.rgb.size() != std::size_t(3) * w * h) throw PcxError("the picture's pixels do not match its size");
  const std::size_t bpl = static_cast<std::size_t>(w + (w & 1));  // even, as the format requires

  std::string out(kHeaderSize, '\0');
  out[0] = 0x0A;  // manufacturer
  out[1] = 5;     // version
  out[2] = 1;     // run-length encoding
  out[3] = 8;     // bits per pixel and plane
  put16(out, 8, static_cast<unsigned>(w - 1));
  put16(out, 10, static_cast<unsigned>(h - 1));
  put16(out, 12, 96);
  put16(out, 14, 96);
  out[65] = 3;  // planes
  put16(out, 66, static_cast<unsigned>(bpl));
  put16(out, 68, 1);  // colour

  // For an odd width the last byte is never assigned in the loops, so it remains the zero pad
  // byte.
  std::vector<uint8_t> plane(bpl, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = image.rgb.data() + std::size_t(3) * w * y;
    for (int c = 0; c < 3; ++c) {
      for (int x = 0; x < w; ++x) plane[x] = row[3 * x + c];
      encode_line(out, plane.data(), bpl);
    }
  }
  return out;
}

RgbImage decode_pcx(std::string_view in) {
  if (in.size() < kHeaderSize) throw PcxError("the file is too short to be a PCX picture");
  // The version byte in[1] is not examined.
  if (static_cast<uint8_t>(in[0]) != 0x0A || in[2] != 1) throw PcxError("the file is not a PCX picture");
  const int bits = static_cast<uint8_t>(in[3]);
  const int planes = static_cast<uint8_t>(in[65]);
  if (bits != 8 || (planes != 3 && planes != 1))
    throw PcxError("the PCX picture has " + std::to_string(planes) + " plane(s) of " + std::to_string(bits) +
                   " bit(s); only 24-bit colour and 256-colour pictures can be read");
  const unsigned xmin = get16(in, 4), ymin = get16(in, 6), xmax = get16(in, 8), ymax = get16(in, 10);
  const std::size_t bpl = get16(in, 66);
  if (xmax < xmin || ymax < ymin) throw PcxError("the PCX picture's header is damaged (its window is empty)");
  // The window need not start at 0: xmin 10 and xmax 19 give a width of 10. The check above keeps
  // the unsigned subtraction from wrapping.
  const std::size_t w = xmax - xmin + 1, h = ymax - ymin + 1;
  // The pixel loop reads src[x] up to w - 1 within each plane, so a plane's line must hold at
  // least w bytes.
  if (bpl < w) throw PcxError("the PCX picture's header is damaged (its lines are shorter than its width)");

  std::size_t data_end = in.size();
  const uint8_t* palette = nullptr;
  if (planes == 1) {
    if (in.size() < kHeaderSize + kPaletteSize || static_cast<uint8_t>(in[in.size() - kPaletteSize]) != 0x0C)
      throw PcxError("the 256-colour PCX picture has no palette at its end");
    // Ending the data here keeps palette bytes from being read as picture data; the extra 1 below
    // steps over the 0x0C marker.
    data_end = in.size() - kPaletteSize;
    palette = reinterpret_cast<const uint8_t*>(in.data()) + data_end + 1;
  }

  // A data byte stands for at most 63 picture bytes: a file too short for
  // its header's size is refused before anything is allocated.
  const std::size_t line = bpl * planes;
  const std::size_t total = line * h;
  // An 800 by 600 colour picture with 800 bytes per line expands to 1440000 bytes, so fewer than
  // 22858 data bytes cannot be enough.
  if (total > (data_end - kHeaderSize) * kMaxRun) throw PcxError("the PCX picture's data ends early");
  std::vector<uint8_t> raw(total);
  std::size_t out = 0, pos = kHeaderSize;
  while (out < total) {
    if (pos >= data_end) throw PcxError("the PCX picture's data ends early");
    const uint8_t b = static_cast<uint8_t>(in[pos++]);
    if ((b & 0xC0) == 0xC0) {
      if (pos >= data_end) throw PcxError("the PCX picture's data ends early");
      const uint8_t v = static_cast<uint8_t>(in[pos++]);
      // The buffer is filled as one stream, so a run may cross line and plane ends; only what
      // exceeds the whole picture is cut off. A count of 0 writes nothing but still advances pos,
      // so the loop ends.
      for (std::size_t n = std::min<std::size_t>(b & 0x3F, total - out); n > 0; --n) raw[out++] = v;
    } else {
      raw[out++] = b;
    }
  }

  RgbImage image;
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.rgb.resize(3 * w * h);
  for (std::size_t y = 0; y < h; ++y) {
    const uint8_t* src = raw.data() + y * line;
    uint8_t* dst = image.rgb.data() + 3 * w * y;
    for (std::size_t x = 0; x < w; ++x) {
      if (palette) {
        // An index is at most 255, so the last byte read is 767, within the palette's 768.
        const uint8_t* c = palette + 3 * src[x];
        dst[3 * x] = c[0];
        dst[3 * x + 1] = c[1];
        dst[3 * x + 2] = c[2];
      } else {
        dst[3 * x] = src[x];
        // Planes lie bpl apart, not w, because their lines may carry padding.
        dst[3 * x + 1] = src[bpl + x];
        dst[3 * x + 2] = src[2 * bpl + x];
      }
    }
  }
  return image;
}

// Encoding comes first, so a PcxError is thrown before the file is touched.
void write_pcx(const std::string& path, const RgbImage& image) { write_file_atomic(path, encode_pcx(image)); }

RgbImage read_pcx(const std::string& path) {
  // A picture of the largest screen is a few megabytes.
  constexpr ReadLimit kPictureRead{64u << 20, "a PCX picture"};
  // The bytes read live until decode_pcx returns, and the image holds its own pixels.
  return decode_pcx(read_bytes(path, kPictureRead));
}

}  // namespace platform
