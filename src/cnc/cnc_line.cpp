#include "cnc/cnc_line.h"

#include "document/settings.h"
#include "platform/text_file.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/vb.h"

namespace cnc {

FormatterState& formatter_state() {
  static FormatterState* p = support::module_instance<FormatterState>();
  return *p;
}

bool same_when_written(float a, float b) {
  const std::string& pattern = document::settings().cncformat;
  return vb::Val(vb::Format(a, pattern)) == vb::Val(vb::Format(b, pattern));
}

void put_line(std::ostream& out, std::string_view text) {
  out << platform::to_cp1252(text) << "\r\n";
  if (!out) support::vb_raise(support::vberr::DeviceIOError);
}

}  // namespace cnc

namespace frmMain {
namespace {

// Character n (1-based) of text, "" past its end.
std::string letter(const std::string& text, size_t n) { return n <= text.size() ? text.substr(n - 1, 1) : ""; }

}  // namespace

void FormCncLine(std::ostream& out, std::string& g, float& X, float& Y, float& Z, float& i, float& J,
                 float& k, float& frx, float& D, bool usey, bool forcexy, bool zonly, bool resetonly,
                 float radius) {
  const auto& s = document::settings();
  auto& m = cnc::formatter_state();
  if (resetonly) {
    m = cnc::FormatterState();
    return;
  }
  const std::string& fmt = s.cncformat;
  const float f10 = frx * 10;
  const int gnum = static_cast<int>(vb::Val(g.size() > 2 ? g.substr(g.size() - 2) : g));

  const bool unmoved = X == m.lastx && Y == m.lasty && Z == m.lastz;
  if (unmoved && !zonly && !forcexy && gnum < 2) return;
  // A cycle whose end differs from the last point only below the output
  // precision would be written as a move to where the tool already is.  An
  // arc is never dropped here: the writer hands such an arc over as the full
  // circle it is.
  auto shows_as = [](float v, const std::optional<float>& last) { return last && cnc::same_when_written(v, *last); };
  if (gnum > 3 && !unmoved && shows_as(X, m.lastx) && shows_as(Y, m.lasty) && shows_as(Z, m.lastz)) return;
  // A move that cuts needs a feed: without an F word it would run at
  // whatever feed the control still holds.
  if (gnum >= 1 && gnum != 92 && !g.empty() && g[0] == 'G' && !(frx > 0))
    support::vb_raise(cnc::kErrNoFeed, "",
                      "The feed rate " + vb::CStr(frx) + " cannot cut: a cutting move needs a feed rate above 0.");

  auto word = [&](const std::string& l, float v) { return " " + l + vb::Format(v, fmt); };
  std::string line = g;
  if (((X != m.lastx || s.forcexyz) && !zonly) || forcexy) line += word(letter(s.axismap, 1), X);
  if (forcexy || (usey && !zonly && (Y != m.lasty || s.forcexyz))) line += word(letter(s.axismap, 2), Y);
  if (Z != m.lastz || s.forcexyz || zonly) line += word(letter(s.axismap, 3), Z);

  std::string rword;
  if (gnum == 2 || gnum == 3) {
    if (radius != 0 && s.userparamforarcs != 0) {
      rword = word("R", radius);
      k = 0;
    } else {
      const bool abs = s.abscenter != 0;
      if (s.forceijk || !((i == 0 && !abs) || (i == m.lastx && abs))) line += word(letter(s.axismap, 4), i);
      if (s.forceijk || !((J == 0 && !abs) || (J == m.lasty && abs))) line += word(letter(s.axismap, 5), J);
    }
  }
  if (k != 0) line += word("K", k);
  line += rword;
  if (!g.empty() && g[0] == 'G' && g != "G00" && g != "G92" && f10 != m.lastfeed && f10 > 0) {
    // A feed below 0.05 rounds to no digits at all.  A bare F would leave the
    // control to guess, and the smallest feed the word can carry would cut
    // faster than asked: the program is refused instead.
    const std::string feed = vb::Format(f10, "####");
    if (feed.empty())
      support::vb_raise(cnc::kErrFeedTooSmall, "",
                        "The feed rate " + vb::CStr(frx) +
                            " is too small to write: the CNC program carries feed rates of 0.05 and more.");
    line += " F" + feed;
    m.lastfeed = f10;
  }
  if (D != 0) line += word("D", D);

  if (!zonly) {
    m.lastx = X;
    m.lasty = Y;
  }
  m.lastz = Z;
  i = 0;
  J = 0;
  k = 0;

  const std::string gu = vb::UCase(g);
  const bool move = gu == "G00" || gu == "G01" || gu == "G02" || gu == "G03";
  if (!move || line.size() > g.size()) cnc::put_line(out, line);
  g.clear();
}

}  // namespace frmMain
