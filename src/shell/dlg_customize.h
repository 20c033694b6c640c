#pragma once
// The toolbar control's customise dialog ("Customize"): which toolbars and
// tool windows are open, and which buttons each toolbar shows.  The
// choices take effect on OK and are kept with the layout.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace shell {

class ToolbarControl;

class dlgCustomize : public QDialog {
  Q_OBJECT

 public:
  dlgCustomize(ToolbarControl& control, QWidget* parent = nullptr);

  // The bars and tool windows, ticked when open.
  QListWidget* lstBars;
  // The buttons of the bar chosen in lstBars, ticked when shown.
  QListWidget* lstTools;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  // Applies the ticks to the control (what OK does before closing).
  void apply();

 private:
  ToolbarControl& control_;
  // The ticks of every bar's buttons, kept while another bar is chosen.
  QHash<QString, QHash<QString, bool>> shown_;
  void show_tools_of(const QString& bar);
};

}  // namespace shell
