%
;***************************************************************************
;*   Ferrowen Mill (tm)  Version @VERSION@
;*        RS 274-D CNC CODE
;*  {File Name}:  STEP.CNC
;*  {Drawing Title}:  Step    {Rev}: A
;*  {Designer}:  J. Smith
;*  {Material}:  6061-T6
;*  {Material Shape}:  Round
;*  {Fixture}:  CHUCK    {Units}:  INCH
;*  {PART LENGTH}: 2.0  {O.D.}: 2.0  {I.D.}:  0.0
;*  {{Z ORIGIN ZERO}:  1
;*  Setup==>  {X Start}: 1.055   {Z Start}: 0.5
;*  {Creation Date}: 03-05-2024   {Creation Time}: 14:07:09
;*  Created for Corvale Pro (tm) 2012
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
G00 X1.055 Z0.0
G01 X0.53 F80
G01 Z-0.97
G01 X0.75
G03 X0.78 Z-1.0 K-0.03
G01 Z-2.0
G01 X1.055
M05
M30
%
