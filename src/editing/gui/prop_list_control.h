#pragma once
// The property list as a window: the object combo, the tab strip, the list
// area with its scroll bar and in-place edit field, and the description
// pane.  The rows are painted by the list itself (PropList, through the list
// area as its canvas); this widget shows the list's state and hands it the
// user's clicks, keys, choices and commits.
//
// The edit field owns the keyboard only while it shows and the focus is in
// the list: RequestCapture when the field shows over a row with the focus
// here or the focus comes back to it, ReleaseCapture when the field hides or
// the focus leaves for another window, so the main window's shortcut keys
// never stay dead.  Enter commits the field; so does leaving it with its
// text changed.  A refused value beeps, its reason is shown in a message
// (once, quoting what was typed), and the field shows the row's value
// again.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "editing/prop_list.h"

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QTabBar;

namespace editing_gui {
class ListArea;
class FieldEdit;
}  // namespace editing_gui

class PropListControl : public QWidget, private PropListView {
  Q_OBJECT

 public:
  explicit PropListControl(QWidget* parent = nullptr);
  ~PropListControl() override;

  // The list's behaviour and state.
  PropList& list() { return *list_; }

  QComboBox* cboObject;
  QTabBar* TabStrip;
  QWidget* tabBox;
  QScrollBar* VScroll;
  QWidget* txtField;
  QFrame* picDesc;
  QLabel* lblName;
  QLabel* lblDescription;

  // The text now in the edit field.
  QString field_text() const;

 signals:
  void RequestCapture();
  void ReleaseCapture();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class editing_gui::ListArea;
  friend class editing_gui::FieldEdit;

  void ArrangeControls();
  void combo_changed() override;
  void scroll_bar_changed() override;
  void edit_field_changed() override;
  void description_changed() override;
  void switches_changed() override;

  // From the list area and the edit field.
  void commit_on_enter();
  void commit_on_leaving();
  // A refused value: its reason in a message box titled "Properties".
  void tell_refusal(const std::string& why);
  void focus_moved_in();
  void focus_moved_out();
  bool focus_within() const;
  void request_capture();
  void release_capture();

  editing_gui::ListArea* area_;
  editing_gui::FieldEdit* field_;
  std::unique_ptr<PropList> list_;
  bool committing_ = false;
  uint32_t text_set_ = 0;
  uint32_t combo_generation_ = 0;  // of the entries cboObject shows
  bool captured_ = false;
};
