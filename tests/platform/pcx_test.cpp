#include "platform/pcx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "common/test_support.h"

namespace {

using platform::PcxError;
using platform::RgbImage;

std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// A picture filled with one colour.
RgbImage filled(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  RgbImage im{w, h, {}};
  for (int i = 0; i < w * h; ++i) im.rgb.insert(im.rgb.end(), {r, g, b});
  return im;
}

// The header of a 24-bit picture, byte by byte from the format's layout:
// manufacturer 0A, version 5, RLE 1, 8 bits; window (0,0)-(xmax,ymax); 96 dpi
// twice; 48 bytes of 16-colour palette; reserved; 3 planes; bytes per line;
// palette interpretation 1; 58 bytes of filler.
std::string header24(int xmax, int ymax, int bpl) {
  return bytes({0x0A, 0x05, 0x01, 0x08, 0, 0, 0, 0, xmax & 0xff, xmax >> 8, ymax & 0xff, ymax >> 8, 0x60, 0, 0x60, 0}) +
         zeros(48) + bytes({0x00, 0x03, bpl & 0xff, bpl >> 8, 0x01, 0x00}) + zeros(58);
}

// 2 x 2: red red / white black.
RgbImage two_by_two() { return {2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0}}; }

// Worked by hand.  Line 0: red plane FF FF is a run of two (C2 FF), green
// and blue 00 00 (C2 00 each).  Line 1: each plane is FF 00; FF is 0xC0 or
// more, so even alone it takes a count byte (C1 FF), 00 stands for itself.
const std::string kTwoByTwo =
    header24(1, 1, 2) + bytes({0xC2, 0xFF, 0xC2, 0x00, 0xC2, 0x00, 0xC1, 0xFF, 0x00, 0xC1, 0xFF, 0x00, 0xC1, 0xFF, 0x00});

TEST(Pcx, TwoByTwoPictureIsWrittenByteForByteAsTheFormatDefines) {
  ASSERT_EQ(kTwoByTwo.size(), 143u);
  EXPECT_EQ(platform::encode_pcx(two_by_two()), kTwoByTwo);
  EXPECT_EQ(platform::decode_pcx(kTwoByTwo), two_by_two());
}

TEST(Pcx, LongRunsSplitAt63AndOddWidthsArePaddedToEvenLines) {
  // 67 pixels of (C8, 10, C0): 68 bytes per plane line; 63 + 4 copies, then
  // the pad byte 00 on its own.
  const std::string expected = header24(66, 0, 68) + bytes({0xFF, 0xC8, 0xC4, 0xC8, 0x00,   //
                                                            0xFF, 0x10, 0xC4, 0x10, 0x00,   //
                                                            0xFF, 0xC0, 0xC4, 0xC0, 0x00});
  const RgbImage im = filled(67, 1, 0xC8, 0x10, 0xC0);
  EXPECT_EQ(platform::encode_pcx(im), expected);
  EXPECT_EQ(platform::decode_pcx(expected), im);
}

TEST(Pcx, RoundTripOfAPictureWithRunsSinglesAndHighBytes) {
  RgbImage im{131, 5, {}};
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      // Long runs, short runs, single bytes at and above 0xC0, noise.
      const uint8_t r = x < 70 ? 0xFF : static_cast<uint8_t>(0xC0 + (x % 7));
      const uint8_t g = static_cast<uint8_t>((x / 3) * 5 + y);
      const uint8_t b = static_cast<uint8_t>((x * 37 + y * 11) & 0xff);
      im.rgb.insert(im.rgb.end(), {r, g, b});
    }
  const std::string file = platform::encode_pcx(im);
  EXPECT_LT(file.size(), 128 + 3u * 132 * 5);  // the runs did shrink it
  EXPECT_EQ(platform::decode_pcx(file), im);
}

TEST(Pcx, ReadsRunsThatCrossPlaneAndLineEnds) {
  // 2 x 2 black: all 12 bytes as one run, as some writers do it.
  EXPECT_EQ(platform::decode_pcx(header24(1, 1, 2) + bytes({0xCC, 0x00})), filled(2, 2, 0, 0, 0));
}

TEST(Pcx, ReadsThe256ColourKindThroughItsPalette) {
  // 3 x 1, one plane of 8 bits, 4 bytes a line: indices 1 0 1 and a pad.
  std::string file = header24(2, 0, 4);
  file[65] = 1;
  file += bytes({0x01, 0x00, 0x01, 0x00});
  std::string palette(768, '\0');
  palette[0] = 10, palette[1] = 20, palette[2] = 30;              // index 0
  palette[3] = char(0xFF), palette[4] = 0, palette[5] = char(0x80);  // index 1
  file += bytes({0x0C}) + palette;
  const RgbImage expected{3, 1, {255, 0, 128, 10, 20, 30, 255, 0, 128}};
  EXPECT_EQ(platform::decode_pcx(file), expected);
}

TEST(Pcx, DamagedOrForeignFilesAreRefusedWithTheirReason) {
  std::string four_bit = kTwoByTwo;
  four_bit[3] = 4;
  std::string not_pcx = kTwoByTwo;
  not_pcx[0] = 'B';
  std::string empty_window = header24(1, 1, 2);
  empty_window[8] = 0, empty_window[4] = 1;  // xmin 1 > xmax 0
  std::string no_palette = header24(2, 0, 4) + bytes({1, 0, 1, 0});
  no_palette[65] = 1;
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "the file is too short to be a PCX picture"},
      {"short header", kTwoByTwo.substr(0, 127), "the file is too short to be a PCX picture"},
      {"other format", not_pcx, "the file is not a PCX picture"},
      {"4-bit planes", four_bit,
       "the PCX picture has 3 plane(s) of 4 bit(s); only 24-bit colour and 256-colour pictures can be read"},
      {"empty window", empty_window, "the PCX picture's header is damaged (its window is empty)"},
      {"short lines", header24(3, 0, 2) + bytes({0xC8, 0}),
       "the PCX picture's header is damaged (its lines are shorter than its width)"},
      {"truncated data", kTwoByTwo.substr(0, 140), "the PCX picture's data ends early"},
      {"count without data", kTwoByTwo.substr(0, 141), "the PCX picture's data ends early"},
      {"huge header, no data", header24(65534, 65535, 65535) + bytes({0xFF, 0}), "the PCX picture's data ends early"},
      {"no palette", no_palette, "the 256-colour PCX picture has no palette at its end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      platform::decode_pcx(c.file);
      ADD_FAILURE() << "no error";
    } catch (const PcxError& e) {
      EXPECT_STREQ(e.what(), c.reason);
    }
  }
}

TEST(Pcx, PicturesTheHeaderCannotHoldAreRefused) {
  EXPECT_THROW(platform::encode_pcx(RgbImage{}), PcxError);
  EXPECT_THROW(platform::encode_pcx(filled(65535, 1, 0, 0, 0)), PcxError);  // 65536 bytes a line
  EXPECT_THROW(platform::encode_pcx(RgbImage{2, 2, {1, 2, 3}}), PcxError);
  EXPECT_NO_THROW(platform::encode_pcx(filled(65534, 1, 0, 0, 0)));
}

TEST(Pcx, FilesAreWrittenAndReadAndFailuresCarryTheSystemError) {
  const std::string dir = testing_support::home() + "/pcx/";
  std::filesystem::create_directories(dir);
  platform::write_pcx(dir + "a.pcx", two_by_two());
  EXPECT_EQ(testing_support::read_file(dir + "a.pcx"), kTwoByTwo);
  EXPECT_EQ(platform::read_pcx(dir + "a.pcx"), two_by_two());

  try {
    platform::write_pcx(dir + "missing/a.pcx", two_by_two());
    ADD_FAILURE() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
  try {
    platform::read_pcx(dir + "none.pcx");
    ADD_FAILURE() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
}

}  // namespace
