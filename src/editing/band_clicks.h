#pragma once
// The click that opens or closes a docked band (a tool window, a toolbar,
// the snap menu) must not reach the drawing as a pick.  The band events
// record when a band opened or closed; the drawing's mouse handling asks
// here before it acts on a press or a release.
namespace frmMain {

// A band opened: the next press or release on the drawing is dropped however
// late it comes (unless a band closes first), and so is every one within
// the blocking time.
void band_opened();
// A band closed: only the blocking time applies.
void band_closed();

// A press on the drawing: true when it is dropped (less than 0.2 s after a
// band opened or closed, or the first after a band opened); a dropped press
// clears the after-opening flag.
bool drop_press_after_band();
// A release on the drawing: the same with 0.3 s; a dropped release also
// ends the blocking time.
bool drop_release_after_band();

}  // namespace frmMain
