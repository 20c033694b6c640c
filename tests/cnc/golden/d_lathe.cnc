%
;***************************************************************************
;*   Ferrowen Mill (tm)  Version @VERSION@
;*        RS 274-D CNC CODE
;*  {File Name}:  SHAFT.CNC
;*  {Drawing Title}:  Shaft    {Rev}: A
;*  {Designer}:  J. Smith
;*  {Material}:  1018 Steel
;*  {Material Shape}:  Round
;*  {Fixture}:  CHUCK    {Units}:  INCH
;*  {PART LENGTH}: 3.0  {O.D.}: 1.5  {I.D.}:  0.0
;*  {{Z ORIGIN ZERO}:  1
;*  Setup==>  {X Start}: 1.0   {Z Start}: 0.5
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
M03 S800
G00 X1.0 Z0.25
G01 X0.75 F50
G01 Z-1.5
G01 X1.0
G00 Z0.25
G01 X0.5 F40
G02 X0.0 Z-0.25 K-0.5
G00 X1.0 Z0.5
G00 Z-0.5
G81 X0.0 Y0.0 Z-0.5 F20
G00 X1.0
M05
M30
%
