%
;***************************************************************************
;*   Ferrowen Mill (tm)  Version @VERSION@
;*        RS 274-D CNC CODE
;*  {File Name}:  ABSC.CNC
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
G00 X0.5 Y0.5 Z1.0
G01 X0.5 Y0.5 Z-0.1 F50
G01 X2.5 Y0.5 Z-0.1 F100
G03 X3.0 Y1.0 Z-0.1 I2.5 J1.0
G01 X3.0 Y2.0 Z-0.1
G00 Z1.0
M05
M30
%
