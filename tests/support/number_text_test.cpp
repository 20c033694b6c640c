// The number texts of the files and the CNC program are written without a
// detour through temporary strings.  The texts must stay what they were to
// the digit, so the formatter is held against the string-by-string
// formatter it replaced (kept below as the reference) over many values and
// every pattern the program uses.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/vb.h"

namespace reference {
namespace {

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;



// A finite number as decimal digits: value = 0.d1 d2 d3 ... x 10^point, so
// `point` digits stand before the decimal point.  The digits carry no
// leading or trailing zeros; zero has no digits (and is never negative).
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

void strip_trailing_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.point = 0;
    d.negative = false;
  }
}

// v rounded to `significant` significant digits (half away from zero on the
// exact binary value, as the classic conversion does).
Decimal to_decimal(double v, int significant) {
  Decimal d;
  if (v == 0) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));  // "d.dddddde+XX"
  size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  int exponent = 0;
  std::string_view ex = s.substr(e + 1);
  if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
  d.point = exponent + 1;
  d.negative = v < 0;
  strip_trailing_zeros(d);
  return d;
}

// The general text: fixed notation unless the decimal exponent is below -4
// or reaches the number of significant digits, then "d.dddE+XX".
std::string general_text(const Decimal& d, int significant) {
  if (d.digits.empty()) return "0";
  std::string s = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  const int x = d.point - 1;
  if (x < -4 || x >= significant) {
    s += d.digits[0];
    if (n > 1) s += "." + d.digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", x < 0 ? '-' : '+', std::abs(x));
    s += e;
  } else if (d.point <= 0) {
    s += "0." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= n) {
    s += d.digits + std::string(static_cast<size_t>(d.point - n), '0');
  } else {
    s += d.digits.substr(0, static_cast<size_t>(d.point)) + "." + d.digits.substr(static_cast<size_t>(d.point));
  }
  return s;
}

std::string non_finite_text(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// d rounded to `frac` decimals, halves away from zero.
Decimal round_decimals(Decimal d, int frac) {
  const int keep = d.point + frac;  // digits that stay
  if (static_cast<int>(d.digits.size()) <= keep) return d;
  if (keep < 0) return Decimal{};
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.point += 1;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  strip_trailing_zeros(d);
  return d;
}

// The digit at place `index` counted from the first digit before the point
// (index 0 is the first decimal, negative indexes the integer digits).
char digit_after_point(const Decimal& d, int index) {
  const int at = d.point + index;
  if (at < 0 || at >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<size_t>(at)];
}

// One pattern token: a digit placeholder ('0' or '#'), the decimal point
// ('.'), or literal text ('L').
struct Token {
  char kind;
  std::string text;
};

std::vector<Token> tokenize(std::string_view section) {
  std::vector<Token> tokens;
  bool seen_point = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') {
      size_t end = section.find('"', i + 1);
      if (end == std::string_view::npos) end = section.size();
      tokens.push_back({'L', std::string(section.substr(i + 1, end - i - 1))});
      i = end;
    } else if (c == '\\' && i + 1 < section.size()) {
      tokens.push_back({'L', std::string(1, section[++i])});
    } else if (c == '0' || c == '#') {
      tokens.push_back({c, {}});
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      tokens.push_back({'.', {}});
    } else {
      tokens.push_back({'L', std::string(1, c)});
    }
  }
  return tokens;
}

// A pattern section taken apart.
struct Section {
  std::vector<Token> tokens;
  size_t point = 0;         // index of the decimal point (tokens.size() when none)
  int int_places = 0;       // digit placeholders before the point
  std::string frac_kinds;   // the placeholders after it, in order ("0" or "#")
};

Section parse_section(std::string_view text) {
  Section s;
  s.tokens = tokenize(text);
  s.point = s.tokens.size();
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    const char kind = s.tokens[i].kind;
    if (kind == '.') s.point = i;
    else if (kind != 'L' && s.point == s.tokens.size()) ++s.int_places;
    else if (kind != 'L') s.frac_kinds += kind;
  }
  return s;
}

// Lays the digits of an already rounded, non-negative d into the section.
// Integer digits fill the placeholders from the right; an unfilled "0"
// shows a zero, an unfilled "#" nothing; digits beyond the placeholders go
// in front of the first one, so the integer part is never cut.  Fraction
// digits fill the placeholders from the left; trailing zeros in "#" places
// are dropped.
std::string render(const Decimal& d, const Section& s) {
  const int n_int = std::max(d.point, 0);
  const int extra = n_int - s.int_places;
  auto integer_digit = [&](int k) { return digit_after_point(d, k - n_int); };
  auto all_integer_digits = [&](std::string& out) {
    for (int k = 0; k < n_int; ++k) out += integer_digit(k);
  };
  int last = static_cast<int>(s.frac_kinds.size()) - 1;
  while (last >= 0 && s.frac_kinds[static_cast<size_t>(last)] == '#' && digit_after_point(d, last) == '0') --last;

  std::string out;
  int j = 0, f = 0;
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind == 'L') {
      out += t.text;
    } else if (t.kind == '.') {
      if (s.int_places == 0) all_integer_digits(out);
      out += '.';
    } else if (i < s.point) {
      if (j == 0)
        for (int k = 0; k < extra; ++k) out += integer_digit(k);
      const int k = extra + j++;
      if (k >= 0) out += integer_digit(k);
      else if (t.kind == '0') out += '0';
    } else if (f++ <= last) {
      out += digit_after_point(d, f - 1);
    }
  }
  if (s.point == s.tokens.size() && s.int_places == 0) all_integer_digits(out);
  return out;
}

// The sections of a pattern, split at ";" outside quotes: positive,
// negative and zero values.  Patterns are few and used again and again
// (one per units), so each is taken apart once.
const std::vector<Section>& sections_of(std::string_view pattern) {
  thread_local std::unordered_map<std::string, std::vector<Section>> cache;
  auto it = cache.find(std::string(pattern));
  if (it != cache.end()) return it->second;
  if (cache.size() > 64) cache.clear();
  std::vector<Section> out;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '"') quoted = !quoted;
    else if (pattern[i] == '\\' && !quoted) ++i;
    else if (pattern[i] == ';' && !quoted) {
      out.push_back(parse_section(pattern.substr(start, i - start)));
      start = i + 1;
    }
  }
  out.push_back(parse_section(pattern.substr(std::min(start, pattern.size()))));
  return cache.emplace(std::string(pattern), std::move(out)).first->second;
}

std::string format_decimal(const Decimal& d, std::string_view pattern, int significant) {
  if (pattern.empty()) return general_text(d, significant);
  const auto& sections = sections_of(pattern);
  const bool negative_section = d.negative && sections.size() > 1 && !sections[1].tokens.empty();
  const Section& section = negative_section ? sections[1] : sections[0];
  Decimal r = round_decimals(d, static_cast<int>(section.frac_kinds.size()));
  if (r.digits.empty() && sections.size() > 2 && !sections[2].tokens.empty()) return render(r, sections[2]);
  const bool minus = r.negative && !negative_section;  // a value rounded to zero has lost its sign
  r.negative = false;
  return (minus ? "-" : "") + render(r, section);
}


}  // namespace

std::string Format(float value, std::string_view pattern) {
  if (!std::isfinite(value)) return non_finite_text(value);
  return format_decimal(to_decimal(value, kSingleDigits), pattern, kSingleDigits);
}

std::string FormatD(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return non_finite_text(value);
  return format_decimal(to_decimal(value, kDoubleDigits), pattern, kDoubleDigits);
}

std::string CStr(float value) {
  if (!std::isfinite(value)) return non_finite_text(value);
  return general_text(to_decimal(value, kSingleDigits), kSingleDigits);
}

std::string CStrD(double value) {
  if (!std::isfinite(value)) return non_finite_text(value);
  return general_text(to_decimal(value, kDoubleDigits), kDoubleDigits);
}

}  // namespace reference

namespace {

// The patterns of the program: CNC coordinates (inch and millimetre, also
// as a post-processor may set them), feeds, dialogs and the status bar, the
// property window; and the pattern forms the formatter accepts from a
// post-processor file (literals, sections, leading zeros, no point).
const char* const kPatterns[] = {
    "##0.0####", "####0.0###", "##0.00000", "####0.0000", "##0.0000", "####", "###", "###.####",
    "###.####;;0", "0.0###", "0.000", "0", "#", "0.0", "#.#", "00.00", "#,##0.00", "0.00;(0.00);\\z\\e\\r\\o",
    "\\X0.0#", "\"mm \"0.0##", "0.#####", ".###", "#0#.0#0", "", "0.000000000", "##0.0####;-##0.0####", "0.00000000000000000000#",
};

// `count` singles of any bit pattern, drawn from rng, appended to v.
void add_bit_patterns(std::vector<float>& v, std::mt19937& rng, int count) {
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < count; ++i) {
    const uint32_t b = bits(rng);
    float f;
    std::memcpy(&f, &b, sizeof f);
    v.push_back(f);
  }
}

// Singles spread over every magnitude and sign, the values that sit on a
// rounding edge of a pattern or of the seven digits, and bit patterns of
// every kind (subnormals, the largest values, zeros of both signs).
std::vector<float> single_values() {
  std::vector<float> v = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.05f, 0.00005f, -0.00005f, 0.000049999f,
                          1048.5625f,   // seven digits end in an exact half: 1048.562|5
                          12345665.0f,  // likewise, above 2^23
                          0.125f, 2.5f, -2.5f, 99999.995f, 9.9999995f, 999999.94f, 9999999.0f,
                          16777216.0f, 1e7f, 1e10f, 1e30f, 3.4028235e38f, -3.4028235e38f, 1e-5f, 1e-24f,
                          1e-25f, 1.17549435e-38f, 1.4e-45f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  std::mt19937 rng(20240307);
  auto with_neighbours = [&](float f) {
    v.push_back(f);
    v.push_back(std::nextafter(f, 0.0f));
    v.push_back(std::nextafter(f, std::numeric_limits<float>::infinity()));
  };
  // Decimal values with up to eight digits at every scale, as drawings and
  // programs hold them, and the singles beside them.
  std::uniform_int_distribution<int64_t> digits(0, 99999999);
  std::uniform_int_distribution<int> scale(-12, 12);
  for (int i = 0; i < 10000; ++i) {
    const float f = static_cast<float>(static_cast<double>(digits(rng)) * std::pow(10.0, scale(rng)));
    with_neighbours((i & 1) ? -f : f);
  }
  // Halves at every number of decimals a pattern keeps: where rounding to
  // the pattern decides.
  std::uniform_int_distribution<int> whole(0, 99999);
  for (int places = 0; places <= 9; ++places) {
    for (int i = 0; i < 1000; ++i) {
      const float f = static_cast<float>((whole(rng) + 0.5) / std::pow(10.0, places));
      with_neighbours((i & 1) ? -f : f);
    }
  }
  add_bit_patterns(v, rng, 20000);
  return v;
}

std::string text_of(float f) {
  char b[64];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(f));
  return b;
}

TEST(NumberText, FormatGivesTheDigitsOfTheStringFormatterForEveryPattern) {
  const auto values = single_values();
  for (const char* pattern : kPatterns) {
    SCOPED_TRACE(pattern);
    int shown = 0;
    for (float f : values) {
      const std::string expected = reference::Format(f, pattern);
      const std::string got = vb::Format(f, pattern);
      if (got != expected && shown++ < 10) ADD_FAILURE() << text_of(f) << ": " << got << " instead of " << expected;
      std::string appended = "X";
      vb::AppendFormat(appended, f, pattern);
      if (appended != "X" + expected && shown++ < 10) ADD_FAILURE() << text_of(f) << " appended: " << appended;
    }
  }
}

TEST(NumberText, CStrGivesTheDigitsOfTheStringFormatterAndKnowsWhenTheyReadBack) {
  int shown = 0;
  for (float f : single_values()) {
    const std::string expected = reference::CStr(f);
    std::string got = "X";
    const bool reads_back = vb::AppendCStr(got, f);
    if (got != "X" + expected && shown++ < 10) ADD_FAILURE() << text_of(f) << ": " << got << " instead of " << expected;
    if (vb::CStr(f) != expected && shown++ < 10) ADD_FAILURE() << text_of(f) << ": CStr " << vb::CStr(f);
    // Reading the text back with the library's reader decides.
    float back = 0;
    const auto [p, ec] = std::from_chars(expected.data(), expected.data() + expected.size(), back);
    const bool expected_back = ec == std::errc() && p == expected.data() + expected.size() && back == f;
    if (reads_back != expected_back && shown++ < 10) ADD_FAILURE() << text_of(f) << ": reads back " << reads_back;
  }
}

// The drawing and path files' form of a single: CStr's text when it reads
// back as the same single, else the library's shortest text with a capital
// E.  Held against both over every kind of value, the powers of two and
// their neighbours among them (below a power of two the singles lie closer
// than above it).
TEST(NumberText, SingleExactIsCStrWhenItReadsBackElseTheShortestText) {
  std::vector<float> values = single_values();
  for (int e = -149; e <= 127; ++e) {
    const float f = std::ldexp(1.0f, e);
    for (float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, std::numeric_limits<float>::infinity())}) {
      values.push_back(g);
      values.push_back(-g);
    }
  }
  std::mt19937 rng(1207);
  add_bit_patterns(values, rng, 300000);
  int shown = 0;
  for (float f : values) {
    std::string expected = reference::CStr(f);
    float back = 0;
    const auto [p, ec] = std::from_chars(expected.data(), expected.data() + expected.size(), back);
    if (ec != std::errc() || p != expected.data() + expected.size() || back != f) {
      char buf[64];
      expected.assign(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
      for (char& c : expected)
        if (c == 'e') c = 'E';
    }
    char out[vb::kCStrRoom];
    const std::string got(out, vb::WriteSingleExact(out, f));
    if (got != expected && shown++ < 10) ADD_FAILURE() << text_of(f) << ": " << got << " instead of " << expected;
  }
}

TEST(NumberText, DoublesKeepTheirFifteenDigits) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<uint64_t> bits;
  std::uniform_int_distribution<int64_t> digits(0, 999999999999999);
  std::uniform_int_distribution<int> scale(-20, 20);
  int shown = 0;
  for (int i = 0; i < 100000; ++i) {
    double d;
    if (i % 2 == 0) {
      const uint64_t b = bits(rng);
      std::memcpy(&d, &b, sizeof d);
    } else {
      d = static_cast<double>(digits(rng)) * std::pow(10.0, scale(rng));
    }
    const char* pattern = kPatterns[static_cast<size_t>(i) % std::size(kPatterns)];
    if (vb::FormatD(d, pattern) != reference::FormatD(d, pattern) && shown++ < 10)
      ADD_FAILURE() << d << " " << pattern << ": " << vb::FormatD(d, pattern);
    if (vb::CStrD(d) != reference::CStrD(d) && shown++ < 10) ADD_FAILURE() << d << ": " << vb::CStrD(d);
  }
}

}  // namespace
