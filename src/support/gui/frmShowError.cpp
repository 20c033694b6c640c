#include "support/gui/frmShowError.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

frmShowError& frmShowError::instance() {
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

void frmShowError::ErrorReport(const std::string& text) {
  // The report's lines end in CR LF; the box shows them as plain lines.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace("\r\n", "\n");
  txtError_->setPlainText(shown);
  if (!isVisible()) show();
  raise();
  activateWindow();
}
