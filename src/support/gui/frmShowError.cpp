/*
 * Shows reports in a single reused window: each report replaces the text, is fitted to the screen,
 * and the window is then shown and brought to the front.
 */
#include "support/gui/frmShowError.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPointer>
#include <QVBoxLayout>

frmShowError& frmShowError::instance() {
  // The pointer turns null if the window is ever deleted, and the next call then builds a new one.
  static QPointer<frmShowError> window;
  if (!window) window = new frmShowError();
  return *window;
}

frmShowError::frmShowError() : txtError_(new QPlainTextEdit(this)) {
  setWindowTitle("Error Report");
  QFont font("Courier New");
  font.setPointSizeF(8.25);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  txtError_->setFont(font);
  txtError_->setReadOnly(true);
  txtError_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtError_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtError_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(txtError_);
  resize(828, 373);
}

void frmShowError::fit_to_screen() {
  QWidget* over = QApplication::activeWindow();
  QScreen* screen = over && over != this ? over->screen() : this->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // On a free area of 800 x 600 this leaves 784 x 552, so a window of 828 x 373 shrinks to 784 x
  // 373.
  const QSize room(free.width() - kFrameSides, free.height() - kFrameTitle);
  if (room.width() < 100 || room.height() < 100) return;  // no sensible screen to fit to
  resize(size().boundedTo(room));
  // The frame as it is, or as it will be once the desktop has framed it.
  const QRect frame = isVisible() && frameGeometry() != geometry()
                          ? frameGeometry()
                          : QRect(pos(), size() + QSize(kFrameSides, kFrameTitle));
  if (!free.contains(frame)) {
    const QRect inner = QRect(QPoint(0, 0), size());
    // Centres by the inner size: 828 x 373 on a free area of 1920 x 1080 at the origin moves to
    // (546, 353).
    move(free.center() - inner.center());
  }
}

void frmShowError::ErrorReport(const std::string& text) {
  // The report's lines end in CR LF; the box shows them as plain lines.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace("\r\n", "\n");
  txtError_->setPlainText(shown);
  // Fitted before show(), so the first showing already has its final size and place.
  fit_to_screen();
  if (!isVisible()) show();
  raise();
  activateWindow();
}
