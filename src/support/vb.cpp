#include "support/vb.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "support/clock.h"
#include "support/errors.h"

// Everything here is locale-independent on purpose: the Qt application sets
// the C locale from the environment, and a "," decimal point must never leak
// into a file or a CNC program.  Hence to_chars/from_chars, never printf/strtod
// for floating-point values.

namespace vb {
namespace {

// Significant digits of the shortest text of a single and of a double.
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

std::string with_sign_blank(std::string s) { return s[0] == '-' ? s : " " + s; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Upper/lower case of a code point among the letters of Windows-1252.
char32_t case_of(char32_t c, bool upper) {
  if (upper) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x161 || c == 0x153 || c == 0x17E) return c - 1;
  } else {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x160 || c == 0x152 || c == 0x17D) return c + 1;
  }
  return c;
}

// Changes the case of ASCII letters and of the two-byte UTF-8 letters of
// Windows-1252; every other byte passes unchanged.
std::string change_case(std::string_view s, bool upper) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(case_of(b, upper));
    } else if ((b & 0xE0) == 0xC0 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      c = case_of(c, upper);
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string two_digits(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string time_of(const support::DateTime& t) {
  return two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second);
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

std::string Str(float value) { return with_sign_blank(CStr(value)); }
std::string StrD(double value) { return with_sign_blank(CStrD(value)); }

namespace {
// The number a whole text reads as; false when it does not read as one.
bool read_number(std::string_view text, double& value) {
  size_t i = 0, n = text.size();
  while (i < n && is_blank(text[i])) ++i;
  while (n > i && is_blank(text[n - 1])) --n;
  std::string number;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    number += 'e';
    ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool exp_digits = false;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) number += text[i], exp_digits = true;
    if (!exp_digits) return false;
  }
  if (i != n) return false;
  const char* first = number.data();
  if (*first == '-' && number.size() > 1 && number[1] == '.') number.insert(1, "0"), first = number.data();
  if (*first == '.') number.insert(0, "0"), first = number.data();
  const auto r = std::from_chars(first, first + number.size(), value);
  return r.ec == std::errc() && std::isfinite(value);
}
}  // namespace

bool IsNumeric(std::string_view text) {
  double v = 0;
  return read_number(text, v);
}

double CDbl(std::string_view text) {
  double v = 0;
  if (!read_number(text, v)) support::vb_raise(support::vberr::TypeMismatch);
  return v;
}

namespace {
// Val's reading; found tells whether the text starts with a number at all.
double read_leading_number(std::string_view text, bool& found) {
  found = false;
  size_t i = 0;
  const size_t n = text.size();
  auto skip_blanks = [&] {
    while (i < n && is_blank(text[i])) ++i;
  };
  std::string number;
  bool negative = false;
  skip_blanks();
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool digits = false, point = false;
  for (;; ++i) {
    skip_blanks();
    if (i >= n) break;
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  found = true;
  // An exponent counts only when at least one digit follows its letter.
  skip_blanks();
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    ++i;
    skip_blanks();
    if (i < n && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
    bool exponent_digits = false;
    for (;; ++i) {
      skip_blanks();
      if (i >= n || text[i] < '0' || text[i] > '9') break;
      exponent += text[i];
      exponent_digits = true;
    }
    if (exponent_digits) number += exponent;
  }
  double v = 0;
  auto res = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range)
    v = number.find("e-") != std::string::npos ? 0.0 : HUGE_VAL;
  return negative ? -v : v;
}

}  // namespace

double Val(std::string_view text) {
  bool found = false;
  return read_leading_number(text, found);
}

std::optional<double> LeadingNumber(std::string_view text) {
  bool found = false;
  const double v = read_leading_number(text, found);
  if (!found) return std::nullopt;
  return v;
}

namespace {
// Round half to even.
double round_even(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) return f + 1;
  return f;
}
}  // namespace

int16_t CInt(double value) {
  const double r = round_even(value);
  if (!(r >= -32768.0 && r <= 32767.0)) throw std::overflow_error("Overflow");
  return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
  const double r = round_even(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw std::overflow_error("Overflow");
  return static_cast<int32_t>(r);
}

double Int(double value) { return std::floor(value); }

int32_t IntDiv(int32_t a, int32_t b) {
  if (b == 0) throw std::domain_error("Division by zero");
  if (a == INT32_MIN && b == -1) throw std::overflow_error("Overflow");
  return a / b;
}

int32_t Mod(int32_t a, int32_t b) {
  if (b == 0) throw std::domain_error("Division by zero");
  if (b == -1) return 0;
  return a % b;
}

std::string Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string UCase(std::string_view s) { return change_case(s, true); }
std::string LCase(std::string_view s) { return change_case(s, false); }

std::string DateText() {
  const auto t = support::now();
  char b[32];
  std::snprintf(b, sizeof b, "%02d-%02d-%04d", t.month, t.day, t.year);
  return b;
}

std::string TimeText() { return time_of(support::now()); }

std::string DateTimeText() {
  const auto t = support::now();
  return two_digits(t.month) + "/" + two_digits(t.day) + "/" + two_digits(t.year % 100) + " " + time_of(t);
}

}  // namespace vb
