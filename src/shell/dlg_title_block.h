#pragma once
// The drawing title block dialog "Drawing Title Block": title, designer,
// revision, date, units, the stock's shape and size, and the part material,
// typed freely or chosen from the speeds-and-feeds database as a category,
// a material, a hardness and a condition (the tool chest later looks up
// cutting speeds and feeds with exactly these).
//
// The dialog is made on first use; Accept only hides it, so that its lists
// and its database connection serve the next opening; Cancel or the close
// box unloads it.
#include <QDialog>
#include <optional>
#include <string>

#include "platform/sqlite_db.h"
#include "toolpath/speeds_feeds.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgTitleBlock : public QDialog {
  Q_OBJECT

 public:
  explicit dlgTitleBlock(QWidget* parent = nullptr);

  // Fills the dialog from the settings and shows it modally (making and
  // loading it first when it is not loaded).
  static void show_dialog();
  // The loaded dialog (nullptr when it is not loaded).
  static dlgTitleBlock* loaded();

  // The loading of the window: the database and the category list.
  void Form_Load();
  // Fills the controls from the settings (what show_dialog does before
  // showing it).
  void fill();
  // Accept: stores the dialog into the settings, or, for a stock size
  // read_sizes refuses, nothing.
  void cmdAccept_Click();

  QLineEdit *txtDrawingTitle, *txtDesignerName, *txtRevision, *txtDate;
  QGroupBox* fraUnits;
  QRadioButton *optInch, *optMM;
  QRadioButton *optRoundStock, *optRectangular;
  QLineEdit *txtPartLength, *txtPartWidth, *txtPartHeight;
  QRadioButton *optStockMaterial, *optUserDefinedMaterial;
  QLabel* lblUserMaterial;
  QLineEdit* txtMaterial;
  QGroupBox* fraMaterial;
  QLabel *lblCategory, *lblMaterialName, *lblHardness, *lblMaterialCondition;
  QComboBox *cmbMaterialCategory, *cmbMaterial, *cmbHardness, *cmbMaterialCondition;
  QPushButton *cmdAccept, *cmdCancel;

 protected:
  void done(int result) override;

 private:
  std::optional<Utilities::SpeedsFeedsConnection> connection_;
  std::optional<Utilities::MaterialTableName> table_;
  std::string material_;          // the material last chosen
  platform::SqliteRows material_rows_;
  float sizes_[3] = {0, 0, 0};    // the stock sizes being edited
  std::string units_;             // the units they are in
  bool loading_ = false;

  void category_chosen();
  void material_chosen();
  void fill_details(QComboBox* list, QLabel* label, const char* column, const std::string& setting, bool conditions);
  void material_source_changed();
  void units_chosen(const std::string& units);
  void show_sizes();
  // The three stock sizes Accept stores: each box's leading number (0 when
  // it has none).  A size beyond what a drawing holds is refused with a
  // message naming the box ("Stock X", "Stock Y", "Stock Z") and quoting
  // it, the box gets the focus, and false comes back.  The Y box that
  // round stock disables is never refused: such a width keeps the stock's.
  bool read_sizes(float (&sizes)[3]);
};

namespace frmMain {
// Options > Drawing Title Block: the dialog, then, when the units or the
// stock size changed, the drawing converted to the new units (its
// entities, paths and settings: frmMain::convert), the marker back at the
// origin and a full view.  A conversion refused because a value would
// leave the drawing's range leaves the title block as it was before the
// dialog.
void mnuOptionsDrawTitleBlock_Click();
}  // namespace frmMain
