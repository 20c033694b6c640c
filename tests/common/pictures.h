#pragma once
// With FERROWEN_SHOT_DIR set, the window tests keep pictures of what they
// show there (name.png), to look at what a user sees.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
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

// The whole screen as the user sees it, windows over windows (on a real
// display; offscreen it is blank).
inline void keep_screen_picture(const std::string& name) {
  if (const char* dir = std::getenv("FERROWEN_SHOT_DIR"))
    if (QScreen* screen = QGuiApplication::primaryScreen())
      screen->grabWindow(0).save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

}  // namespace testing_support
