-- Speeds-and-feeds database of Ferrowen Mill.
--
-- The build turns this file into SpeedsFeeds.db (SQLite).  The figures are
-- typical published starting values for milling: surface cutting speed in
-- feet per minute and chip load per tooth in thousandths of an inch, for a
-- cutter of about 1/2 inch at a moderate depth of cut.  They are where a
-- machinist starts, not limits: rigidity, coolant, stick-out and the cutter
-- maker's own tables come first.
--
-- Layout:
--   MaterialCategory   one row per category; "Table Name" names its table
--   <category table>   one row per material, hardness and condition, with
--                      Tool_<kind>_<tool material> (ft/min) and
--                      FeedMin_/FeedMax_<kind>_<tool material> (0.001 in/tooth)
--                      for the kinds End, Face, Slot and the tool materials
--                      HSS and Carbide
--   MaterialCodes      condition codes and their descriptions

BEGIN TRANSACTION;

CREATE TABLE MaterialCategory (
  "Material Category" TEXT NOT NULL,
  Milling INTEGER NOT NULL,          -- 1 true, 0 false
  "Table #" INTEGER NOT NULL,
  "Table Name" TEXT NOT NULL
);

INSERT INTO MaterialCategory VALUES
  ('Alluminum Alloys',              1, 1, 'Aluminum'),
  ('Free Machining Carbon Steels',  1, 2, 'FreeMachiningSteel'),
  ('Carbon And Alloy Steels',       1, 3, 'AlloySteel'),
  ('Stainless Steels',              1, 4, 'StainlessSteel'),
  ('Cast Irons',                    1, 5, 'CastIron'),
  ('Copper Alloys',                 1, 6, 'CopperAlloy'),
  ('Plastics',                      1, 7, 'Plastic');

CREATE TABLE MaterialCodes (
  ConditionCode TEXT NOT NULL,
  Description TEXT NOT NULL
);

INSERT INTO MaterialCodes VALUES
  ('CD',  'Cold Drawn'),
  ('HR',  'Hot Rolled'),
  ('A',   'Annealed'),
  ('N',   'Normalized'),
  ('QT',  'Quenched And Tempered'),
  ('ST',  'Solution Treated'),
  ('STA', 'Solution Treated And Aged'),
  ('AC',  'As Cast'),
  ('EX',  'Extruded');

-- Base figures for an end mill, one row per row of a material table.  Face
-- mills run about 10 % faster with half again the chip load; slot
-- (side-and-face) mills at about 80 % of the speed and three quarters of the
-- chip load.  The material tables are derived from these rows below.
CREATE TEMP TABLE base (
  tbl TEXT, Material TEXT, Hardness INTEGER, Cond TEXT,
  sfm_hss REAL, sfm_carbide REAL, chip_min REAL, chip_max REAL
);

INSERT INTO base VALUES
  -- Aluminium
  ('Aluminum', 'Wrought Aluminum Alloys 5000 6000 7000 Series', 95,  'CD',  600, 1200, 2.0, 6.0),
  ('Aluminum', 'Wrought Aluminum Alloys 5000 6000 7000 Series', 95,  'STA', 550, 1100, 2.0, 6.0),
  ('Aluminum', 'Wrought Aluminum Alloys 2000 Series',           120, 'STA', 500, 1000, 2.0, 5.0),
  ('Aluminum', 'Cast Aluminum Alloys',                          70,  'AC',  500,  900, 2.0, 5.0),
  -- Free-machining carbon steels
  ('FreeMachiningSteel', '12L14 Leaded',                160, 'CD', 150, 450, 1.5, 4.0),
  ('FreeMachiningSteel', '1117 1118 1215 Resulfurized', 150, 'HR', 140, 400, 1.5, 4.0),
  ('FreeMachiningSteel', '1117 1118 1215 Resulfurized', 175, 'CD', 130, 380, 1.5, 4.0),
  -- Carbon and alloy steels
  ('AlloySteel', '1018 1020 Low Carbon',  125, 'HR', 110, 350, 1.0, 3.5),
  ('AlloySteel', '1018 1020 Low Carbon',  150, 'CD', 100, 330, 1.0, 3.5),
  ('AlloySteel', '1045 Medium Carbon',    180, 'N',   85, 300, 1.0, 3.0),
  ('AlloySteel', '4140 4340 Alloy',       200, 'A',   75, 280, 1.0, 3.0),
  ('AlloySteel', '4140 4340 Alloy',       300, 'QT',  50, 200, 0.8, 2.5),
  ('AlloySteel', 'A2 D2 O1 Tool Steel',   220, 'A',   50, 200, 0.8, 2.5),
  -- Stainless steels
  ('StainlessSteel', '303 416 Free Machining',          180, 'A',   100, 350, 1.0, 3.0),
  ('StainlessSteel', '304 316 Austenitic',              160, 'A',    60, 250, 1.0, 3.0),
  ('StainlessSteel', '304 316 Austenitic',              240, 'CD',   50, 220, 0.8, 2.5),
  ('StainlessSteel', '17-4 PH Precipitation Hardening', 330, 'STA',  40, 180, 0.8, 2.0),
  -- Cast irons
  ('CastIron', 'Gray Cast Iron',    190, 'AC', 80, 320, 2.0, 5.0),
  ('CastIron', 'Gray Cast Iron',    230, 'AC', 65, 270, 1.5, 4.0),
  ('CastIron', 'Ductile Cast Iron', 200, 'AC', 70, 280, 1.5, 4.0),
  -- Copper alloys: brass and bronze
  ('CopperAlloy', 'Free Cutting Brass C360',  80, 'CD', 300, 800, 2.0, 6.0),
  ('CopperAlloy', 'Naval Brass C464',        120, 'CD', 200, 600, 2.0, 5.0),
  ('CopperAlloy', 'Bearing Bronze C932',      65, 'AC', 250, 650, 2.0, 5.0),
  ('CopperAlloy', 'Aluminum Bronze C954',    170, 'AC', 110, 350, 1.5, 4.0),
  ('CopperAlloy', 'Pure Copper C110',         45, 'CD', 250, 700, 1.5, 4.0),
  -- Plastics (no Brinell hardness)
  ('Plastic', 'Acetal',                 NULL, 'EX', 600, 1000, 3.0, 8.0),
  ('Plastic', 'Nylon',                  NULL, 'EX', 500,  900, 3.0, 8.0),
  ('Plastic', 'Acrylic',                NULL, 'EX', 400,  800, 2.0, 6.0),
  ('Plastic', 'Polycarbonate',          NULL, 'EX', 500,  900, 2.0, 6.0),
  ('Plastic', 'HDPE UHMW Polyethylene', NULL, 'EX', 600, 1000, 3.0, 9.0);

-- One wide table per category, all with the same columns.
CREATE TABLE Aluminum (
  Material TEXT NOT NULL, Hardness INTEGER, "Material Condition" TEXT,
  Tool_End_HSS REAL, FeedMin_End_HSS REAL, FeedMax_End_HSS REAL,
  Tool_End_Carbide REAL, FeedMin_End_Carbide REAL, FeedMax_End_Carbide REAL,
  Tool_Face_HSS REAL, FeedMin_Face_HSS REAL, FeedMax_Face_HSS REAL,
  Tool_Face_Carbide REAL, FeedMin_Face_Carbide REAL, FeedMax_Face_Carbide REAL,
  Tool_Slot_HSS REAL, FeedMin_Slot_HSS REAL, FeedMax_Slot_HSS REAL,
  Tool_Slot_Carbide REAL, FeedMin_Slot_Carbide REAL, FeedMax_Slot_Carbide REAL
);
CREATE TABLE FreeMachiningSteel AS SELECT * FROM Aluminum WHERE 0;
CREATE TABLE AlloySteel AS SELECT * FROM Aluminum WHERE 0;
CREATE TABLE StainlessSteel AS SELECT * FROM Aluminum WHERE 0;
CREATE TABLE CastIron AS SELECT * FROM Aluminum WHERE 0;
CREATE TABLE CopperAlloy AS SELECT * FROM Aluminum WHERE 0;
CREATE TABLE Plastic AS SELECT * FROM Aluminum WHERE 0;

CREATE TEMP VIEW derived AS
SELECT rowid AS n, tbl, Material, Hardness, Cond,
  sfm_hss AS te_h, chip_min AS fne_h, chip_max AS fxe_h,
  sfm_carbide AS te_c, chip_min AS fne_c, chip_max AS fxe_c,
  round(sfm_hss * 1.1) AS tf_h, round(chip_min * 1.5, 1) AS fnf_h, round(chip_max * 1.5, 1) AS fxf_h,
  round(sfm_carbide * 1.1) AS tf_c, round(chip_min * 1.5, 1) AS fnf_c, round(chip_max * 1.5, 1) AS fxf_c,
  round(sfm_hss * 0.8) AS ts_h, round(chip_min * 0.75, 1) AS fns_h, round(chip_max * 0.75, 1) AS fxs_h,
  round(sfm_carbide * 0.8) AS ts_c, round(chip_min * 0.75, 1) AS fns_c, round(chip_max * 0.75, 1) AS fxs_c
FROM base;

INSERT INTO Aluminum SELECT Material, Hardness, Cond, te_h, fne_h, fxe_h, te_c, fne_c, fxe_c, tf_h, fnf_h, fxf_h, tf_c, fnf_c, fxf_c, ts_h, fns_h, fxs_h, ts_c, fns_c, fxs_c FROM derived WHERE tbl = 'Aluminum' ORDER BY n;
INSERT INTO FreeMachiningSteel SELECT Material, Hardness, Cond, te_h, fne_h, fxe_h, te_c, fne_c, fxe_c, tf_h, fnf_h, fxf_h, tf_c, fnf_c, fxf_c, ts_h, fns_h, fxs_h, ts_c, fns_c, fxs_c FROM derived WHERE tbl = 'FreeMachiningSteel' ORDER BY n;
INSERT INTO AlloySteel SELECT Material, Hardness, Cond, te_h, fne_h, fxe_h, te_c, fne_c, fxe_c, tf_h, fnf_h, fxf_h, tf_c, fnf_c, fxf_c, ts_h, fns_h, fxs_h, ts_c, fns_c, fxs_c FROM derived WHERE tbl = 'AlloySteel' ORDER BY n;
INSERT INTO StainlessSteel SELECT Material, Hardness, Cond, te_h, fne_h, fxe_h, te_c, fne_c, fxe_c, tf_h, fnf_h, fxf_h, tf_c, fnf_c, fxf_c, ts_h, fns_h, fxs_h, ts_c, fns_c, fxs_c FROM derived WHERE tbl = 'StainlessSteel' ORDER BY n;
INSERT INTO CastIron SELECT Material, Hardness, Cond, te_h, fne_h, fxe_h, te_c, fne_c, fxe_c, tf_h, fnf_h, fxf_h, tf_c, fnf_c, fxf_c, ts_h, fns_h, fxs_h, ts_c, fns_c, fxs_c FROM derived WHERE tbl = 'CastIron' ORDER BY n;
INSERT INTO CopperAlloy SELECT Material, Hardness, Cond, te_h, fne_h, fxe_h, te_c, fne_c, fxe_c, tf_h, fnf_h, fxf_h, tf_c, fnf_c, fxf_c, ts_h, fns_h, fxs_h, ts_c, fns_c, fxs_c FROM derived WHERE tbl = 'CopperAlloy' ORDER BY n;
INSERT INTO Plastic SELECT Material, Hardness, Cond, te_h, fne_h, fxe_h, te_c, fne_c, fxe_c, tf_h, fnf_h, fxf_h, tf_c, fnf_c, fxf_c, ts_h, fns_h, fxs_h, ts_c, fns_c, fxs_c FROM derived WHERE tbl = 'Plastic' ORDER BY n;

COMMIT;
