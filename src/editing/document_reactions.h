#pragma once
// Fills in the document's reactions to a drawing it empties, replaces or
// converts into other units (document::drawing_reactions): the editing
// state, the marker cross, the cursor read-out and the view follow.  Run
// at start-up (editing::install_commands) and by the tests' start; running
// it again changes nothing.
namespace editing {
void connect_document_reactions();
}  // namespace editing
