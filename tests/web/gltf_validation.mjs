// The glTF files orvview writes, checked by the Khronos glTF validator: no
// error and no warning for the example house, the bracket drawn by a current
// CAD program (-M) and a model of thousands of faces, as .gltf and as .glb.
//
//   node gltf_validation.mjs TARNOVEX ORVVIEW ORVDUMP SOURCE_DIR SCRATCH_DIR
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import validator from "gltf-validator";
import { convert, dumpSummary, programs, solidArrayDxf } from "./drawings.mjs";

const p = programs(process.argv.slice(2));
const arrayDxf = path.join(p.scratch, "solid-array.dxf");
fs.writeFileSync(arrayDxf, solidArrayDxf(60, 50));

const models = [
  { name: "house", dxf: path.join(p.source, "examples/house.dxf"), switches: [] },
  { name: "bracket", dxf: path.join(p.source, "examples/bracket-r2000.dxf"), switches: ["-M"] },
  { name: "solid-array", dxf: arrayDxf, switches: [] },
];

for (const model of models) {
  for (const extension of ["gltf", "glb"]) {
    test(`${model.name}.${extension} has no error and no warning`, async () => {
      const file = convert(p, model.dxf, model.name, `${model.name}.${extension}`, model.switches);
      const bytes = new Uint8Array(fs.readFileSync(file));
      const report = await validator.validateBytes(bytes, { uri: path.basename(file) });
      const messages = JSON.stringify(report.issues.messages, null, 1);
      assert.equal(report.issues.numErrors, 0, messages);
      assert.equal(report.issues.numWarnings, 0, messages);
      // What the file holds, as the validator counts it.
      assert.equal(report.info.version, "2.0");
      assert.ok(report.info.drawCallCount >= 1);
    });
  }
}

test("the model of thousands of faces has them all as triangles", async () => {
  const file = convert(p, arrayDxf, "solid-array", "solid-array.glb");
  const counts = dumpSummary(p, path.join(p.scratch, "solid-array.orv"));
  assert.equal(counts.faces, 3000);
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)));
  // Each face a prism of 4 corners: base and top 2 triangles each, 4 walls of 2.
  assert.equal(report.info.totalTriangleCount, counts.faces * 12);
});
