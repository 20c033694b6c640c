#include "cnc/cnc_line.h"

#include <algorithm>
#include <cmath>

#include "document/cnc_output.h"
#include "document/number_formats.h"
#include "platform/text_file.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/vb.h"

namespace cnc {

FormatterState& formatter_state() {
  static FormatterState* p = support::module_instance<FormatterState>();
  return *p;
}

namespace {

// True when the pattern lays out nothing but digits and one decimal point:
// then two numbers written with it differ as texts exactly when they differ
// as numbers.
bool plain_pattern(std::string_view pattern) {
  bool point = false;
  for (char c : pattern) {
    if (c == '.' && !point) point = true;
    else if (c != '#' && c != '0') return false;
  }
  return true;
}

// Makes the text appended to out from `start` on Windows-1252, as the
// program file holds it (only a header text or an axis letter beyond ASCII
// needs it).
void to_code_page(std::string& out, size_t start) {
  for (size_t i = start; i < out.size(); ++i) {
    if (static_cast<unsigned char>(out[i]) < 0x80) continue;
    const std::string converted = platform::to_cp1252(std::string_view(out).substr(start));
    out.replace(start, std::string::npos, converted);
    return;
  }
}

}  // namespace

// One unit of the last place the program's number pattern writes (0.0001
// for "####0.0###"); 0 for a pattern that lays out more than digits and a
// point.
static double written_unit() {
  const std::string& pattern = document::number_formats().cncformat;
  thread_local std::string known;
  thread_local double unit = 0;
  if (pattern != known) {
    known = pattern;
    unit = 0;
    if (plain_pattern(pattern)) {
      const size_t point = pattern.find('.');
      unit = std::pow(10.0, -static_cast<double>(point == std::string::npos ? 0 : pattern.size() - point - 1));
    }
  }
  return unit;
}

double written_step(double magnitude) {
  const double unit = written_unit();
  return unit > 0 ? std::max(unit, std::fabs(magnitude) * 1e-6) : 0;
}

bool same_when_written(float a, float b) {
  if (a == b) return true;
  // Two numbers further apart than two written steps are never written
  // alike (formatting is the writer's main cost).
  const double step = written_step(std::max(std::fabs(a), std::fabs(b)));
  if (step > 0 && std::fabs(static_cast<double>(a) - b) > 2 * step) return false;
  const std::string& pattern = document::number_formats().cncformat;
  thread_local std::string ta, tb;
  ta.clear();
  tb.clear();
  vb::AppendFormat(ta, a, pattern);
  vb::AppendFormat(tb, b, pattern);
  if (ta == tb) return true;
  if (plain_pattern(pattern)) return false;
  return vb::Val(ta) == vb::Val(tb);
}

double as_written(float v) {
  thread_local std::string text;
  text.clear();
  vb::AppendFormat(text, v, document::number_formats().cncformat);
  return vb::Val(text);
}

void put_line(std::string& out, std::string_view text) {
  const size_t start = out.size();
  out += text;
  to_code_page(out, start);
  out += "\r\n";
}

}  // namespace cnc

namespace frmMain {
namespace {

// The G number: the value of the last two characters of the G word.
int g_number(const std::string& g) {
  const size_t n = g.size();
  if (n > 2 && g[n - 2] >= '0' && g[n - 2] <= '9' && g[n - 1] >= '0' && g[n - 1] <= '9')
    return (g[n - 2] - '0') * 10 + (g[n - 1] - '0');
  return static_cast<int>(vb::Val(n > 2 ? std::string_view(g).substr(n - 2) : std::string_view(g)));
}

bool is_move_word(const std::string& g) {
  return g.size() == 3 && (g[0] == 'G' || g[0] == 'g') && g[1] == '0' && g[2] >= '0' && g[2] <= '3';
}

}  // namespace

void FormCncLine(std::string& out, std::string& g, float& X, float& Y, float& Z, float& i, float& J,
                 float& k, float& frx, float& D, bool usey, bool forcexy, bool zonly, bool resetonly,
                 float radius) {
  const auto& s = document::cnc_output();
  auto& m = cnc::formatter_state();
  if (resetonly) {
    m = cnc::FormatterState();
    return;
  }
  const std::string& fmt = document::number_formats().cncformat;
  const float f10 = frx * 10;
  const int gnum = g_number(g);

  const bool unmoved = X == m.lastx && Y == m.lasty && Z == m.lastz;
  if (unmoved && !zonly && !forcexy && gnum < 2) return;
  // A cycle whose end differs from the last point only below the output
  // precision would be written as a move to where the tool already is.  An
  // arc is never dropped here: only the writer knows whether an arc that
  // ends where it starts, as written, is a full circle or a move too short
  // to show, and it hands over only the arcs to be cut.
  auto shows_as = [](float v, const std::optional<float>& last) { return last && cnc::same_when_written(v, *last); };
  if (gnum > 3 && !unmoved && shows_as(X, m.lastx) && shows_as(Y, m.lasty) && shows_as(Z, m.lastz)) return;
  // A move that cuts needs a feed: without an F word it would run at
  // whatever feed the control still holds.
  if (gnum >= 1 && gnum != 92 && !g.empty() && g[0] == 'G' && !(frx > 0))
    support::vb_raise(cnc::kErrNoFeed, "",
                      "The feed rate " + vb::CStr(frx) + " cannot cut: a cutting move needs a feed rate above 0.");

  // The line is built in place at the end of the program's text.
  const size_t start = out.size();
  auto word = [&](size_t letter, float v) {
    out += ' ';
    if (letter < s.axismap.size()) out += s.axismap[letter];
    vb::AppendFormat(out, v, fmt);
  };
  auto lettered = [&](char letter, float v) {
    out += ' ';
    out += letter;
    vb::AppendFormat(out, v, fmt);
  };
  out += g;
  if (((X != m.lastx || s.forcexyz) && !zonly) || forcexy) word(0, X);
  if (forcexy || (usey && !zonly && (Y != m.lasty || s.forcexyz))) word(1, Y);
  if (Z != m.lastz || s.forcexyz || zonly) word(2, Z);

  bool rword = false;
  bool kword = k != 0;
  if (gnum == 2 || gnum == 3) {
    if (radius != 0 && s.userparamforarcs != 0) {
      rword = true;
      k = 0;
      kword = false;
    } else {
      const bool abs = s.abscenter != 0;
      if (s.forceijk || !((i == 0 && !abs) || (i == m.lastx && abs))) word(3, i);
      if (s.forceijk || !((J == 0 && !abs) || (J == m.lasty && abs))) word(4, J);
      // A lathe arc's centre along Z is its K word.  An absolute centre at
      // Z 0 is written like any other: left out, it would be read as the
      // start's Z.
      if (!usey && abs && k != m.lastz) kword = true;
    }
  }
  if (kword) lettered('K', k);
  if (rword) lettered('R', radius);
  if (!g.empty() && g[0] == 'G' && g != "G00" && g != "G92" && f10 != m.lastfeed && f10 > 0) {
    // A feed below 0.05 rounds to no digits at all.  A bare F would leave the
    // control to guess, and the smallest feed the word can carry would cut
    // faster than asked: the program is refused instead.
    out += " F";
    const size_t digits = out.size();
    vb::AppendFormat(out, f10, "####");
    if (out.size() == digits) {
      out.resize(start);
      support::vb_raise(cnc::kErrFeedTooSmall, "",
                        "The feed rate " + vb::CStr(frx) +
                            " is too small to write: the CNC program carries feed rates of 0.05 and more.");
    }
    m.lastfeed = f10;
  }
  if (D != 0) lettered('D', D);

  if (!zonly) {
    m.lastx = X;
    m.lasty = Y;
  }
  m.lastz = Z;
  i = 0;
  J = 0;
  k = 0;

  if (!is_move_word(g) || out.size() - start > g.size()) {
    cnc::to_code_page(out, start);
    out += "\r\n";
  } else {
    out.resize(start);
  }
  g.clear();
}

void FormCncLine(std::ostream& out, std::string& g, float& X, float& Y, float& Z, float& i, float& J,
                 float& k, float& frx, float& D, bool usey, bool forcexy, bool zonly, bool resetonly,
                 float radius) {
  std::string line;
  FormCncLine(line, g, X, Y, Z, i, J, k, frx, D, usey, forcexy, zonly, resetonly, radius);
  if (line.empty()) return;
  out << line;
  if (!out) support::vb_raise(support::vberr::DeviceIOError);
}

}  // namespace frmMain
