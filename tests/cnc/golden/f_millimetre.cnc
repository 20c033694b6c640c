%
;***************************************************************************
;*   Ferrowen Mill (tm)  Version @VERSION@
;*        RS 274-D CNC CODE
;*  {File Name}:  FLANGE.CNC
;*  {Drawing Title}:  Flange    {Rev}: C
;*  {Designer}:  J. Smith
;*  {Material}:  6061-T6
;*  {Material Shape}:  Round
;*  {Fixture}:  CHUCK    {Units}:  MM  
;*  {SLENGTH}: 100.0  {SWIDTH}: 75.0  {SHEIGHT}: 12.7  {Diameter}:  100.0
;*  Setup==>  {X Start}: 0.0   {Y Start}: 0.0   {Z Start}: 25.0
;*            {X Origin Zero}:  -1
;*            {Y Origin Zero}:  -1
;*            {Z Origin Zero}:  -1
;*  {Creation Date}: 03-05-2024   {Creation Time}: 14:07:09
;*  Created for Stavelock Pro (tm) 2012
;***************************************************************************
;*  Tool Setup
;*  {Tool}:  #1, 6MM 2FL, Diameter = 6
;***************************************************************************
G71
G90
G75
;
;---------------------------------------------------------------------------
;     << Tool #1 code >>
;---------------------------------------------------------------------------
M06 T1
M03 S3000
G00 Z25.0
G00 X10.0 Y10.0
G01 Z-2.5 F1000
G01 X60.0 F2500
G03 X70.0 Y20.0 J10.0
G01 Y45.5
G00 Z25.0
M05
M30
%
