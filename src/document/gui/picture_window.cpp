/*
 * Turns raw RGB pixels into a Qt image and shows it in a scrollable dialog. install_picture_window
 * stores a function that builds the dialog, runs it modally and deletes it on return. The pixels
 * are copied on the way, so the window does not depend on the caller's picture.
 */
#include "document/gui/picture_window.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "document/picture_commands.h"

namespace document {

QImage to_qimage(const platform::RgbImage& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB888);
  // A source row is packed: 5 pixels take 15 bytes, while Qt aligns the image line to 16, so one
  // block copy would skew the picture.
  const std::size_t row = std::size_t(3) * picture.width;
  for (int y = 0; y < picture.height; ++y)  // image lines may be padded
    std::copy_n(picture.rgb.data() + row * y, row, image.scanLine(y));
  return image;
}

QDialog* make_picture_window(QWidget* parent, const platform::RgbImage& picture, const std::string& file) {
  auto* w = new QDialog(parent);
  w->setObjectName("frmPicture");
  w->setWindowTitle(QFileInfo(QString::fromStdString(file)).fileName());
  auto* label = new QLabel;
  label->setObjectName("imgPicture");
  label->setPixmap(QPixmap::fromImage(to_qimage(picture)));
  auto* area = new QScrollArea(w);
  area->setWidget(label);
  area->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area);
  // A 640 x 480 picture opens at 644 x 484; one of 2000 x 1000 is held to 1200 x 900 and scrolls.
  w->resize(std::min(picture.width + 4, 1200), std::min(picture.height + 4, 900));
  return w;
}

void install_picture_window(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  show_picture_window() = [owner](const platform::RgbImage& picture, const std::string& file) {
    std::unique_ptr<QDialog> w(make_picture_window(owner, picture, file));
    w->exec();
  };
}

}  // namespace document
