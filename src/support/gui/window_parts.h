#pragma once
// A window's parts outlive its own destructor: Qt deletes them with the
// base widget, after the window's members are gone.  Deleting or hiding a
// part that has the focus, or a part that empties itself on the way out
// (a viewer letting its document go, a list clearing its rows), still
// emits signals, and a connection made with the window as its context is
// only cut when the window's QObject part is destroyed, last of all.  So a
// window whose handlers read its members cuts those connections first.
class QObject;

namespace QB {

// Cuts every connection from a signal of window's descendants to window
// (slots and functors with window as their context).  Called at the start
// of the window's destructor, while the window is still whole.
void DisconnectParts(QObject* window);

}  // namespace QB
