/*
 * Edits the title block, units, stock size and material of the drawing in a modal dialog.
 * show_dialog() builds and loads the dialog if none is held, copies the shared title block into
 * the boxes with fill() and runs it; Accept checks the sizes and writes the boxes back. The
 * material lists form a chain: choosing a category lists its materials, and choosing a material
 * lists its hardness and condition entries. The menu procedure at the end compares the title block
 * before and after the dialog, and converts the drawing when the units differ.
 */
#include "shell/dlg_title_block.h"

#include <QComboBox>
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

#include "display/draw.h"
#include "display/state.h"
#include "display/view.h"
#include "document/file_state.h"
#include "document/number_formats.h"
#include "document/title_block.h"
#include "document/units.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/gui/one_line.h"
#include "support/gui/select_all.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"

namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string text_of(const QLineEdit* box) { return box->text().toStdString(); }
std::string text_of(const QComboBox* box) { return box->currentText().toStdString(); }

// The loaded dialog; it goes with its owner, the main window.
QPointer<dlgTitleBlock> the_dialog;

QLineEdit* line_edit(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  QB::SelectAllOnFocus(box);
  QB::OneLine(box);  // each text is a line of the setup file and of the drawing header
  return box;
}

// Adds an entry without choosing it: a list shows no choice until one is
// made (an empty list would otherwise take its first entry at once).
void add_entry(QComboBox* box, const std::string& text) {
  // With signals on, the first entry added to an empty list would become current and set off
  // category_chosen() or material_chosen(). The index goes from -1 to 0 on that insertion and is
  // put back to -1 below. Callers that do want the choice set the index themselves afterwards,
  // with signals on.
  QSignalBlocker block(box);
  const int current = box->currentIndex();
  box->addItem(q(text));
  box->setCurrentIndex(current);
}

// A stock size as Accept takes it: the number its text starts with, 0 when
// it starts with none.  A size beyond what a drawing holds is none: the
// setup and the drawing file keep the stock, and their readers refuse it
// there.
std::optional<float> stock_size(const std::string& text) {
  // A text such as "2.5 in" gives 2.5 and an empty box gives 0. Only a number out of range gives
  // no value, which read_sizes() takes as a refusal.
  const auto v = vb::LeadingNumber(text);
  if (!v) return 0.0f;
  if (!support::drawing_holds(*v)) return std::nullopt;
  return static_cast<float>(*v);
}

QComboBox* list(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  // Together with the size policy below, this fixes the width by a character count, so the dialog
  // does not change size as the lists are refilled.
  box->setMinimumContentsLength(28);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

}  // namespace

dlgTitleBlock::dlgTitleBlock(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgTitleBlock");
  setWindowTitle("Drawing Title Block");

  auto* texts = new QGridLayout;
  txtDrawingTitle = line_edit(this, "txtDrawingTitle");
  txtDesignerName = line_edit(this, "txtDesignerName");
  txtRevision = line_edit(this, "txtRevision");
  txtDate = line_edit(this, "txtDate");
  texts->addWidget(new QLabel("Drawing Title:", this), 0, 0);
  texts->addWidget(txtDrawingTitle, 0, 1, 1, 3);
  texts->addWidget(new QLabel("Designer Name:", this), 1, 0);
  texts->addWidget(txtDesignerName, 1, 1, 1, 3);
  texts->addWidget(new QLabel("Revision:", this), 2, 0);
  texts->addWidget(txtRevision, 2, 1);
  texts->addWidget(new QLabel("Date:", this), 2, 2);
  texts->addWidget(txtDate, 2, 3);

  fraUnits = new QGroupBox(" Units ", this);
  fraUnits->setObjectName("fraUnits");
  optInch = new QRadioButton("Inch", fraUnits);
  optInch->setObjectName("optInch");
  optMM = new QRadioButton("mm", fraUnits);
  optMM->setObjectName("optMM");
  auto* units = new QVBoxLayout(fraUnits);
  units->addWidget(optInch);
  units->addWidget(optMM);

  // The doubled ampersand shows as one.
  auto* shape = new QGroupBox(" Material Shape && Dimensions : ", this);
  optRoundStock = new QRadioButton("Round", shape);
  optRoundStock->setObjectName("optRoundStock");
  optRectangular = new QRadioButton("Rectangular", shape);
  optRectangular->setObjectName("optRectangular");
  txtPartLength = line_edit(shape, "txtPartLength");
  txtPartWidth = line_edit(shape, "txtPartWidth");
  txtPartHeight = line_edit(shape, "txtPartHeight");
  auto* shape_grid = new QGridLayout(shape);
  shape_grid->addWidget(optRoundStock, 0, 0);
  shape_grid->addWidget(optRectangular, 0, 1, 1, 3);
  shape_grid->addWidget(new QLabel("X:", shape), 1, 0, Qt::AlignRight);
  shape_grid->addWidget(txtPartLength, 1, 1);
  shape_grid->addWidget(new QLabel("Y:", shape), 2, 0, Qt::AlignRight);
  shape_grid->addWidget(txtPartWidth, 2, 1);
  shape_grid->addWidget(new QLabel("Z:", shape), 3, 0, Qt::AlignRight);
  shape_grid->addWidget(txtPartHeight, 3, 1);

  auto* selection = new QGroupBox(" Material Selection: ", this);
  optStockMaterial = new QRadioButton("Standard Material", selection);
  optStockMaterial->setObjectName("optStockMaterial");
  optUserDefinedMaterial = new QRadioButton("User-Defined Material", selection);
  optUserDefinedMaterial->setObjectName("optUserDefinedMaterial");
  lblUserMaterial = new QLabel("User-Defined Material:", selection);
  txtMaterial = line_edit(selection, "txtMaterial");
  fraMaterial = new QGroupBox("Standard Material : ", selection);
  fraMaterial->setObjectName("fraMaterial");
  lblCategory = new QLabel("Material  Category :", fraMaterial);
  lblMaterialName = new QLabel("Material Name:", fraMaterial);
  lblHardness = new QLabel("Brinell Hardness :", fraMaterial);
  lblHardness->setObjectName("lblHardness");
  lblMaterialCondition = new QLabel("Material Condition :", fraMaterial);
  lblMaterialCondition->setObjectName("lblMaterialCondition");
  cmbMaterialCategory = list(fraMaterial, "cmbMaterialCategory");
  cmbMaterial = list(fraMaterial, "cmbMaterial");
  cmbHardness = list(fraMaterial, "cmbHardness");
  cmbMaterialCondition = list(fraMaterial, "cmbMaterialCondition");
  auto* db = new QGridLayout(fraMaterial);
  db->addWidget(lblCategory, 0, 0);
  db->addWidget(cmbMaterialCategory, 0, 1);
  db->addWidget(lblMaterialName, 1, 0);
  db->addWidget(cmbMaterial, 1, 1);
  db->addWidget(lblHardness, 2, 0);
  db->addWidget(cmbHardness, 2, 1);
  db->addWidget(lblMaterialCondition, 3, 0);
  db->addWidget(cmbMaterialCondition, 3, 1);
  auto* sel = new QGridLayout(selection);
  sel->addWidget(optStockMaterial, 0, 0);
  sel->addWidget(optUserDefinedMaterial, 0, 1);
  sel->addWidget(fraMaterial, 1, 0, 1, 2);
  sel->addWidget(lblUserMaterial, 2, 0);
  sel->addWidget(txtMaterial, 2, 1);

  cmdAccept = new QPushButton("&Accept", this);
  cmdAccept->setObjectName("cmdAccept");
  cmdAccept->setDefault(true);  // Enter
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");  // Esc rejects the dialog
  connect(cmdAccept, &QPushButton::clicked, this, &dlgTitleBlock::cmdAccept_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* middle = new QHBoxLayout;
  middle->addWidget(fraUnits);
  middle->addWidget(shape, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdAccept);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(texts);
  layout->addLayout(middle);
  layout->addWidget(selection);
  layout->addLayout(buttons);

  // The index is -1 when clear() empties a list that had a choice; there is nothing to look up
  // then. The material list below has the same guard.
  connect(cmbMaterialCategory, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) category_chosen();
  });
  connect(cmbMaterial, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) material_chosen();
  });
  // One connection serves both buttons: they share a group, so choosing the user-defined one
  // switches this one off and fires the signal too.
  connect(optStockMaterial, &QRadioButton::toggled, this, [this] { material_source_changed(); });
  connect(optRectangular, &QRadioButton::toggled, this, [this](bool on) { txtPartWidth->setEnabled(on); });
  connect(optRoundStock, &QRadioButton::toggled, this, [this](bool on) { txtPartWidth->setEnabled(!on); });
  // A switch of units toggles both buttons. Only the one going on acts, so the sizes are converted
  // once.
  connect(optInch, &QRadioButton::toggled, this, [this](bool on) {
    if (on) units_chosen("I");
  });
  connect(optMM, &QRadioButton::toggled, this, [this](bool on) {
    if (on) units_chosen("M");
  });
}

// Null before the first show and after a cancel. After Accept the dialog is hidden but still held,
// so a non-null result does not mean it is on screen.
dlgTitleBlock* dlgTitleBlock::loaded() { return the_dialog; }

// Form_Load() runs only for a new dialog; after an Accept the next call reuses the lists with
// their choices. fill() runs each time, so the boxes start from the current title block. The
// result of exec() is not passed on: the caller has to compare the title block to learn whether
// anything changed.
void dlgTitleBlock::show_dialog() {
  if (!the_dialog) {
    the_dialog = new dlgTitleBlock(shell::main_window());
    the_dialog->Form_Load();
  }
  the_dialog->fill();
  the_dialog->exec();
}

// Accept and reject both end here. After a cancel the pointer is cleared at once, so the next
// show_dialog() builds a new dialog instead of reusing one that waits for deletion. The deletion
// is deferred because exec() is still running on this object.
void dlgTitleBlock::done(int result) {
  QDialog::done(result);
  if (result != QDialog::Accepted) {
    // Cancel and the close box unload the dialog and its connection.
    if (the_dialog == this) the_dialog.clear();
    deleteLater();
  }
}

void dlgTitleBlock::Form_Load() {
  // While this is set, fill_details() does not enable the hardness and condition lists. It can be
  // reached from here, since choosing the stored category below runs category_chosen(), which may
  // choose the stored material in turn.
  loading_ = true;
  cmbMaterial->clear();
  cmbMaterialCategory->clear();
  const std::string& wanted = document::title_block().materialcategory;
  try {
    // If the connection does not open, the category list stays empty and the dialog can still be
    // used with a user-defined material.
    if (Utilities::OpenSpeedsFeedsConnection(connection_, Utilities::GetSpeedsFeedsDbPath())) {
      std::string previous;
      bool first = true;
      for (const auto& category : connection_->MillingCategories()) {
        // Only a repeat next to its twin is dropped: A, A, B lists A and B, but A, B, A would list
        // A twice. Rows of one category therefore have to come together. The flag lets an empty
        // first category through, which would otherwise equal the empty start value.
        if (!first && category == previous) continue;
        first = false;
        previous = category;
        add_entry(cmbMaterialCategory, category);
        // Choosing it lists its materials at once.
        if (!wanted.empty() && wanted == category) cmbMaterialCategory->setCurrentIndex(cmbMaterialCategory->count() - 1);
      }
    }
  } catch (...) {
    // The lists keep what they got.
  }
  loading_ = false;
}

void dlgTitleBlock::fill() {
  auto& s = document::title_block();
  // These hold the sizes at full float precision for units_chosen() to convert; the boxes get
  // rounded texts of them.
  sizes_[0] = s.partdimx;
  sizes_[1] = s.partdimy;
  sizes_[2] = s.partdimz;
  (s.roundstock != 0 ? optRoundStock : optRectangular)->setChecked(true);
  txtPartWidth->setEnabled(s.roundstock == 0);
  // This changes the shared title block itself, not a copy, and does so even if the dialog is then
  // cancelled.
  if (s.unitsofmeasure.empty()) s.unitsofmeasure.push_back('I');
  units_ = s.unitsofmeasure;
  {
    QSignalBlocker a(optInch), b(optMM);
    // An exclusive group does not let its checked button be switched off. With exclusivity off,
    // both can end up clear, which happens when the units text is neither "I" nor "M"; Accept then
    // keeps that text.
    optInch->setAutoExclusive(false);
    optMM->setAutoExclusive(false);
    optInch->setChecked(units_ == "I");
    optMM->setChecked(units_ == "M");
    optInch->setAutoExclusive(true);
    optMM->setAutoExclusive(true);
  }
  show_sizes();
  txtDrawingTitle->setText(q(s.drawingtitle));
  txtDesignerName->setText(q(s.designername));
  txtRevision->setText(q(s.drawingrevision));
  txtDate->setText(q(s.drawingdate));
  // Replaces the name that material_chosen() may have put here during loading. The comparison
  // below then picks the source: a stored name equal to the chosen list entry counts as standard
  // material, any other as user-defined. An empty name with nothing chosen in the list also counts
  // as standard.
  txtMaterial->setText(q(s.partmaterial));
  txtMaterial->setCursorPosition(0);  // a long name shows its beginning
  (txtMaterial->text() == cmbMaterial->currentText() ? optStockMaterial : optUserDefinedMaterial)->setChecked(true);
  // Called directly because toggled fires only on a change. In a new dialog opened with a
  // user-defined material, optStockMaterial was off and stays off, so its connection would not
  // run.
  material_source_changed();
}

void dlgTitleBlock::show_sizes() {
  // Inches get five decimals and millimetres four: 1.5 shows as 1.50000, 38.1 as 38.1000. Accept
  // reads the boxes and not sizes_, so the rounded text is what gets stored.
  const char* pattern = units_ == "M" ? "####0.0000" : "##0.00000";
  txtPartLength->setText(q(vb::Format(sizes_[0], pattern)));
  txtPartWidth->setText(q(vb::Format(sizes_[1], pattern)));
  txtPartHeight->setText(q(vb::Format(sizes_[2], pattern)));
}

void dlgTitleBlock::units_chosen(const std::string& units) {
  if (units == units_) return;
  // Any units text but "M" means inches.
  const bool was_mm = units_ == "M";
  // The new name is kept even when no conversion follows. Going from an unknown units text to "I"
  // changes only the name, since both mean inches.
  units_ = units;
  if (was_mm == (units == "M")) return;
  // From the sizes the dialog holds: a size typed before the switch is
  // replaced.
  const double factor = units == "M" ? 25.4 : 1 / 25.4;
  // A size of 2 inches becomes 50.8 mm, and 25.4 mm becomes 1 inch.
  for (float& size : sizes_) size = static_cast<float>(size * factor);
  show_sizes();
}

void dlgTitleBlock::category_chosen() {
  cmbMaterial->clear();
  try {
    if (!connection_) return;
    auto table = connection_->CategoryTable(text_of(cmbMaterialCategory));
    if (!table) return;
    // Has to be set before the list is filled: choosing the stored material in the loop runs
    // material_chosen() at once, and that looks up its rows in this table.
    table_ = *table;
    const std::string& wanted = document::title_block().partmaterial;
    std::string previous;
    bool first = true;
    const auto rows = connection_->MaterialTable(*table_);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      const std::string material = rows.value(r, "Material").value_or("");
      // As with the categories, only neighbouring repeats are dropped. A material can have several
      // rows, one for each hardness or condition, but is listed once.
      if (!first && material == previous) continue;
      first = false;
      previous = material;
      add_entry(cmbMaterial, material);
      if (!wanted.empty() && wanted == material) cmbMaterial->setCurrentIndex(cmbMaterial->count() - 1);
    }
  } catch (...) {
    // What was listed stays.
  }
}

void dlgTitleBlock::material_chosen() {
  material_ = text_of(cmbMaterial);
  // Accept stores the material from this box for both sources, so a choice in the list has to be
  // copied into it.
  txtMaterial->setText(q(material_));
  try {
    if (!connection_ || !table_) return;
    // Kept as a member because fill_details() reads both columns from it.
    material_rows_ = connection_->MaterialRows(*table_, material_);
    if (material_rows_.rows.empty()) return;  // both lists keep their entries
    const auto& s = document::title_block();
    fill_details(cmbMaterialCondition, lblMaterialCondition, "Material Condition", s.materialcondition, true);
    fill_details(cmbHardness, lblHardness, "Hardness", s.parthardness, false);
  } catch (...) {
  }
}

void dlgTitleBlock::fill_details(QComboBox* list, QLabel* label, const char* column, const std::string& setting,
                                 bool conditions) {
  list->clear();
  // The first row decides for the whole column: if it has no value there, the list stays empty and
  // is disabled with its label. Row 0 exists because material_chosen() returns early when there
  // are no rows.
  const auto first = material_rows_.value(0, column);
  if (!first || first->empty()) {
    list->setEnabled(false);
    label->setEnabled(false);
    return;
  }
  if (!loading_) {
    list->setEnabled(true);
    label->setEnabled(true);
  }
  for (size_t r = 0; r < material_rows_.rows.size(); ++r) {
    std::string entry = material_rows_.value(r, column).value_or("");
    if (conditions) {
      // A code without a description row is listed as the code itself.
      const auto description = connection_->ConditionDescription(entry);
      if (description && !description->empty()) entry = *description;
    }
    add_entry(list, entry);
    // The setting is compared with the text as listed, so for a condition it has to match the
    // description, not the code. Accept stores that same text. With no match the list shows no
    // choice.
    if (!setting.empty() && setting == entry) list->setCurrentIndex(list->count() - 1);
  }
}

void dlgTitleBlock::material_source_changed() {
  const bool standard = optStockMaterial->isChecked();
  fraMaterial->setEnabled(standard);
  for (QWidget* w : std::initializer_list<QWidget*>{cmbMaterialCategory, cmbMaterial, cmbHardness,
                                                    cmbMaterialCondition, lblCategory, lblMaterialName, lblHardness,
                                                    lblMaterialCondition})
    w->setEnabled(standard);
  txtMaterial->setEnabled(!standard);
  lblUserMaterial->setEnabled(!standard);
}

// Writes only to the caller's array, so a refusal at the third box leaves the title block
// untouched even though the first two were good. It stops at the first refused box and reports
// that one alone.
bool dlgTitleBlock::read_sizes(float (&sizes)[3]) {
  auto& s = document::title_block();
  struct Box {
    QLineEdit* box;
    const char* field;
    float held;
  } const boxes[] = {{txtPartLength, "Stock X", s.partdimx},
                     {txtPartWidth, "Stock Y", s.partdimy},
                     {txtPartHeight, "Stock Z", s.partdimz}};
  for (int k = 0; k < 3; ++k) {
    const Box& b = boxes[k];
    const std::string text = text_of(b.box);
    if (const auto v = stock_size(text)) {
      sizes[k] = *v;
    } else if (!b.box->isEnabled()) {
      // Round stock has no Y to type: a width it cannot hold keeps the one
      // it has, as a box out of use does in the parameter dialogs.
      sizes[k] = b.held;
    } else {
      support::msg_box(support::refused_number_message(b.field, text, support::NumberNeed::Any, {},
                                                       support::NumberRange::Drawing),
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, "Drawing Title Block");
      // Puts the user back in the refused box with its text selected, so that typing replaces it.
      b.box->setFocus();
      b.box->selectAll();
      return false;
    }
  }
  return true;
}

void dlgTitleBlock::cmdAccept_Click() {
  auto& s = document::title_block();
  auto& files = document::file_state();
  // A size refused keeps the dialog open and stores nothing of it.
  float sizes[3];
  if (!read_sizes(sizes)) return;
  s.partdimx = sizes[0];
  s.partdimy = sizes[1];
  s.partdimz = sizes[2];
  // -1 stands for true here; fill() tests for anything but 0.
  s.roundstock = optRoundStock->isChecked() ? -1 : 0;
  // With neither button checked, the stored units text was one the dialog could not show, and it
  // stays as it is.
  if (optInch->isChecked() || optMM->isChecked()) s.unitsofmeasure = units_;
  s.drawingtitle = text_of(txtDrawingTitle);
  s.designername = text_of(txtDesignerName);
  s.drawingrevision = text_of(txtRevision);
  s.drawingdate = text_of(txtDate);
  s.partmaterial = text_of(txtMaterial);
  s.parthardness = text_of(cmbHardness);
  s.materialcondition = text_of(cmbMaterialCondition);
  s.materialcategory = text_of(cmbMaterialCategory);
  files.systemparamschanged = -1;
  accept();  // hidden, still loaded
  Tesk37_A::full_view(0);
}

namespace frmMain {

// Runs the dialog and then brings the drawing in line with what was accepted. A cancel, or an
// Accept that changed only texts or material, ends at the comparison after the dialog.
void mnuOptionsDrawTitleBlock_Click() {
  try {
    auto& s = document::title_block();
    auto& fmt = document::number_formats();
    // A full copy, taken before the dialog opens: s refers to the shared title block, which Accept
    // overwrites. It is what a refused conversion is undone with.
    const document::TitleBlock before = s;
    const float x = s.partdimx, y = s.partdimy, z = s.partdimz;
    const std::string units = s.unitsofmeasure;
    dlgTitleBlock::show_dialog();
    if (units == s.unitsofmeasure && x == s.partdimx && y == s.partdimy && z == s.partdimz) return;
    if (units != s.unitsofmeasure) {
      // Any units text but "M" means inches: an empty one too (the dialog
      // converted the stock from inches then).
      fmt.unitfactor = document::units_factor(units, s.unitsofmeasure);
      // The drawing with its paths and settings; the stock size is
      // converted already.  A drawing the new units would take out of its
      // range keeps its units, its stock and its title block as they were.
      if (!convert()) {
        s = before;
        Tesk37_A::full_view(0);  // Accept fitted the view to the converted stock
        return;
      }
      // Reached only once the drawing has been converted, so a refused change leaves the number
      // formats alone.
      set_num_formats();
    }
    auto& m = display::markers();
    // The first call needs the old marker position, so it has to come before the marker is moved
    // to the origin. This also happens when only the stock size changed.
    Tesk37_G::DrawPointMarker(m.markerx, m.markery);
    m.markerx = 0;
    m.markery = 0;
    Tesk37_G::DrawPointMarker(m.markerx, m.markery);
    Tesk37_A::full_view(0);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionsDrawTitleBlock_Click");
  }
}

}  // namespace frmMain
