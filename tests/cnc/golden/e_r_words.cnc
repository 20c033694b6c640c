%
;***************************************************************************
;*   Ferrowen Mill (tm)  Version @VERSION@
;*        RS 274-D CNC CODE
;*  {File Name}:  ARCS.CNC
;*  {Drawing Title}:  Bracket    {Rev}: B
;*  {Designer}:  J. Smith
;*  {Material}:  6061-T6
;*  {Material Shape}:  Rectangular
;*  {Fixture}:  CLAMPS   {Units}:  INCH
;*  {SLENGTH}: 4.0  {SWIDTH}: 3.0  {SHEIGHT}: 0.5
;*  Setup==>  {X Start}: 0.0   {Y Start}: 0.0   {Z Start}: 1.0
;*            {X Origin Zero}:  -1
;*            {Y Origin Zero}:  -1
;*            {Z Origin Zero}:  -1
;*  {Creation Date}: 03-05-2024   {Creation Time}: 14:07:09
;*  Created for Stavelock Pro (tm) 2012
;***************************************************************************
;*  Tool Setup
;*  {Tool}:  #1, 1/4 END MILL, Diameter = 0.25
;***************************************************************************
G70
G90
G75
;
;---------------------------------------------------------------------------
;     << Tool #1 code >>
;---------------------------------------------------------------------------
M06 T1
M03 S1200
G00 Z1.0
G00 X3.0 Y2.0
G01 Z-0.1 F50
G03 X1.0 R1.0 F100
G03 X2.0 Y3.0 R-1.0
G02 J-1.0
G02 Y1.0 R1.0
G02 X3.0 Y2.0 R-1.0
G00 Z1.0
M05
M30
%
