#include "support/vb.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
// Held in place, so that formatting a number allocates nothing.
struct Decimal {
  bool negative = false;
  int n = 0;      // digits in use
  int point = 0;
  char digits[24] = {};  // 15 significant digits at most, one more after rounding up
};

void strip_trailing_zeros(Decimal& d) {
  while (d.n > 0 && d.digits[d.n - 1] == '0') --d.n;
  if (d.n == 0) {
    d.point = 0;
    d.negative = false;
  }
}

using u128 = unsigned __int128;

constexpr uint64_t kPow10u64[] = {1ull,
                                  10ull,
                                  100ull,
                                  1000ull,
                                  10000ull,
                                  100000ull,
                                  1000000ull,
                                  10000000ull,
                                  100000000ull,
                                  1000000000ull,
                                  10000000000ull,
                                  100000000000ull,
                                  1000000000000ull,
                                  10000000000000ull,
                                  100000000000000ull,
                                  1000000000000000ull,
                                  10000000000000000ull,
                                  100000000000000000ull,
                                  1000000000000000000ull};

constexpr int kMaxPow10 = 30;

// 10^-30 to 10^30, near enough to choose the decimal exponent of a single.
constexpr auto kPow10d = [] {
  std::array<double, 2 * kMaxPow10 + 1> p{};
  p[kMaxPow10] = 1;
  for (int i = 1; i <= kMaxPow10; ++i) {
    p[static_cast<size_t>(kMaxPow10 + i)] = p[static_cast<size_t>(kMaxPow10 + i - 1)] * 10;
    p[static_cast<size_t>(kMaxPow10 - i)] = p[static_cast<size_t>(kMaxPow10 - i + 1)] / 10;
  }
  return p;
}();

// Two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr auto kPow10 = [] {
  std::array<u128, kMaxPow10 + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxPow10; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The N digits of |f| x 10^s = q + rem / den (rem < den) for the exponent
// p = N - 1 - s: 0 with q_out (and p) set when q has N digits, rounded half
// to even; -1 or +1 when p must move that way first.
template <int N, class U>
int settle_digits(U q, U rem, U den, int& p, uint64_t& q_out) {
  constexpr uint64_t kLow = kPow10u64[N - 1], kHigh = kPow10u64[N];
  if (q < kLow) return -1;
  if (q >= kHigh) return 1;
  const U twice = rem * 2;  // rem < den <= 2^127: no overflow
  if (twice > den || (twice == den && (q & 1) != 0)) ++q;
  if (q == kHigh) {
    q = kLow;
    ++p;
  }
  q_out = static_cast<uint64_t>(q);
  return 0;
}

// |f| rounded to N significant digits, q x 10^(p - N + 1) with 10^(N-1) <=
// q < 10^N, rounded half to even on the exact binary value (as to_chars
// rounds at a given precision), computed exactly in integers.  False for
// zero, values that are not finite and magnitudes below about 1e-24 or
// beyond 1e30, which take the general route.
template <int N>
bool round_digits(float f, uint64_t& q_out, int& p_out) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  uint32_t m = bits & 0x7FFFFF;
  if (biased == 0 || biased == 0xFF) return false;  // zero, subnormal, not finite
  m |= 0x800000;
  const int e = biased - 150;  // |f| = m x 2^e
  const int log2 = e + 23;     // floor(log2 |f|)
  // floor(log2 x log10(2)), which is p or one less; one comparison with the
  // next power of ten mostly settles it (the digits below check it anyway).
  int p = (log2 * 1233) >> 12;
  if (p >= -kMaxPow10 && p < kMaxPow10 &&
      std::fabs(static_cast<double>(f)) >= kPow10d[static_cast<size_t>(p + 1 + kMaxPow10)])
    ++p;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int s = N - 1 - p;  // |f| x 10^s has N digits before its point
    // |f| x 10^s = q + rem / den; the usual sizes (1e-6 to 1e6) in 64 bits,
    // as m x 10^12 < 2^64.
    int moved = 0;
    if (s >= 0 && s <= 12 && e < 0 && e > -64) {
      const uint64_t num = static_cast<uint64_t>(m) * kPow10u64[s];
      const uint64_t den = uint64_t{1} << -e;
      moved = settle_digits<N, uint64_t>(num >> -e, num & (den - 1), den, p, q_out);
    } else if (s >= 0) {
      if (s > kMaxPow10 || e < -127) return false;
      const u128 num = static_cast<u128>(m) * kPow10[static_cast<size_t>(s)];
      if (e >= 0) {
        if (e > 40) return false;
        moved = settle_digits<N, u128>(num << e, 0, 1, p, q_out);
      } else {
        const u128 den = static_cast<u128>(1) << -e;
        moved = settle_digits<N, u128>(num >> -e, num & (den - 1), den, p, q_out);
      }
    } else {
      if (-s > kMaxPow10 || e < 0 || e > 100) return false;
      const u128 num = static_cast<u128>(m) << e;
      const u128 den = kPow10[static_cast<size_t>(-s)];
      moved = settle_digits<N, u128>(num / den, num % den, den, p, q_out);
    }
    if (moved == 0) {
      p_out = p;
      return true;
    }
    p += moved;
  }
  return false;
}

// The seven digits of CStr: |f| = q x 10^(p - 6).
bool seven_digits(float f, uint32_t& q_out, int& p_out) {
  uint64_t q = 0;
  if (!round_digits<kSingleDigits>(f, q, p_out)) return false;
  q_out = static_cast<uint32_t>(q);
  return true;
}

// The digits of q (not 0) without its trailing zeros.
void set_digits(Decimal& d, uint64_t q) {
  while (q % 10 == 0) q /= 10;
  char tmp[24];
  int k = 0;
  do {
    tmp[k++] = static_cast<char>('0' + q % 10);
    q /= 10;
  } while (q != 0);
  d.n = k;
  for (int i = 0; i < k; ++i) d.digits[i] = tmp[k - 1 - i];
}

// v rounded to `significant` significant digits, halves to even on the
// exact binary value (the rounding of to_chars at a given precision).
Decimal to_decimal(double v, int significant) {
  Decimal d;
  if (v == 0) return d;
  d.negative = v < 0;
  uint32_t q = 0;
  int p = 0;
  if (significant == kSingleDigits && seven_digits(static_cast<float>(v), q, p)) {
    set_digits(d, q);
    d.point = p + 1;
    strip_trailing_zeros(d);
    return d;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));  // "d.dddddde+XX"
  const size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits[d.n++] = s[i];
  int exponent = 0;
  std::string_view ex = s.substr(e + 1);
  if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
  d.point = exponent + 1;
  strip_trailing_zeros(d);
  return d;
}

void append_zeros(std::string& out, int count) {
  if (count > 0) out.append(static_cast<size_t>(count), '0');
}

// The general text: fixed notation unless the decimal exponent is below -4
// or reaches the number of significant digits, then "d.dddE+XX".
void append_general(std::string& out, const Decimal& d, int significant) {
  if (d.n == 0) {
    out += '0';
    return;
  }
  if (d.negative) out += '-';
  const int x = d.point - 1;
  if (x < -4 || x >= significant) {
    out += d.digits[0];
    if (d.n > 1) {
      out += '.';
      out.append(d.digits + 1, static_cast<size_t>(d.n - 1));
    }
    out += 'E';
    out += x < 0 ? '-' : '+';
    const int ax = std::abs(x);
    if (ax < 10) out += '0';
    char e[8];
    out.append(e, static_cast<size_t>(std::to_chars(e, e + sizeof e, ax).ptr - e));
  } else if (d.point <= 0) {
    out += "0.";
    append_zeros(out, -d.point);
    out.append(d.digits, static_cast<size_t>(d.n));
  } else if (d.point >= d.n) {
    out.append(d.digits, static_cast<size_t>(d.n));
    append_zeros(out, d.point - d.n);
  } else {
    out.append(d.digits, static_cast<size_t>(d.point));
    out += '.';
    out.append(d.digits + d.point, static_cast<size_t>(d.n - d.point));
  }
}

// The n digits of q (n <= 9) at d, without their trailing zeros; their
// count.  d has room for 24, so that nine can be moved from any digit.
int put_digits(char* d, uint64_t q, int n) {
  int i = n;
  for (; i >= 2; i -= 2) {
    const auto pair = static_cast<size_t>(q % 100) * 2;
    q /= 100;
    d[i - 2] = kDigitPairs[pair];
    d[i - 1] = kDigitPairs[pair + 1];
  }
  if (i == 1) d[0] = static_cast<char>('0' + q);
  while (d[n - 1] == '0') --n;
  return n;
}

// count characters (at most 9) from `from` to o, the end returned: nine
// are always moved, in two fixed moves, so both must have room for them.
char* put(char* o, const char* from, int count) {
  std::memcpy(o, from, 8);
  o[8] = from[8];
  return o + count;
}

// The general text of seven digits q x 10^(p - 6), written straight from q
// at o (13 characters at most, 20 touched); the end returned.
char* write_general_seven(char* o, bool negative, uint32_t q, int p) {
  char d[24] = {};
  const int n = put_digits(d, q, kSingleDigits);
  if (negative) *o++ = '-';
  const int point = p + 1;
  if (p < -4 || p >= kSingleDigits) {
    *o++ = d[0];
    if (n > 1) {
      *o++ = '.';
      o = put(o, d + 1, n - 1);
    }
    *o++ = 'E';
    *o++ = p < 0 ? '-' : '+';
    const int ax = std::abs(p);
    *o++ = static_cast<char>('0' + ax / 10);
    *o++ = static_cast<char>('0' + ax % 10);
  } else if (point <= 0) {
    *o++ = '0';
    *o++ = '.';
    for (int i = 0; i < -point; ++i) *o++ = '0';
    o = put(o, d, n);
  } else if (point >= n) {
    o = put(o, d, n);
    for (int i = 0; i < point - n; ++i) *o++ = '0';
  } else {
    o = put(o, d, point);
    *o++ = '.';
    o = put(o, d + point, n - point);
  }
  return o;
}

const char* non_finite_text(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// d rounded to `frac` decimals, halves away from zero.
Decimal round_decimals(Decimal d, int frac) {
  const int keep = d.point + frac;  // digits that stay
  if (d.n <= keep) return d;
  if (keep < 0) return Decimal{};
  const bool up = d.digits[keep] >= '5';
  d.n = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      std::memmove(d.digits + 1, d.digits, static_cast<size_t>(d.n));
      d.digits[0] = '1';
      ++d.n;
      d.point += 1;
    } else {
      ++d.digits[i];
    }
  }
  strip_trailing_zeros(d);
  return d;
}

// The digit at place `index` counted from the first digit before the point
// (index 0 is the first decimal, negative indexes the integer digits).
char digit_after_point(const Decimal& d, int index) {
  const int at = d.point + index;
  if (at < 0 || at >= d.n) return '0';
  return d.digits[at];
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
  // A section of placeholders only, "#" before "0" in the integer part and
  // "0" before "#" in the fraction ("##0.0####", "####"): its text is the
  // integer part with at least int_zeros digits, then (when it has a point)
  // the point and at least frac_zeros decimals.
  bool plain = false;
  int int_zeros = 0, frac_zeros = 0;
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
  s.plain = true;
  bool zero_seen = false, hash_seen = false;
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    const char kind = s.tokens[i].kind;
    if (kind == 'L') s.plain = false;
    if (kind == '.') continue;
    if (i < s.point) {
      if (kind == '#' && zero_seen) s.plain = false;
      if (kind == '0') zero_seen = true, ++s.int_zeros;
    } else {
      if (kind == '0' && hash_seen) s.plain = false;
      if (kind == '#') hash_seen = true;
      if (kind == '0') ++s.frac_zeros;
    }
  }
  return s;
}

// Writes v with at least `width` digits (leading zeros, width 20 at most)
// at o; the end returned.
char* write_whole(char* o, uint64_t v, int width) {
  char buf[24];
  char* const end = buf + sizeof buf;
  char* p = end;
  while (v >= 100) {
    const auto pair = static_cast<size_t>(v % 100) * 2;
    v /= 100;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  }
  if (v >= 10) {
    const auto pair = static_cast<size_t>(v) * 2;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  for (auto n = static_cast<int>(end - p); n < width; ++n) *o++ = '0';
  std::memcpy(o, p, static_cast<size_t>(end - p));
  return o + (end - p);
}

// The seven digits q x 10^(p - 6) written into a plain section straight
// from the integers, as render() lays them (rounded to the section's
// decimals, halves away from zero on the seven digits).  False when the
// value is too large for the integers used here.
bool append_plain(std::string& out, bool negative, uint32_t q, int p, const Section& s) {
  const int frac = static_cast<int>(s.frac_kinds.size());
  if (frac > 18 || s.int_zeros > 20) return false;
  // The value in units of 10^-frac.
  uint64_t units = 0;
  const int drop = 6 - p - frac;  // digits of q below the last decimal kept
  if (drop > 7) {
    units = 0;
  } else if (drop > 0) {
    const auto below = static_cast<uint32_t>(kPow10u64[drop - 1]);
    const uint32_t kept = q / below;  // q without the digits after the first dropped one
    units = kept / 10 + (kept % 10 >= 5 ? 1 : 0);
  } else {
    if (p + 1 + frac > 18) return false;
    units = static_cast<uint64_t>(q) * kPow10u64[-drop];
  }
  uint64_t whole, part;
  if (units <= UINT32_MAX) {
    const auto u = static_cast<uint32_t>(units), scale = static_cast<uint32_t>(kPow10u64[frac]);
    whole = u / scale;
    part = u % scale;
  } else {
    whole = units / kPow10u64[frac];
    part = units % kPow10u64[frac];
  }
  char buf[64];
  char* o = buf;
  if (negative && units != 0) *o++ = '-';  // a value rounded to zero has lost its sign
  if (whole != 0 || s.int_zeros > 0) o = write_whole(o, whole, s.int_zeros);
  if (s.point != s.tokens.size()) {
    *o++ = '.';
    // Trailing zeros beyond the "0" places are left out.
    int shown = frac;
    while (shown > s.frac_zeros && part % 10 == 0) {
      part /= 10;
      --shown;
    }
    if (shown > 0) o = write_whole(o, part, shown);
  }
  out.append(buf, static_cast<size_t>(o - buf));
  return true;
}

// Lays the digits of an already rounded, non-negative d into the section.
// Integer digits fill the placeholders from the right; an unfilled "0"
// shows a zero, an unfilled "#" nothing; digits beyond the placeholders go
// in front of the first one, so the integer part is never cut.  Fraction
// digits fill the placeholders from the left; trailing zeros in "#" places
// are dropped.
void render(std::string& out, const Decimal& d, const Section& s) {
  const int n_int = std::max(d.point, 0);
  const int extra = n_int - s.int_places;
  auto integer_digit = [&](int k) { return digit_after_point(d, k - n_int); };
  auto all_integer_digits = [&] {
    for (int k = 0; k < n_int; ++k) out += integer_digit(k);
  };
  int last = static_cast<int>(s.frac_kinds.size()) - 1;
  while (last >= 0 && s.frac_kinds[static_cast<size_t>(last)] == '#' && digit_after_point(d, last) == '0') --last;

  int j = 0, f = 0;
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind == 'L') {
      out += t.text;
    } else if (t.kind == '.') {
      if (s.int_places == 0) all_integer_digits();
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
  if (s.point == s.tokens.size() && s.int_places == 0) all_integer_digits();
}

// The sections of a pattern, split at ";" outside quotes: positive,
// negative and zero values.
using Sections = std::vector<Section>;

Sections parse_sections(std::string_view pattern) {
  Sections out;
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
  return out;
}

// Patterns are few and used again and again (one per units, one for feeds),
// so each is taken apart once; the last few used are found without hashing.
const Sections& sections_of(std::string_view pattern) {
  struct Recent {
    std::string pattern;
    const Sections* sections = nullptr;
  };
  thread_local std::array<Recent, 4> recent;
  thread_local size_t next_recent = 0;
  thread_local std::unordered_map<std::string, std::unique_ptr<Sections>> cache;
  thread_local Sections scratch;
  for (const Recent& r : recent)
    if (r.sections && r.pattern == pattern) return *r.sections;
  const Sections* found = nullptr;
  auto it = cache.find(std::string(pattern));
  if (it != cache.end()) {
    found = it->second.get();
  } else if (cache.size() < 256) {
    found = cache.emplace(std::string(pattern), std::make_unique<Sections>(parse_sections(pattern)))
                .first->second.get();
  } else {
    // Never forgotten while cached, so a pattern beyond the cache's room
    // is taken apart for this one use.
    scratch = parse_sections(pattern);
    return scratch;
  }
  recent[next_recent] = {std::string(pattern), found};
  next_recent = (next_recent + 1) % recent.size();
  return *found;
}

void append_formatted(std::string& out, const Decimal& d, std::string_view pattern, int significant) {
  if (pattern.empty()) {
    append_general(out, d, significant);
    return;
  }
  const Sections& sections = sections_of(pattern);
  const bool negative_section = d.negative && sections.size() > 1 && !sections[1].tokens.empty();
  const Section& section = negative_section ? sections[1] : sections[0];
  Decimal r = round_decimals(d, static_cast<int>(section.frac_kinds.size()));
  if (r.n == 0 && sections.size() > 2 && !sections[2].tokens.empty()) {
    render(out, r, sections[2]);
    return;
  }
  if (r.negative && !negative_section) out += '-';  // a value rounded to zero has lost its sign
  r.negative = false;
  render(out, r, section);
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
  std::string out;
  AppendFormat(out, value, pattern);
  return out;
}

std::string FormatD(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return non_finite_text(value);
  std::string out;
  append_formatted(out, to_decimal(value, kDoubleDigits), pattern, kDoubleDigits);
  return out;
}

void AppendFormat(std::string& out, float value, std::string_view pattern) {
  if (!std::isfinite(value)) {
    out += non_finite_text(value);
    return;
  }
  if (!pattern.empty()) {
    const Sections& sections = sections_of(pattern);
    uint32_t q = 0;
    int p = 0;
    if (value == 0) {
      if (sections.size() == 1 && sections[0].plain && append_plain(out, false, 0, 0, sections[0])) return;
    } else if (sections.size() == 1 && sections[0].plain && seven_digits(value, q, p) &&
               append_plain(out, value < 0, q, p, sections[0])) {
      return;
    }
  }
  append_formatted(out, to_decimal(value, kSingleDigits), pattern, kSingleDigits);
}

std::string CStr(float value) {
  std::string out;
  AppendCStr(out, value);
  return out;
}

namespace {
// Whether the seven digits q x 10^(p - 6) of value read back as value,
// when one single operation tells (known): q < 2^24 and a power of ten up
// to 10^10 are exact singles, so one single multiplication or division
// rounds as reading the text does.
bool seven_read_back(float value, uint32_t q, int p, bool& known) {
  static constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const int x = p - 6;
  known = x >= -10 && x <= 10;
  if (!known) return false;
  const auto qf = static_cast<float>(q);
  const float back = x >= 0 ? qf * kPow10f[x] : qf / kPow10f[-x];
  return back == std::fabs(value);
}
}  // namespace

char* WriteCStr(char* out, float value, bool& reads_back) {
  uint32_t q = 0;
  int p = 0;
  char* end = out;
  if (seven_digits(value, q, p)) {
    end = write_general_seven(out, value < 0, q, p);
    bool known = false;
    reads_back = seven_read_back(value, q, p, known);
    if (known) return end;
  } else {
    std::string text;
    if (!std::isfinite(value))
      text = non_finite_text(value);
    else
      append_general(text, to_decimal(value, kSingleDigits), kSingleDigits);
    std::memcpy(out, text.data(), text.size());
    end = out + text.size();
  }
  float back = 0;
  const auto [ptr, ec] = std::from_chars(out, end, back);
  reads_back = ec == std::errc() && ptr == end && back == value;
  return end;
}

namespace {

// 10^0 to 10^22, exact doubles.
constexpr double kPow10Exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether q x 10^x reads back as the normal single target: 1 yes, 0 no,
// -1 where one double operation does not tell.  q (nine digits at most)
// and the power are exact doubles, so the product or quotient is the
// decimal rounded once; rounding that to a single gives what reading the
// text gives unless it fell exactly halfway between two singles.
int decimal_reads_back(uint64_t q, int x, float target) {
  if (x < -22 || x > 22) return -1;
  const auto d = static_cast<double>(q);
  const double v = x >= 0 ? d * kPow10Exact[x] : d / kPow10Exact[-x];
  if (v < static_cast<double>(FLT_MIN)) return -1;
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  if ((bits & ((uint64_t{1} << 29) - 1)) == uint64_t{1} << 28) return -1;
  return static_cast<float>(v) == target ? 1 : 0;
}

// value's shortest decimal q x 10^(p - n + 1) of n digits (n <= 9) in
// to_chars' shortest form, with a capital E: fixed notation unless
// scientific notation is shorter (15 characters at most, 20 touched).  A
// whole number with fewer digits than its fixed notation has is written
// with all its own digits, as to_chars writes it, not with zeros after its
// shortest ones.
char* write_shortest_form(char* o, float value, uint64_t q, int n, int p) {
  char d[24] = {};
  n = put_digits(d, q, n);
  const int point = p + 1;  // digits before the decimal point
  const int fixed = point <= 0 ? 2 - point + n : point >= n ? point : n + 1;
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + (std::abs(p) >= 100 ? 3 : 2);
  if (value < 0) *o++ = '-';
  if (fixed <= scientific) {
    if (point <= 0) {
      *o++ = '0';
      *o++ = '.';
      for (int i = 0; i < -point; ++i) *o++ = '0';
      o = put(o, d, n);
    } else if (point > n) {
      // Below 10^15 here: the whole number is an exact integer.
      const auto whole = static_cast<uint64_t>(std::fabs(value));
      o = std::to_chars(o, o + kCStrRoom, whole).ptr;
    } else if (point == n) {
      o = put(o, d, n);
    } else {
      o = put(o, d, point);
      *o++ = '.';
      o = put(o, d + point, n - point);
    }
    return o;
  }
  *o++ = d[0];
  if (n > 1) {
    *o++ = '.';
    o = put(o, d + 1, n - 1);
  }
  *o++ = 'E';
  *o++ = p < 0 ? '-' : '+';
  const int ax = std::abs(p);
  if (ax >= 100) *o++ = static_cast<char>('0' + ax / 100);
  *o++ = static_cast<char>('0' + ax / 10 % 10);
  *o++ = static_cast<char>('0' + ax % 10);
  return o;
}

// The shortest text that reads back as value when its seven digits do not
// (eight or nine then do), nullptr where that does not hold for certain:
// below a power of two the singles lie closer than above it, so a decimal
// farther than the nearest may read back where the nearest does not.
char* write_beyond_seven(char* out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if ((bits & 0x7FFFFF) == 0) return nullptr;
  const float target = std::fabs(value);
  uint64_t q = 0;
  int p = 0;
  if (!round_digits<8>(value, q, p)) return nullptr;
  int reads_back = decimal_reads_back(q, p - 7, target);
  if (reads_back == 1) return write_shortest_form(out, value, q, 8, p);
  if (reads_back < 0 || !round_digits<9>(value, q, p) || decimal_reads_back(q, p - 8, target) != 1) return nullptr;
  return write_shortest_form(out, value, q, 9, p);
}

}  // namespace

char* WriteSingleExact(char* out, float value) {
  auto shortest = [out, value] {
    char* const end = std::to_chars(out, out + kCStrRoom, value).ptr;
    for (char* c = out; c != end; ++c)
      if (*c == 'e') *c = 'E';
    return end;
  };
  uint32_t q = 0;
  int p = 0;
  // Most singles are told by their seven digits alone, before any text is
  // made.
  if (seven_digits(value, q, p)) {
    bool known = false;
    const bool reads_back = seven_read_back(value, q, p, known);
    if (known) {
      if (reads_back) return write_general_seven(out, value < 0, q, p);
      if (char* end = write_beyond_seven(out, value)) return end;
      return shortest();
    }
  }
  bool reads_back = false;
  char* end = WriteCStr(out, value, reads_back);
  return reads_back ? end : shortest();
}

bool AppendCStr(std::string& out, float value) {
  char buf[kCStrRoom];
  bool reads_back = false;
  const char* end = WriteCStr(buf, value, reads_back);
  out.append(buf, static_cast<size_t>(end - buf));
  return reads_back;
}

std::string CStrD(double value) {
  if (!std::isfinite(value)) return non_finite_text(value);
  std::string out;
  append_general(out, to_decimal(value, kDoubleDigits), kDoubleDigits);
  return out;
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
