/*
 * Builds the pocketing parameters window and carries its values from the settings to the check
 * that accepts or refuses them. The menu command asks for a tool in use, then has the one shared
 * window filled afresh and run modally. While it is open, the toggle handlers keep the working
 * fields and the enabled states in step with the options. Accept gathers the typed texts, the
 * working fields and the remaining switches into one record; a refusal leaves the window open at
 * the box concerned. The constructor leaves boxes empty and options unchosen, so filling has to
 * come before showing.
 */
#include "pocketing/gui/dlgPocketingPrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "document/machining.h"
#include "model/tools.h"
#include "pocketing/pocketing_parameters.h"
#include "support/errors.h"
#include "support/gui/select_all.h"
#include "support/vb.h"
#include "toolpath/finish_path.h"
#include "toolpath/gui/step_over_boxes.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

QLineEdit* number_box(const char* name, bool select_all = true) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  box->setMinimumWidth(80);
  box->setMaximumWidth(90);
  if (select_all) QB::SelectAllOnFocus(box);
  return box;
}

QLabel* label(const char* name, const char* text) {
  auto* l = new QLabel(text);
  l->setObjectName(name);
  return l;
}

// Returns the same pointer type it was given, so a widget can be created, named and assigned to
// its member in one expression without a cast.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// Clears every option of a group: none is selected until one is chosen.
void clear_options(std::initializer_list<QRadioButton*> options) {
  for (QRadioButton* o : options) {
    // Qt will not let the checked button of an exclusive group be unchecked, so exclusiveness is
    // lifted for the moment of clearing and put back afterwards.
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
}

}  // namespace

// Most widgets are created without a parent; they pass to the dialog or to a group box when their
// layout is installed there, and are destroyed with it. Signals are connected last, once every
// widget the handlers touch exists.
dlgPocketingPrm::dlgPocketingPrm(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgPocketingPrm");
  setWindowTitle(pocketing::kParametersTitle);

  // Depths and clearances.
  txtstartdepth = number_box("txtstartdepth");
  txtfinaldepth = number_box("txtfinaldepth");
  txtzcutperpass = number_box("txtzcutperpass");
  lblDepthPerPass = label("lblDepthPerPass", "Depth Per Pass :");
  txtminroughclear = number_box("txtminroughclear");
  txtminzfinish = number_box("txtminzfinish");
  lblZ = label("lblZ", "Z :");
  auto* depths = new QGridLayout;
  depths->addWidget(label("lblStartDepth", "Start Depth :"), 0, 0, Qt::AlignRight);
  depths->addWidget(txtstartdepth, 0, 1);
  depths->addWidget(label("lblFinalDepth", "Final Depth :"), 1, 0, Qt::AlignRight);
  depths->addWidget(txtfinaldepth, 1, 1);
  depths->addWidget(lblDepthPerPass, 2, 0, Qt::AlignRight);
  depths->addWidget(txtzcutperpass, 2, 1);
  depths->addWidget(label("lblRoughClear", "Rough Cut Clearance :"), 3, 0, 1, 2);
  depths->addWidget(label("lblXY", "X & Y :"), 4, 0, Qt::AlignRight);
  depths->addWidget(txtminroughclear, 4, 1);
  depths->addWidget(lblZ, 5, 0, Qt::AlignRight);
  depths->addWidget(txtminzfinish, 5, 1);

  // Kept as a member because LatheClicked disables the whole box at once, which disables the three
  // feed boxes inside it too.
  fraFeedRates = named(new QGroupBox(" Feed Rates "), "fraFeedRates");
  txtroughfeedrate = number_box("txtroughfeedrate");
  txtfinishfeedrate = number_box("txtfinishfeedrate");
  txtZPlungeRate = number_box("txtZPlungeRate");
  auto* feeds = new QGridLayout(fraFeedRates);
  feeds->addWidget(label("lblRoughFeed", "Rough Cut :"), 0, 0, Qt::AlignRight);
  feeds->addWidget(txtroughfeedrate, 0, 1);
  feeds->addWidget(label("lblFinishFeed", "Finishing Cut :"), 1, 0, Qt::AlignRight);
  feeds->addWidget(txtfinishfeedrate, 1, 1);
  feeds->addWidget(label("lblPlunge", "Z-Axis Plunge :"), 2, 0, Qt::AlignRight);
  feeds->addWidget(txtZPlungeRate, 2, 1);

  txtTolerance = number_box("txtTolerance");
  auto* tolerance = new QHBoxLayout;
  tolerance->addWidget(label("lblTolerance", "Aperture (tolerance) :"));
  tolerance->addWidget(txtTolerance);
  tolerance->addStretch();

  // These three labels stay empty until fill() writes the material, tool and feed texts for the
  // current state.
  lblMaterial = label("lblMaterial", "");
  lblUsingTool = label("lblUsingTool", "");
  lblRecommendedFeedRate = label("lblRecommendedFeedRate", "");

  auto* left = new QVBoxLayout;
  left->addLayout(depths);
  left->addWidget(fraFeedRates);
  left->addLayout(tolerance);
  left->addWidget(lblMaterial);
  left->addWidget(lblUsingTool);
  left->addWidget(lblRecommendedFeedRate);
  left->addStretch();

  // Milling direction and pocketing style.
  auto* fraCutMode = named(new QGroupBox(" Milling Direction "), "fraCutMode");
  // Radio buttons exclude each other only among children of the same parent. The separate group
  // boxes are what keep milling direction, style, step-over and lead shape independent choices.
  auto* cut_modes = new QVBoxLayout(fraCutMode);
  const char* mode_names[3] = {"Conventional Milling only", "Climb Milling only", "Bidirectional"};
  for (int k = 0; k < 3; ++k) {
    optCutMode[k] = new QRadioButton(mode_names[k]);
    optCutMode[k]->setObjectName(QString("optCutMode%1").arg(k + 1));
    cut_modes->addWidget(optCutMode[k]);
  }

  auto* fraStyle = named(new QGroupBox(" Pocketing Style "), "fraPocketingStyle");
  auto* styles = new QGridLayout(fraStyle);
  const char* style_names[3] = {"Horizontal Only", "Vertical Only", "Parallel Spiral"};
  for (int k = 0; k < 3; ++k) {
    optPocketingStyle[k] = new QRadioButton(style_names[k]);
    optPocketingStyle[k]->setObjectName(QString("optPocketingStyle%1").arg(k + 1));
    styles->addWidget(optPocketingStyle[k], k, 0, 1, 2);
  }
  lblDistFrCenter = label("lblDistFrCenter", "Spiral Start Distance from Pocket Center :");
  txtDistFrCenter = number_box("txtDistFrCenter", false);
  chkLathePocketing = named(new QCheckBox("Lathe Style Pocketing"), "chkLathePocketing");
  styles->addWidget(lblDistFrCenter, 3, 0);
  styles->addWidget(txtDistFrCenter, 3, 1);
  styles->addWidget(chkLathePocketing, 4, 0, 1, 2);

  // Step-over.
  auto* fraStepOver = named(new QGroupBox(" Step Over Amount "), "fraStepOver");
  OptCutWidth[0] = named(new QRadioButton("Percentage :"), "OptCutWidth1");
  OptCutWidth[1] = named(new QRadioButton("Distance :"), "OptCutWidth2");
  txtToolSpacingPercent = number_box("txtToolSpacingPercent");
  txtToolSpacingDistance = number_box("txtToolSpacingDistance", false);
  auto* step = new QGridLayout(fraStepOver);
  step->addWidget(OptCutWidth[0], 0, 0);
  step->addWidget(txtToolSpacingPercent, 0, 1);
  step->addWidget(OptCutWidth[1], 1, 0);
  step->addWidget(txtToolSpacingDistance, 1, 1);
  // The empty third column takes the spare width, so the options and their boxes stay together at
  // the left.
  step->setColumnStretch(2, 1);

  // Lead-in and lead-out.
  fraLeadIn = named(new QGroupBox(" Lead In/Out Paths "), "fraLeadIn");
  chkLeadIn = named(new QCheckBox("Lead In/Out Paths"), "chkLeadIn");
  optLines = named(new QRadioButton("Lines"), "optLines");
  optArcs = named(new QRadioButton("Arcs"), "optArcs");
  lblLeadInLength = label("lblLeadInLength", "Entry/Exit Length :");
  lblLeadInAngle = label("lblLeadInAngle", "Entry/Exit Angle :");
  txtLeadInLength = number_box("txtLeadInLength", false);
  txtLeadInAngle = number_box("txtLeadInAngle", false);
  auto* leads = new QGridLayout(fraLeadIn);
  leads->addWidget(chkLeadIn, 0, 0);
  leads->addWidget(optLines, 0, 1);
  leads->addWidget(optArcs, 0, 2);
  leads->addWidget(lblLeadInLength, 1, 0, Qt::AlignRight);
  leads->addWidget(txtLeadInLength, 1, 1);
  leads->addWidget(lblLeadInAngle, 2, 0, Qt::AlignRight);
  leads->addWidget(txtLeadInAngle, 2, 1);

  chkPlaceFinishPath = named(new QCheckBox("Auto Place Finish Path"), "chkPlaceFinishPath");
  chkGougeAvoidance = named(new QCheckBox("Apply Gouge Avoidance"), "chkGougeAvoidance");
  chkConnectPocketPaths = named(new QCheckBox("Connect Pocket Paths"), "chkConnectPocketPaths");

  auto* right = new QVBoxLayout;
  right->addWidget(fraCutMode);
  right->addWidget(fraStyle);
  right->addWidget(fraStepOver);
  right->addWidget(fraLeadIn);
  right->addWidget(chkPlaceFinishPath);
  right->addWidget(chkGougeAvoidance);
  right->addWidget(chkConnectPocketPaths);

  cmdAccept = named(new QPushButton("&Accept"), "cmdAccept");
  // Enter pressed in one of the text boxes therefore works as Accept.
  cmdAccept->setDefault(true);
  cmdCancel = named(new QPushButton("&Cancel"), "cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdAccept);
  buttons->addWidget(cmdCancel);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);

  for (int k = 0; k < 3; ++k) {
    // The index k is captured by value because the loop is over when the signal fires. Handlers
    // get k + 1, the numbering the settings use: the third button, optCutMode[2], reports 3.
    connect(optCutMode[k], &QRadioButton::toggled, this, [this, k](bool on) { CutModeClicked(k + 1, on); });
    connect(optPocketingStyle[k], &QRadioButton::toggled, this,
            [this, k](bool on) { PocketingStyleClicked(k + 1, on); });
  }
  connect(chkLathePocketing, &QCheckBox::toggled, this, [this](bool on) { LatheClicked(on); });
  connect(chkLeadIn, &QCheckBox::toggled, this, [this](bool on) { LeadInClicked(on); });
  connect(chkPlaceFinishPath, &QCheckBox::toggled, this, [this](bool on) { auto_finish_ = on; });
  // Owned by the dialog through its last argument; it works on the four step-over widgets, and
  // Accept asks it which kind is in use.
  step_over_ = new toolpath::StepOverBoxes(OptCutWidth[0], OptCutWidth[1], txtToolSpacingPercent,
                                           txtToolSpacingDistance, this);
  connect(cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
  // Cancel needs no undoing: edits live only in the widgets and working fields, and the next
  // fill() overwrites them.
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

dlgPocketingPrm& dlgPocketingPrm::instance() {
  // The QPointer turns null by itself when the dialog is destroyed along with its parent window,
  // so the next call makes a new one instead of using a dangling pointer.
  static QPointer<dlgPocketingPrm> window;
  if (!window) window = new dlgPocketingPrm(QApplication::activeWindow());
  return *window;
}

void dlgPocketingPrm::dlgPocketingPrm_() {
  fill();
  // The window active now may differ from the parent the dialog was made with, so it is moved over
  // to that one. The flags are passed along because setParent() without them would turn the dialog
  // into an embedded child widget. This also hides it, so it has to come before exec().
  if (QWidget* over = QApplication::activeWindow(); over && over != this && over != parentWidget())
    setParent(over, windowFlags());
  exec();
}

void dlgPocketingPrm::fill() {
  // Runs before any setting is read, so the widgets show the values as corrected.
  pocketing::correct_parameters_on_opening();
  const auto& st = document::machining();

  // The options and switches as the settings have them; each change runs
  // its handler, so the enabled states follow.
  {
    // Clearing first matters because setChecked(true) on an already checked button emits nothing:
    // a style unchanged since the last opening would not run its handler. The blockers keep the
    // clearing itself silent and end with this block, so the choices made below do reach the
    // handlers.
    const QSignalBlocker a(optCutMode[0]), b(optCutMode[1]), c(optCutMode[2]);
    const QSignalBlocker d(optPocketingStyle[0]), e(optPocketingStyle[1]), f(optPocketingStyle[2]);
    const QSignalBlocker g(OptCutWidth[0]), h(OptCutWidth[1]), i(chkLathePocketing);
    clear_options({optCutMode[0], optCutMode[1], optCutMode[2], optPocketingStyle[0], optPocketingStyle[1],
                   optPocketingStyle[2], OptCutWidth[0], OptCutWidth[1]});
    chkLathePocketing->setChecked(false);
  }
  // Seeded straight from the settings because a value outside 1 to 3 checks no button and runs no
  // handler. A cuttingmode of 0, for example, leaves all three options empty, and Accept hands 0
  // on unless the user picks one.
  cut_mode_ = st.cuttingmode;
  style_ = st.pocketingstyle;
  lathe_ = false;
  if (st.cuttingmode >= 1 && st.cuttingmode <= 3) optCutMode[st.cuttingmode - 1]->setChecked(true);
  if (st.pocketingstyle >= 1 && st.pocketingstyle <= 3) optPocketingStyle[st.pocketingstyle - 1]->setChecked(true);
  chkLathePocketing->setChecked(st.lathestylepocketing != 0);
  // Called directly as well, since the box was just cleared and setting it to false again emits no
  // toggle. Without this call, widgets disabled during an earlier lathe-style opening would stay
  // disabled.
  LatheClicked(chkLathePocketing->isChecked());
  chkPlaceFinishPath->setChecked(st.autoplacefinishpath != 0);
  // Read back from the box because its toggle handler runs only when the state really changes.
  auto_finish_ = chkPlaceFinishPath->isChecked();
  chkGougeAvoidance->setChecked(st.gougeavoidance != 0);
  chkConnectPocketPaths->setChecked(st.connectpocketingpaths != 0);
  // Set here too for the case where no style is checked and PocketingStyleClicked did not run; the
  // distance boxes are then disabled.
  const bool spiral = optPocketingStyle[2]->isChecked();
  lblDistFrCenter->setEnabled(spiral);
  txtDistFrCenter->setEnabled(spiral);
  // Skipped while the lathe box is ticked. Otherwise styles 2 and 3 lock it, while style 1 or no
  // style at all leaves it open.
  if (!chkLathePocketing->isChecked()) chkLathePocketing->setEnabled(!optPocketingStyle[1]->isChecked() &&
                                                                     !optPocketingStyle[2]->isChecked());

  // The numbers; the step-over of the kind in use sets the other one.
  txtstartdepth->setText(q(vb::CStr(st.startdepth)));
  txtfinaldepth->setText(q(vb::CStr(st.finaldepth)));
  txtminroughclear->setText(q(vb::CStr(st.minimumroughingclearance)));
  step_over_->fill(st.cutwidthtype, vb::CStr(st.toolspacing), vb::CStr(st.toolspacingdistance));
  txtzcutperpass->setText(q(vb::CStr(st.zcutperpass)));
  txtminzfinish->setText(q(vb::CStr(st.minimumzfinish)));
  txtroughfeedrate->setText(q(vb::CStr(st.roughingfeedrate)));
  txtfinishfeedrate->setText(q(vb::CStr(st.finishingfeedrate)));
  txtZPlungeRate->setText(q(pocketing::plunge_rate_text()));
  txtTolerance->setText(q(vb::CStr(st.aperture)));

  // Lead-in and lead-out.
  clear_options({optLines, optArcs});
  // Either setting ticks the box. If that changes its state, LeadInClicked runs at once and picks
  // Lines, as both options have just been cleared.
  chkLeadIn->setChecked(st.leadinpath != 0 || st.leadinarc != 0);
  if (chkLeadIn->isChecked()) {
    // Arcs win when both settings are nonzero: with leadinpath 1 and leadinarc 1, checking Arcs
    // also drops the Lines choice LeadInClicked may have made.
    if (st.leadinarc != 0)
      optArcs->setChecked(true);
    else if (st.leadinpath != 0)
      optLines->setChecked(true);
  }
  txtLeadInLength->setText(q(pocketing::lead_in_length_text()));
  txtLeadInAngle->setText(q(pocketing::lead_in_angle_text()));

  txtDistFrCenter->setText(q(vb::CStr(st.pocketdistancefromcenter)));
  lblRecommendedFeedRate->setText(q(pocketing::recommended_feed_label()));
  lblUsingTool->setText(q(pocketing::using_tool_label()));
  lblMaterial->setText(q(pocketing::material_label()));
}

void dlgPocketingPrm::CutModeClicked(int index, bool on) {
  // A change of option toggles two buttons, the one losing the mark and the one gaining it; only
  // the latter counts.
  if (on) cut_mode_ = static_cast<int16_t>(index);
}

// Style 3 opens the spiral distance boxes and style 1 the lathe switch, so going from 1 to 3 swaps
// which of them can be used.
void dlgPocketingPrm::PocketingStyleClicked(int index, bool on) {
  if (!on) return;
  style_ = static_cast<int16_t>(index);
  lblDistFrCenter->setEnabled(index == 3);
  txtDistFrCenter->setEnabled(index == 3);
  chkLathePocketing->setEnabled(index == 1);
  // If the box was ticked, this runs LatheClicked(false), which clears lathe_ and enables again
  // what lathe style had disabled.
  if (index != 1) chkLathePocketing->setChecked(false);
}

// Runs on the toggle of the lathe box and directly from fill(). The Horizontal option is not in
// the list below, so it stays available.
void dlgPocketingPrm::LatheClicked(bool on) {
  lathe_ = on;
  // Lathe-style roughing runs once at depth 0 with the finishing feed: the
  // other styles, depths per pass, feeds and leads do not apply.
  for (QWidget* w : std::initializer_list<QWidget*>{
           optPocketingStyle[1], optPocketingStyle[2], chkPlaceFinishPath, fraFeedRates, lblZ, lblDepthPerPass,
           txtzcutperpass, txtminzfinish, fraLeadIn, chkLeadIn, optLines, optArcs, txtLeadInAngle, txtLeadInLength,
           lblLeadInLength, lblLeadInAngle})
    w->setEnabled(!on);
  // Accept then passes lead_in as false. Turning lathe style off again does not bring the tick
  // back.
  if (on) chkLeadIn->setChecked(false);
}

void dlgPocketingPrm::LeadInClicked(bool on) {
  // Ticking the box needs a shape to go with it, so Lines is the default. An earlier choice is
  // kept, and unticking leaves it marked for the next time.
  if (on && !optLines->isChecked() && !optArcs->isChecked()) optLines->setChecked(true);
}

// Numbers go over as raw text, and judging them is left to accept_pocketing_parameters. An empty
// result means accepted and closes the window; otherwise the result names the box at fault.
void dlgPocketingPrm::cmdAccept_Click() {
  pocketing::ParametersChoices c;
  c.start_depth = s(txtstartdepth->text());
  c.final_depth = s(txtfinaldepth->text());
  c.depth_per_pass = s(txtzcutperpass->text());
  c.rough_clearance = s(txtminroughclear->text());
  c.z_clearance = s(txtminzfinish->text());
  c.rough_feed = s(txtroughfeedrate->text());
  c.finish_feed = s(txtfinishfeedrate->text());
  c.plunge_rate = s(txtZPlungeRate->text());
  c.tolerance = s(txtTolerance->text());
  c.step_percent = s(txtToolSpacingPercent->text());
  c.step_distance = s(txtToolSpacingDistance->text());
  c.lead_length = s(txtLeadInLength->text());
  c.lead_angle = s(txtLeadInAngle->text());
  c.distance_from_center = s(txtDistFrCenter->text());
  c.cutting_mode = cut_mode_;
  c.pocketing_style = style_;
  c.lathe_style = lathe_;
  c.cut_width_type = step_over_->type();
  c.auto_finish_path = auto_finish_;
  c.lead_in = chkLeadIn->isChecked();
  // Sent as marked even when lead_in is false, so the three values have to be read together.
  c.lead_lines = optLines->isChecked();
  c.lead_arcs = optArcs->isChecked();
  c.gouge_avoidance = chkGougeAvoidance->isChecked();
  c.connect_paths = chkConnectPocketPaths->isChecked();
  const auto refused = pocketing::accept_pocketing_parameters(c);
  if (!refused) {
    accept();
    return;
  }
  // The refused box keeps the focus, its text selected, to be mended there.
  QLineEdit* boxes[] = {txtstartdepth,    txtfinaldepth,     txtzcutperpass,        txtminroughclear,
                        txtminzfinish,    txtroughfeedrate,  txtfinishfeedrate,     txtZPlungeRate,
                        txtTolerance,     txtToolSpacingPercent, txtToolSpacingDistance, txtLeadInLength,
                        txtLeadInAngle,   txtDistFrCenter};
  // The refusal is used as an index into the array above, so the array must keep the order of that
  // enumeration; a box added to one needs the same place in the other.
  QLineEdit* box = boxes[static_cast<int>(*refused)];
  box->setFocus();
  box->selectAll();
}

namespace frmMain {

void mnuCAMPocketSpecs_Click() {
  // Exceptions from the tool check, the filling or the window itself end here and are reported
  // under this procedure's name rather than passing on to the caller.
  try {
    // The step-over and the recommended feed are the tool's in use.
    if (!model::current_tool(pocketing::kParametersTitle)) return;
    // Reached only with a tool in use, so without one the window is not even created.
    dlgPocketingPrm::instance().dlgPocketingPrm_();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMPocketSpecs_Click");
  }
}

}  // namespace frmMain
