#pragma once
// The bolt-hole circle: N equally spaced holes on a circle, shown as a
// diagram, a list of hole centres and the spacing of two neighbours, and on
// request one machine cycle placed at every hole of the list.  Only the
// appended path rows change the document.
//
// The window's values, its events and its diagram live here; the Qt window
// (editing/gui/bolt_circle_window.h) shows them and hands its events on.
// The diagram is drawn on a platform::Picture in its own units (5175 by
// 4200, Y down): the pattern centre in the middle, the bolt circle of radius
// 1800 whatever its diameter, the whole pattern shrunk about the centre when
// its holes would reach further than 2025 (the picture's half height less a
// margin), so that no hole is cut off at the picture's edge; a coordinate
// label that would run past an edge is shown on the other side of its hole.
// No label covers another or the centre's caption: a label whose place is
// taken goes to another side of its hole, and one with no room on any side
// is left off, the window saying how many were (the list holds them all).
//
// Every number the fields give must be one the program holds (a single),
// the hole diameter must not be negative (0 draws holes of no size), and the
// holes' coordinates must be held too: a value refused is named by its
// field in the words of every number box.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Picture;
}

namespace BoltCircle {

constexpr float kDiagramWidth = 5175, kDiagramHeight = 4200;
constexpr float kCentreX = kDiagramWidth / 2, kCentreY = kDiagramHeight / 2;  // the pattern centre
constexpr float kRadius = 1800;  // diagram radius of the bolt circle before any shrinking
constexpr float kReach = kDiagramHeight / 2 - 75;  // how far from the centre a hole may reach
constexpr int32_t kBlack = 0, kRed = 255, kBackground = 0xFFFFFF;
constexpr int kDeleteKey = 46;

// One coordinate label of the diagram (indexes 1..99 are used).
struct CoordinateLabel {
  bool visible = false;
  std::string caption;
  float left = 0, top = 0;  // diagram units: 75 right of and below its hole
};

constexpr float kLabelGap = 75;  // between a hole's point and its label

// Where a label of the given size (diagram units) is shown whole inside the
// diagram: at its own place when it fits there; across an edge it would
// cross, on the other side of its hole (ending kLabelGap left of or above
// the hole's point); and in any case held inside the diagram's edges.
struct LabelPlace {
  float left, top;
};
LabelPlace label_inside(const CoordinateLabel& label, float width, float height);

// A box on the diagram (diagram units, Y down).
struct LabelBox {
  float left = 0, top = 0, width = 0, height = 0;
};
// Whether two boxes share more than an edge.
bool boxes_overlap(const LabelBox& a, const LabelBox& b);

// The coordinate labels laid out together: shown[i] and place[i] for label
// i (1..99).
struct LabelLayout {
  std::array<bool, 100> shown{};
  std::array<LabelPlace, 100> place{};
  int left_off = 0;  // visible labels with no room on the diagram
};
// Lays out the visible labels of `labels`, each of the size given
// (diagram units), in hole order, none over another or over `origin` (the
// centre's caption) and each whole inside the diagram.  The places tried
// for a label: where label_inside puts it, then round its hole, kLabelGap
// from its point: below right, below left, above right, above left, right,
// left, below and above.  It takes the first of them that is free and lies
// clear of the other holes' points (those of the visible labels), else the
// first that is free; with none free it is left off.
LabelLayout arrange_labels(const std::array<CoordinateLabel, 100>& labels, const std::array<LabelBox, 100>& sizes,
                           const LabelBox& origin);
// What the window says under the diagram when labels were left off ("" for
// none): "The coordinates of 3 holes do not fit on the diagram: see Results."
std::string labels_left_off_note(int left_off);

// The window's controls as the user sees them.
struct Values {
  std::string txtNumberOfHoles = "9";
  std::string txtBoltCircleDiameter = "2";
  std::string txtBoltHoleDiameter = "0";
  std::string txtDegreesOffset = "0";
  std::string txtOrigX = "0", txtOrigY = "0";
  bool chkDisplayCoordinates = false;
  std::vector<std::string> lstBoltHoleResults;
  int ListIndex = -1;  // the selected line, -1 none
  std::string lblDistanceBetweenHoleCenters = "0";
  std::string lblDistanceBetweenHoleEdges = "0";
  std::string lblOrigin = "(0, 0)";
  std::array<CoordinateLabel, 100> lblCoordinates;
};

// The value after key ("X" or "Y") in a list line, read leniently up to the
// next blank; 0 when the key is not there.
float ParseListValue(const std::string& key, const std::string& line);
// The decimal value after key & "=" up to the next ","; 0 when absent.
float ListValue(const std::string& key, const std::string& line);

class Form {
 public:
  // The diagram is drawn on `picture`, whose scale the form sets.
  explicit Form(platform::Picture& picture);

  Values v;
  // The cycle dialog: the chosen cycle's index for the setup's cycle count,
  // negative on Cancel.
  std::function<int(int16_t)> SelectCycle;

  // Load: the hole diameter of the tool in use.
  void Form_Load();
  // Every showing: the centre from the marker point, the diagram reset.
  void Form_Activate();
  // Clear, and the reset of every showing.
  void ResetDiagram();
  // Compute & Display: checks every field, then lists and draws the holes.
  void cmdCompute_Click();
  // Place Cycles: one cycle of the chosen kind at every hole of the list;
  // when the path table cannot hold them all, none ("Tool Path Full").
  void cmdCreateSegments_Click();
  void cmdClear_Click() { ResetDiagram(); }
  // A click on the list highlights the hole of the selected line.
  void lstBoltHoleResults_Click();
  // Delete (46) removes the selected hole from the list and the diagram.
  void lstBoltHoleResults_KeyDown(int KeyCode);

  void DrawPattern(int N, float D, float offset, float d);
  void ShowDistances(int N, float d);

 private:
  platform::Picture* picture_;
  float centre_x_ = 0, centre_y_ = 0;  // taken when the pattern is drawn
  float circle_d_ = 0, hole_d_ = 0;    // taken when a valid pattern is computed
  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;  // rounded holes 1 and 2
  float highlight_x_ = 0, highlight_y_ = 0;  // (0, 0): none
  float scale_ = 1;  // the shrinking of the pattern drawn last (1: none)

  // The shrinking that keeps holes of diagram radius hole_r inside the picture.
  static float fit(float hole_r);

  // A circle about the diagram point (x, y) before shrinking, Y up.
  void circle(float x, float y, float r, int32_t colour);
  float hole_radius() const;
  // The diagram point of the selected line's hole; false when the fields
  // it is read against hold no numbers.
  bool selected_point(float& x, float& y) const;
};

}  // namespace BoltCircle
