#pragma once
// The window View Picture shows a picture file in: the picture at its own
// size, scrolled when it is larger than the window, titled with the file's
// name.  Modal; closing it returns to the drawing.
#include <QImage>
#include <string>

#include "platform/rgb_image.h"

class QDialog;
class QWidget;

namespace document {

// The picture as a Qt image of the same pixels.
QImage to_qimage(const platform::RgbImage& picture);
// The window (not yet shown; the caller owns it).
QDialog* make_picture_window(QWidget* parent, const platform::RgbImage& picture, const std::string& file);
// View Picture shows its pictures modally over parent.
void install_picture_window(QWidget* parent);

}  // namespace document
