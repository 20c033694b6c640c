#pragma once
// Zooming the view to a rectangle of the drawing and to the drawing's
// extents.  The world window the picture shows is the view centre plus and
// minus viewsize * aspectx across and viewsize * aspecty up (the view
// fields of document::settings()).
namespace frmMain {

// Fits the view to the rectangle with corners (MouseDownX, MouseDownY) and
// (MouseMoveX, MouseMoveY), the axis on which it is relatively larger
// deciding; a rectangle larger than the view zooms out only with
// allowZoomOut.  The zoom stops at 64 times the full view.  The view is then
// centred on the rectangle (Tesk37_A::set_view_center, which redraws).
// A view of no size (before the first full view) changes nothing.
void zoomwindow(double MouseDownX, double MouseDownY, double MouseMoveX, double MouseMoveY, bool allowZoomOut = false);

// Zoom Extents: the extents of every entity and path element with a margin
// of 5 % of their width and height on each side, zooming out as well as in;
// nothing when the extents have no width or no height.
void mnuViewZoomExtents();

}  // namespace frmMain
