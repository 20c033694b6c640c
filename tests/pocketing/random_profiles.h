#pragma once
// Random profiles as a machinist places them, for the property tests of
// profile placement: outlines of every kind the pocket generator draws
// (rows in walking order, each entity drawn either way round), closed or
// cut open to a run of their entities, the path on either side, one to
// three finishing passes, one to three levels, leads or none, gouge
// avoidance on or off; and the placement itself, by the placement click;
// the judges' shared readings (the side clicked, the drawing's rounding,
// the first level of each pass, a pass's leads).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/placing.h"
#include "model/attributes.h"
#include "model/tables.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace random_profiles {

using namespace pocket_oracle;

// The coincidence tolerance and the flattening of the arcs (Nearness).
constexpr double kTol = 0.0001 + 2e-7;

// A point of the element away from its ends: its middle.
inline Pt middle_of(const Edge& e) {
  const Line l = polyline(e, kRegionChord);
  if (e.type == 1) return Pt((e.x0 + e.x1) / 2, (e.y0 + e.y1) / 2);
  return l[l.size() / 2];
}

// One path row as placed.
struct Row {
  Edge e;
  float z = 0;
  int32_t group = 0;
  bool operator==(const Row& o) const {
    return e.type == o.e.type && e.x0 == o.e.x0 && e.y0 == o.e.y0 && e.x1 == o.e.x1 && e.y1 == o.e.y1 &&
           (e.type == 1 || (e.xc == o.e.xc && e.yc == o.e.yc)) && z == o.z;
  }
};

inline std::vector<Row> path_rows() {
  const auto& t = model::tables();
  std::vector<Row> rows;
  for (int i = 1; i <= t.pathcount; ++i)
    rows.push_back({{t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]},
                    t.psz[i],
                    model::path_group(t.psattr[i])});
  return rows;
}

// One random profile: what is drawn and how it is placed.
struct Profile {
  Kind kind = Kind::RoundedRect;
  Outline chain;  // in walking order
  bool open = false;
  double radius = 0, clearance = 0, step = 0;
  int passes = 1;
  float final_depth = 0.1f, min_finish = 0;
  int leads = 0;  // 0 none, 1 lines, 2 arcs
  double lead_length = 0, lead_angle = 0;
  bool gouge = false;
  bool left = false;  // the side click left of the first entity's way
  std::vector<bool> reversed;  // each entity drawn from its end
};

// A random profile; only closed ones when `may_open` is false (the same
// draws are made either way, so a seed gives the same outlines).
inline Profile random_profile(Generator& gen, bool may_open = true) {
  Profile p;
  p.kind = static_cast<Kind>(gen.below(static_cast<int>(Kind::Count)));
  const double size = gen.between(1.5, 4);
  const double turn = gen.between(0, 2 * kPi), cx = round5(gen.between(-2, 2)), cy = round5(gen.between(-2, 2));
  Outline o = placed(gen.shape(p.kind, size), turn, cx, cy);
  p.open = o.size() > 1 && gen.below(2) == 0 && may_open;
  const size_t from = static_cast<size_t>(gen.below(static_cast<int>(o.size())));
  const size_t count = p.open ? 1 + static_cast<size_t>(gen.below(static_cast<int>(o.size()) - 1)) : o.size();
  for (size_t k = 0; k < count; ++k) p.chain.push_back(o[(from + k) % o.size()]);
  const double radii[] = {0.03, 0.0625, 0.125, 0.1875, 0.25};
  p.radius = radii[gen.below(5)];
  p.passes = 1 + gen.below(3);
  p.clearance = gen.between(0.005, 0.05);
  p.step = gen.between(0.02, 0.1);
  const float finals[] = {0.1f, 0.2f, 0.3f};
  p.final_depth = finals[gen.below(3)];
  p.min_finish = gen.below(2) ? 0.02f : 0;
  p.leads = gen.below(3);
  p.lead_length = gen.between(0.05, 0.3);
  p.lead_angle = gen.between(30, 90);
  p.gouge = gen.below(2) == 0;
  p.left = gen.below(2) == 0;
  for (size_t k = 0; k < p.chain.size(); ++k) p.reversed.push_back(gen.below(2) == 0);
  return p;
}

// The offset of finishing pass `pass` (1 the last, at the tool radius).
inline double pass_offset(const Profile& p, int pass) {
  if (pass == 1) return p.radius;
  return p.radius + p.clearance + (pass - 2) * p.step;
}

// The side click of the profile: 0.3 off the first entity's middle (well
// beyond five pixels), inside an arc only where that leaves room.
inline Pt side_click(const Profile& p) {
  const Edge& e = p.chain.front();
  double mx = 0, my = 0, nx = 0, ny = 0;
  if (e.type == 1) {
    mx = (e.x0 + e.x1) / 2, my = (e.y0 + e.y1) / 2;
    const double len = std::hypot(e.x1 - e.x0, e.y1 - e.y0);
    nx = -(e.y1 - e.y0) / len, ny = (e.x1 - e.x0) / len;  // left of its way
    if (!p.left) nx = -nx, ny = -ny;
  } else {
    const double r = std::hypot(e.x0 - e.xc, e.y0 - e.yc);
    const double a = std::atan2(e.y0 - e.yc, e.x0 - e.xc) + sweep_of(e) / 2;
    mx = e.xc + r * std::cos(a), my = e.yc + r * std::sin(a);
    const bool inside = p.left == (e.type == 3) && r > 0.7;
    nx = std::cos(a) * (inside ? -1 : 1), ny = std::sin(a) * (inside ? -1 : 1);
  }
  return Pt(mx + 0.3 * nx, my + 0.3 * ny);
}

// How much nearer than the offset the drawing's rounding may put a pass:
// the most by which an arc's end lies off the circle of its start, grown by
// the ratio of the offset radius to the arc's.
inline double rounding_slack(const Outline& chain, double offset) {
  double slack = 0;
  for (const Edge& e : chain) {
    if (e.type == 1) continue;
    const double r0 = std::hypot(e.x0 - e.xc, e.y0 - e.yc), r1 = std::hypot(e.x1 - e.xc, e.y1 - e.yc);
    slack = std::max(slack, std::fabs(r1 - r0) * (1 + offset / r0));
  }
  return slack;
}

// Whether the side click shows the inside of the outline: it lies left of
// the first entity's way (inside the circle of a counter-clockwise arc)
// and the outline turns left (its area, walked as the chain runs, is
// positive), or right of it and the outline turns right.
inline bool click_inside(const Profile& p) {
  const Edge& first = p.chain.front();
  const Pt click = side_click(p);
  bool left = false;
  if (first.type == 1) {
    left = (first.x1 - first.x0) * (click.y() - first.y0) - (first.y1 - first.y0) * (click.x() - first.x0) > 0;
  } else {
    const bool in_circle = std::hypot(click.x() - first.xc, click.y() - first.yc) <
                           std::hypot(first.x0 - first.xc, first.y0 - first.yc);
    left = in_circle == (first.type == 3);
  }
  Line ring;
  for (const Edge& e : p.chain) {
    const Line l = polyline(e, kRegionChord);
    ring.insert(ring.end(), l.begin(), l.end() - 1);
  }
  double area = 0;
  for (size_t k = 0; k < ring.size(); ++k) {
    const Pt& a = ring[k];
    const Pt& b = ring[(k + 1) % ring.size()];
    area += a.x() * b.y() - b.x() * a.y();
  }
  return left == (area > 0);
}

// Draws the profile and places it by the placement click, from the first
// entity's start along it, "Connect Pocket Paths" as `links` says and
// gouge avoidance as `gouge` says; false when the placement refused.
// Leads that reach the path are kept as they are (the question answered
// No).  `before` runs once the program is set, before the click.
inline bool place(const Profile& p, bool links, bool gouge, const std::function<void()>& before = {}) {
  pocket_test::profile_placement_settings(p.radius, p.passes, p.clearance);
  auto& s = document::settings();
  s.toolspacingdistance = static_cast<float>(p.step);
  testing_support::set_depths(0, 0.1f, p.final_depth, p.min_finish);
  s.leadinpath = p.leads == 1 ? -1 : 0;
  s.leadinarc = p.leads == 2 ? -1 : 0;
  s.leadinlength = static_cast<float>(p.lead_length);
  s.leadinangle = static_cast<float>(p.lead_angle);
  s.gougeavoidance = gouge ? -1 : 0;
  s.connectpocketingpaths = links ? -1 : 0;
  pocketing::install_services();
  testing_support::ui().answers.assign(2 * static_cast<size_t>(p.passes), support::MsgResult::No);
  draw_edges(p.chain, p.reversed);
  const Edge& e = p.chain.front();
  const auto sx = static_cast<float>(e.x0), sy = static_cast<float>(e.y0);
  double dx = e.x1, dy = e.y1;
  if (is_full_circle(e)) {  // the point the path runs towards
    const double r = std::hypot(e.x0 - e.xc, e.y0 - e.yc);
    const double b = std::atan2(e.y0 - e.yc, e.x0 - e.xc) + (e.type == 3 ? 0.3 : -0.3);
    dx = e.xc + r * std::cos(b), dy = e.yc + r * std::sin(b);
  }
  const Pt click = side_click(p);
  if (before) before();
  const auto end = frmMain::place_profile_passes(
      1, sx, sy, static_cast<float>(dx), static_cast<float>(dy), 1,
      toolpath::click_in_current_view(static_cast<float>(click.x()), static_cast<float>(click.y())));
  return end == toolpath::PlacementEnd::Done;
}

// The first level of each pass in `rows`, in the order placed (the
// outermost pass first); the deeper levels are its copies.
inline std::vector<std::vector<Row>> first_levels(const std::vector<Row>& rows) {
  std::vector<int32_t> groups;
  for (const Row& r : rows)
    if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);
  std::vector<std::vector<Row>> levels;
  for (int32_t g : groups) {
    std::vector<Row> level;
    for (const Row& r : rows)
      if (r.group == g && (level.empty() || r.z == level.front().z)) level.push_back(r);
    levels.push_back(std::move(level));
  }
  return levels;
}

// One level of a pass placed with leads, read against the same pass placed
// without them: the pass itself, row for row, with at most a lead-in before
// it and a lead-out after it.  A pass that runs round (its end within the
// coincidence tolerance of its start) and starts with a line may have that
// line split in its middle, its first half moved to the end, so that both
// leads meet there.  `found` is false when the pass is not there whole.
struct LeadRows {
  bool found = false;
  bool split = false;
  std::optional<Edge> in, out;
};

inline bool same_edge(const Edge& a, const Edge& b, double tol = 2e-6) {
  const auto near = [tol](double u, double v) { return std::fabs(u - v) <= tol; };
  return a.type == b.type && near(a.x0, b.x0) && near(a.y0, b.y0) && near(a.x1, b.x1) && near(a.y1, b.y1) &&
         (a.type == 1 || (near(a.xc, b.xc) && near(a.yc, b.yc)));
}

inline LeadRows leads_of(const std::vector<Row>& with, const std::vector<Row>& without) {
  std::vector<Edge> plain;
  for (const Row& r : without) plain.push_back(r.e);
  std::vector<std::pair<std::vector<Edge>, bool>> ways{{plain, false}};
  if (!plain.empty()) {
    const Edge& f = plain.front();
    const Edge& l = plain.back();
    if (f.type == 1 && std::hypot(l.x1 - f.x0, l.y1 - f.y0) <= 1e-4) {
      const double mx = (f.x0 + f.x1) / 2, my = (f.y0 + f.y1) / 2;
      std::vector<Edge> split = plain;
      split.front().x0 = mx, split.front().y0 = my;
      split.push_back({1, l.x1, l.y1, mx, my, 0, 0});
      ways.emplace_back(split, true);
    }
  }
  for (const auto& [pass, split] : ways) {
    for (size_t a : {size_t{0}, size_t{1}}) {
      if (with.size() < a + pass.size() || with.size() > a + pass.size() + 1) continue;
      bool same = true;
      for (size_t k = 0; k < pass.size() && same; ++k) same = same_edge(with[a + k].e, pass[k]);
      if (!same) continue;
      LeadRows out;
      out.found = true;
      out.split = split;
      if (a == 1) out.in = with.front().e;
      if (with.size() > a + pass.size()) out.out = with.back().e;
      return out;
    }
  }
  return {};
}

}  // namespace random_profiles
