#!/usr/bin/python3
# Writes the DXF fixtures of the reader tests with ezdxf (Debian's
# python3-ezdxf), a DXF library independent of ours.  Run once; the files
# are committed next to this script.
import os
import ezdxf

here = os.path.dirname(os.path.abspath(__file__))

def save(doc, name):
    doc.saveas(os.path.join(here, name))

for version, name in (("R12", "mixed_r12.dxf"), ("R2000", "mixed_r2000.dxf")):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0, 0), (4, 0))
    msp.add_arc(center=(2, 3), radius=1, start_angle=0, end_angle=90)
    msp.add_circle(center=(2, 3), radius=1)
    msp.add_point((1, 1))
    msp.add_text("HELLO")
    msp.add_point((2, 2))
    # An open 2D polyline with a bulge on its first vertex (a half circle
    # from (0, 5) to (2, 5), counter-clockwise: bulge 1).
    if version == "R12":
        pl = msp.add_polyline2d([(0, 5), (2, 5), (2, 7)])
        pl.vertices[0].dxf.bulge = 1.0
        closed = msp.add_polyline2d([(10, 0), (12, 0), (12, 1)], close=True)
    else:
        msp.add_lwpolyline([(0, 5, 0, 0, 1.0), (2, 5, 0, 0, 0), (2, 7, 0, 0, 0)], format="xyseb")
        # A closed rounded rectangle: 0.5 radius corners as bulges of
        # tan(90/4) = 0.41421356.
        b = 0.41421356237
        msp.add_lwpolyline(
            [(10.5, 0, 0, 0, 0), (11.5, 0, 0, 0, b), (12, 0.5, 0, 0, 0), (12, 1.5, 0, 0, b),
             (11.5, 2, 0, 0, 0), (10.5, 2, 0, 0, b), (10, 1.5, 0, 0, 0), (10, 0.5, 0, 0, b)],
            format="xyseb", close=True)
        msp.add_mtext("NOTE")
        msp.add_spline([(0, 0), (1, 1), (2, 0), (3, 1)])
    # An arc and a circle seen from below: extrusion (0, 0, -1).  In object
    # coordinates the arc has centre (5, 1), radius 2, angles 0 to 90; in the
    # drawing's plane its centre is (-5, 1) and it runs counter-clockwise from
    # 90 to 180 degrees.
    msp.add_arc(center=(5, 1), radius=2, start_angle=0, end_angle=90, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_circle(center=(3, 4), radius=0.5, dxfattribs={"extrusion": (0, 0, -1)})
    # A block with a line, inserted once: the block's entities are not offered.
    blk = doc.blocks.new(name="BOLT")
    blk.add_line((100, 100), (101, 101))
    msp.add_blockref("BOLT", (20, 20))
    save(doc, name)

doc = ezdxf.new("R2000")
save(doc, "empty_r2000.dxf")

# The import's own cases (R2000): lines that chain head to tail, a near
# miss, points with other entities between them, MTEXT before TEXT, a
# clockwise bulge, and a lightweight polyline seen from below.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((1, 1), (0, 0))            # ends at (0, 0): stored turned
msp.add_line((3, 0), (1, 1))            # ends where the last one ended: turned
msp.add_line((5, 5), (3.0000002, 0))    # a near miss: stored as given
msp.add_point((0, 10))
msp.add_mtext("NOTE")
msp.add_point((1, 10))
msp.add_text("LABEL")
msp.add_point((2, 11))
msp.add_lwpolyline([(0, 20, 0, 0, -1.0), (2, 20, 0, 0, 0)], format="xyseb")
# In object coordinates a counter-clockwise half circle from (1, 0) to
# (3, 0); seen from below it runs clockwise from (-1, 0) to (-3, 0).
msp.add_lwpolyline([(1, 0, 0, 0, 1.0), (3, 0, 0, 0, 0)], format="xyseb", dxfattribs={"extrusion": (0, 0, -1)})
save(doc, "import_r2000.dxf")

# Entities that are not the part's outline (R2000), each beside one that
# is: paper space (a title-block frame on a layout), a polygon mesh and a
# polyface mesh, a spline-fit polyline whose frame control points are
# stored as vertices (flag 16) beside the fit vertices on the curve (flag
# 8), and an arc, a circle and a lightweight polyline in planes other than
# the drawing's (extrusion neither (0, 0, 1) nor (0, 0, -1)).
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (4, 0))
psp = doc.layouts.get("Layout1")
psp.add_line((0, 0), (11, 0))
psp.add_lwpolyline([(0, 0), (11, 0), (11, 8.5), (0, 8.5)], close=True)
psp.add_text("TITLE")
mesh = msp.add_polymesh(size=(2, 2))
for m in range(2):
    for n in range(2):
        mesh.set_mesh_vertex((m, n), (m, n, m * n))
face = msp.add_polyface()
face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
fit = msp.add_polyline2d([], dxfattribs={"flags": 4})
# frame control points first, then the fit vertices the curve runs through
for x, y in ((0, 10), (1, 12), (2, 10)):
    fit.append_vertex((x, y), dxfattribs={"flags": 16})
for x, y in ((0, 10), (1, 10.9), (2, 10)):
    fit.append_vertex((x, y), dxfattribs={"flags": 8})
msp.add_arc(center=(5, 1), radius=2, start_angle=0, end_angle=90, dxfattribs={"extrusion": (1, 0, 0)})
msp.add_circle(center=(3, 4), radius=0.5, dxfattribs={"extrusion": (0, 0.6, 0.8)})
msp.add_lwpolyline([(0, 0), (1, 0)], dxfattribs={"extrusion": (0, 0.70710678, 0.70710678)})
msp.add_arc(center=(2, 3), radius=1, start_angle=0, end_angle=90, dxfattribs={"extrusion": (0, 0, 1)})
save(doc, "not_outline_r2000.dxf")

# A plate drawn far from the origin, as survey-based drawings place parts:
# its lower-left corner at (2867612.945, 683412.317), 4.125 wide and 2.75
# high with a 0.5 corner radius at the top right, a bore of radius 0.5
# centred 1 and 1.375 in from the corner, and a slot of two lines and a
# half-circle end.  Its coordinates need more digits than a single holds.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
x0, y0 = 2867612.945, 683412.317
b = 0.41421356237  # a quarter circle
msp.add_lwpolyline(
    [(x0, y0, 0, 0, 0), (x0 + 4.125, y0, 0, 0, 0), (x0 + 4.125, y0 + 2.25, 0, 0, b),
     (x0 + 3.625, y0 + 2.75, 0, 0, 0), (x0, y0 + 2.75, 0, 0, 0)],
    format="xyseb", close=True)
msp.add_circle(center=(x0 + 1, y0 + 1.375), radius=0.5)
msp.add_line((x0 + 2.5, y0 + 0.75), (x0 + 3.25, y0 + 0.75))
msp.add_arc(center=(x0 + 3.25, y0 + 1), radius=0.25, start_angle=-90, end_angle=90)
msp.add_line((x0 + 3.25, y0 + 1.25), (x0 + 2.5, y0 + 1.25))
save(doc, "far_plate_r2000.dxf")
