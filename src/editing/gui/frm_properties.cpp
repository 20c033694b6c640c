#include "editing/gui/frm_properties.h"

#include "editing/gui/prop_list_control.h"
#include "editing/state.h"
#include "support/errors.h"
#include "support/gui/window_parts.h"

frmProperties::frmProperties(QWidget* parent) : QWidget(parent) {
  setObjectName("frmProperties");
  setWindowTitle("Properties");
  PropList1 = new PropListControl(this);
  PropList1->setObjectName("PropList1");
  // One view: the rows in the order the entity lists them, no category rows.
  PropList1->list().ShowTabs(false);
  connect(PropList1, &PropListControl::RequestCapture, this, [this] {
    captured_ = true;
    editing::main_fields().KeyboardCaptured = -1;
  });
  connect(PropList1, &PropListControl::ReleaseCapture, this, [this] {
    captured_ = false;
    editing::main_fields().KeyboardCaptured = 0;
  });
  setMinimumSize(PropList1->minimumSize());
}

frmProperties::~frmProperties() {
  // The list goes after this body, and the focus leaving it would tell
  // this window of a capture released: cut first, let go here.
  QB::DisconnectParts(this);
  if (captured_) editing::main_fields().KeyboardCaptured = 0;
}

frmProperties* frmProperties::find(QWidget* main_window) {
  return main_window ? main_window->findChild<frmProperties*>("frmProperties") : nullptr;
}

void frmProperties::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PropList1->setGeometry(rect());
}

void frmProperties::Clear() {
  objects_.clear();
  PropList1->list().Clear();
  PropList1->update();
}

void frmProperties::AddObject(std::shared_ptr<CSegment> obj) {
  objects_.push_back(obj);
  const std::string name = obj->SegmentName();
  PropList1->list().AddObject(name, std::move(obj));
}

void frmProperties::show_entities(const std::vector<int>& entities) {
  try {
    Clear();
    // The whole selection goes to the list in one step, so the object combo
    // is filled once, not once per entity.
    std::vector<PropList::NamedObject> listed;
    listed.reserve(entities.size());
    objects_.reserve(entities.size());
    for (int n : entities) {
      auto segment = std::make_shared<CSegment>();
      segment->SegmentNumber(n);
      objects_.push_back(segment);
      listed.emplace_back(segment->SegmentName(), std::move(segment));
    }
    PropList1->list().AddObjects(std::move(listed));
  } catch (...) {
    HuntERR31::Report("CState.UpdatePropertyWindow");
  }
}

void frmProperties::select_entity(int entity) { PropList1->list().SelectEntity(entity); }

void frmProperties::follow_drawing() {
  try {
    auto& state = editing::AppState();
    const std::vector<int> listed = state.ListedEntities();
    bool same = listed.size() == objects_.size();
    for (size_t i = 0; same && i < listed.size(); ++i) same = objects_[i]->SegmentNumber() == listed[i];
    if (!same) {
      state.SetUpdatePropertyFlag();
      state.UpdatePropertyWindow();
      return;
    }
    PropList& list = PropList1->list();
    bool shown_changed = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      CSegment& segment = *objects_[i];
      // The name follows the row's type and ends, so an entity whose row is
      // as it was keeps its entry as it is.
      if (segment.MatchesRow()) continue;
      segment.SegmentNumber(segment.SegmentNumber());  // reads the row again
      const std::string name = segment.SegmentName();
      const auto& entries = list.combo().entries;
      if (i < entries.size() && entries[i] != name) list.RenameObject(static_cast<int>(i), name);
      if (list.current_object() == objects_[i]) shown_changed = true;
    }
    if (shown_changed) list.NeedRefresh();
  } catch (...) {
    HuntERR31::Report("frmProperties.follow_drawing");
  }
}
