#pragma once
// With FERROWEN_SHOT_DIR set, the window tests keep pictures of what they
// show there (name.png), to look at what a user sees.
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace testing_support {

inline bool keeping_pictures() { return std::getenv("FERROWEN_SHOT_DIR") != nullptr; }

inline void keep_picture(QWidget* widget, const std::string& name) {
  if (const char* dir = std::getenv("FERROWEN_SHOT_DIR"))
    widget->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

}  // namespace testing_support
