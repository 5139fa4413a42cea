// Drawings and programs shared by the checks in this folder: they convert
// DXF text with the built tarnovex and write its ORV model with orvview.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

// The paths the build passes: tarnovex, orvview, orvdump, the source folder
// and a scratch folder for what the checks write.
export function programs(argv) {
  const [tarnovex, orvview, orvdump, source, scratch] = argv;
  fs.mkdirSync(scratch, { recursive: true });
  return { tarnovex, orvview, orvdump, source, scratch };
}

// Converts `dxf` (a path) into `orv` and writes `output` from it; returns the
// output's path.
export function convert(p, dxf, name, output, switches = []) {
  const orv = path.join(p.scratch, name + ".orv");
  execFileSync(p.tarnovex, [dxf, orv, ...switches]);
  const out = path.join(p.scratch, output);
  execFileSync(p.orvview, [orv, "-o", out]);
  return out;
}

// A block of one extruded SOLID and a LINE, inserted as a `columns` x `rows`
// array: a model of columns x rows faces (6 records each) and as many chains
// (2 records each), in the colours of two layers.
export function solidArrayDxf(columns, rows) {
  const spacing = 100;
  const groups = [
    "0", "SECTION", "2", "HEADER",
    "9", "$EXTMIN", "10", "0", "20", "0",
    "9", "$EXTMAX", "10", String(columns * spacing), "20", String(rows * spacing),
    "0", "ENDSEC",
    "0", "SECTION", "2", "TABLES",
    "0", "TABLE", "2", "LAYER", "70", "2",
    "0", "LAYER", "2", "0", "70", "0", "62", "3", "6", "CONTINUOUS",
    "0", "LAYER", "2", "EDGE", "70", "0", "62", "5", "6", "CONTINUOUS",
    "0", "ENDTAB", "0", "ENDSEC",
    "0", "SECTION", "2", "BLOCKS",
    "0", "BLOCK", "8", "0", "2", "CELL", "70", "0", "10", "0", "20", "0",
    "0", "SOLID", "8", "0", "10", "10", "20", "10", "11", "80", "21", "10",
    "12", "10", "22", "60", "13", "80", "23", "60", "39", "40",
    "0", "LINE", "8", "EDGE", "10", "0", "20", "90", "11", "90", "21", "90",
    "0", "ENDBLK", "0", "ENDSEC",
    "0", "SECTION", "2", "ENTITIES",
    "0", "INSERT", "8", "0", "2", "CELL", "10", "0", "20", "0",
    "70", String(columns), "71", String(rows), "44", String(spacing), "45", String(spacing),
    "0", "ENDSEC", "0", "EOF",
  ];
  return groups.join("\r\n") + "\r\n";
}

// The chain, face and record counts and the colour codes of an ORV file, as
// orvdump reads them.
export function dumpSummary(p, orv) {
  const text = execFileSync(p.orvdump, [orv], { maxBuffer: 1 << 30 }).toString();
  const summary = text.match(/^summary: chains (\d+), faces (\d+), records (\d+)/m);
  const colours = new Set();
  for (const m of text.matchAll(/ colour (\d+) /g)) colours.add(Number(m[1]));
  return {
    chains: Number(summary[1]),
    faces: Number(summary[2]),
    records: Number(summary[3]),
    colourCodes: [...colours].sort((a, b) => a - b),
  };
}
