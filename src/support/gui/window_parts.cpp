/*
 * Cuts connections from descendants at any depth to window, leaving their others.
 */
#include "support/gui/window_parts.h"

#include <QObject>

namespace QB {

void DisconnectParts(QObject* window) {
  for (QObject* part : window->findChildren<QObject*>()) QObject::disconnect(part, nullptr, window, nullptr);
}

}  // namespace QB
