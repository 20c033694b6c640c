/*
 * Compares two lengths summed over evenly spaced horizontal lines: the stretches the walls leave
 * open to the tool centre, and what remains of them once the stretches near a move are taken away.
 */
#include "pocketing/coverage.h"

#include <algorithm>
#include <cmath>

#include "model/aperture.h"
#include "pocketing/piece_index.h"

namespace pocketing {

namespace {

double length_of(const Stretches& s) {
  double sum = 0;
  for (const auto& [a, b] : s) sum += b - a;
  return sum;
}

}  // namespace

double uncut_share(const Clearance& walls, const std::vector<Piece>& moves, double radius) {
  if (walls.outlines.empty() || radius <= 0) return 0;
  double xmin, ymin, xmax, ymax;
  walls.index().extent(xmin, ymin, xmax, ymax);
  const double lo = ymin + walls.distance, hi = ymax - walls.distance;
  if (!(hi > lo)) return 0;
  // A region 10 high with radius 2 asks for 20 lines; the clamp raises that to 200, so step is
  // 0.05.
  const int lines = static_cast<int>(std::clamp(std::ceil((hi - lo) / (radius / 4)), 200.0, 2000.0));
  const double step = (hi - lo) / lines;

  const std::vector<ContourPieces> cut{{false, moves}};
  const PieceIndex index(cut);
  const double aperture = model::aperture();
  std::vector<PieceRef> near;
  Stretches room, swept;
  double room_length = 0, left_length = 0;
  for (int k = 0; k < lines; ++k) {
    const double y = lo + (k + 0.5) * step;
    // Inside and outside are told a hair off the line where it runs through
    // an outline's vertex.
    bool told = false;
    for (double off : {0.0, 1e-7, -1e-7, 3e-7}) {
      if (walls.allowed(y + off * std::max(1.0, std::fabs(y)), y, aperture, room)) {
        told = true;
        break;
      }
    }
    // A skipped line adds to neither sum, so it does not shift the share.
    if (!told || room.empty()) continue;
    swept.clear();
    near.clear();
    index.near_box(room.front().first, y, room.back().second, y, radius, near);
    for (const PieceRef& r : near) near_piece(cut[0].pieces[r.piece], y, radius, swept);
    room_length += length_of(room);
    // Stretches from neighbouring moves can overlap, so they are merged before being subtracted.
    left_length += length_of(subtract(room, merged(swept)));
  }
  // Every line stands for a strip of the same height, so step cancels out of the ratio.
  return room_length > 0 ? left_length / room_length : 0;
}

}  // namespace pocketing
