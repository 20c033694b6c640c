#pragma once
// Random profiles as a machinist places them, for the property tests of
// profile placement: outlines of every kind the pocket generator draws
// (rows in walking order, each entity drawn either way round), closed or
// cut open to a run of their entities, the path on either side, one to
// three finishing passes, one to three levels, leads or none, gouge
// avoidance on or off; and the placement itself, by the placement click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

// Draws the profile and places it by the placement click, from the first
// entity's start along it, "Connect Pocket Paths" as `links` says and
// gouge avoidance as `gouge` says; false when the placement refused.
// Leads that reach the path are kept as they are (the question answered
// No).
inline bool place(const Profile& p, bool links, bool gouge) {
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
  const auto end = frmMain::place_profile_passes(
      1, sx, sy, static_cast<float>(dx), static_cast<float>(dy), 1,
      toolpath::click_in_current_view(static_cast<float>(click.x()), static_cast<float>(click.y())));
  return end == toolpath::PlacementEnd::Done;
}

}  // namespace random_profiles
