// The page orvview writes, opened in headless Chromium: the example house
// shows without a console error, in the model's colours where the model is,
// every control changes the picture, and a model of a million records is
// drawn in the same two draw calls. Takes the screenshot of the house page.
//
//   node page_test.mjs TARNOVEX ORVVIEW ORVDUMP SOURCE_DIR SCRATCH_DIR
//
// Exits with 77 (skipped) when there is no chromium on the PATH.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { convert, dumpSummary, programs, solidArrayDxf } from "./drawings.mjs";

function onPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return null;
}

const chromiumPath = onPath("chromium");
if (!chromiumPath) {
  console.log("SKIP: no chromium on the PATH, so the page is not opened");
  process.exit(77);
}
const { chromium } = await import("playwright-core");

const p = programs(process.argv.slice(2));
const palette = [
  [255, 0, 0], [255, 255, 0], [0, 255, 0], [0, 255, 255], [0, 0, 255], [255, 0, 255],
  [255, 255, 255], [128, 128, 128],
];
const paletteOf = (code) => palette[code >= 7 && code <= 13 ? code - 7 : 7];

let userData;
let browser;
const consoleErrors = [];

before(async () => {
  // A fresh profile each run; software WebGL, since there is no GPU.
  userData = fs.mkdtempSync(path.join(os.tmpdir(), "orvview-page-"));
  browser = await chromium.launchPersistentContext(userData, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 800, height: 600 },
    args: [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    ],
  });
  // Every draw call of a frame is counted, to show how the page draws.
  await browser.addInitScript(() => {
    window.drawCalls = 0;
    const proto = WebGLRenderingContext.prototype;
    for (const name of ["drawArrays", "drawElements"]) {
      const original = proto[name];
      proto[name] = function (...args) {
        window.drawCalls++;
        return original.apply(this, args);
      };
    }
  });
});

after(async () => {
  await browser?.close();
  fs.rmSync(userData, { recursive: true, force: true });
});

async function open(file) {
  const page = await browser.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") consoleErrors.push(m.text());
  });
  page.on("pageerror", (e) => consoleErrors.push(e.message));
  // Nothing may be fetched: the page is one file.
  await page.route(/^(?!file:)/, (route) => {
    consoleErrors.push("request for " + route.request().url());
    return route.abort();
  });
  await page.goto("file://" + file);
  await settled(page);
  return page;
}

// Waits until the page has drawn what it was last asked to.
async function settled(page) {
  await page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
}

// The canvas as pixels: how many of each exact colour, the box round what is
// not black, and a copy kept in the page to tell whether the picture changed.
async function picture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("view");
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    const counts = {};
    const box = { left: copy.width, right: -1, top: copy.height, bottom: -1 };
    let changed = 0;
    const previous = window.lastPicture;
    for (let i = 0; i < pixels.length; i += 4) {
      const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      if (previous && (previous[i] !== r || previous[i + 1] !== g || previous[i + 2] !== b)) {
        changed++;
      }
      if (r === 0 && g === 0 && b === 0) continue;
      const key = r + "," + g + "," + b;
      counts[key] = (counts[key] || 0) + 1;
      const x = (i / 4) % copy.width, y = Math.floor(i / 4 / copy.width);
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
    window.lastPicture = pixels;
    return { width: copy.width, height: copy.height, counts, box, changed };
  });
}

async function framesDrawCalls(page, action) {
  await page.evaluate(() => { window.drawCalls = 0; });
  await action();
  await settled(page);
  return page.evaluate(() => window.drawCalls);
}

const houseOrv = path.join(p.scratch, "house.orv");
const housePage = convert(p, path.join(p.source, "examples/house.dxf"), "house", "house.html");

test("the house page shows the model in its colours, fitted, with its counts", async () => {
  const page = await open(housePage);
  const counts = dumpSummary(p, houseOrv);
  const shot = await picture(page);
  // Every colour of the model, drawn exactly in its lines.
  for (const code of counts.colourCodes) {
    const key = paletteOf(code).join(",");
    assert.ok((shot.counts[key] || 0) >= 10, `colour code ${code} (${key}) is not drawn`);
  }
  // No drawing colour that the model does not have.
  for (const rgb of palette) {
    const used = counts.colourCodes.some((code) => paletteOf(code) === rgb);
    if (!used) assert.equal(shot.counts[rgb.join(",")] || 0, 0, `colour ${rgb} is drawn`);
  }
  // Fitted: centred, filling most of the window, inside its margin.
  const { box, width, height } = shot;
  const fill = Math.max((box.right - box.left) / width, (box.bottom - box.top) / height);
  assert.ok(fill > 0.8, `the model fills only ${fill} of the window`);
  assert.ok(box.left >= 8 && box.top >= 8 && box.right < width - 8 && box.bottom < height - 8);
  assert.ok(Math.abs((box.left + box.right) / 2 - width / 2) < width * 0.05);
  assert.ok(Math.abs((box.top + box.bottom) / 2 - height / 2) < height * 0.05);
  assert.equal(
    await page.textContent("#counts"),
    `records ${counts.records} \u00b7 chains ${counts.chains} \u00b7 faces ${counts.faces}`,
  );
  await page.screenshot({ path: path.join(p.scratch, "house-page.png") });
  assert.deepEqual(consoleErrors, []);
  await page.close();
});

test("drags, the wheel and the buttons change the picture", async () => {
  const page = await open(housePage);
  await picture(page);
  const mouse = page.mouse;
  const drag = async (dx, dy, options = {}) => {
    if (options.shift) await page.keyboard.down("Shift");
    await mouse.move(400, 300);
    await mouse.down({ button: options.button || "left" });
    await mouse.move(400 + dx, 300 + dy, { steps: 5 });
    await mouse.up({ button: options.button || "left" });
    if (options.shift) await page.keyboard.up("Shift");
  };
  const actions = [
    ["drag (orbit)", () => drag(120, 40)],
    ["wheel (zoom)", async () => { await mouse.move(300, 250); await mouse.wheel(0, -300); }],
    ["right-drag (pan)", () => drag(-80, 30, { button: "right" })],
    ["shift-drag (pan)", () => drag(60, -50, { shift: true })],
    ["top", () => page.click("#top")],
    ["eye", () => page.click("#eye")],
    ["iso", () => page.click("#iso")],
    ["wheel out", async () => { await mouse.move(400, 300); await mouse.wheel(0, 400); }],
    ["fit", () => page.click("#fit")],
  ];
  for (const [name, action] of actions) {
    const calls = await framesDrawCalls(page, action);
    const shot = await picture(page);
    assert.ok(shot.changed > 500, `${name} changed only ${shot.changed} pixels`);
    assert.ok(calls <= 2 * 5, `${name} took ${calls} draw calls`);
  }
  assert.deepEqual(consoleErrors, []);
  await page.close();
});

test("a model of a million records is drawn in two calls and turns promptly", async () => {
  // 410 x 410 instances of a prism (6 records) and a line (2 records).
  const big = convert(p, writeArray(410, 410), "million", "million.html");
  const counts = dumpSummary(p, path.join(p.scratch, "million.orv"));
  assert.ok(counts.records >= 1_000_000, `only ${counts.records} records`);
  const started = Date.now();
  const page = await open(big);
  const opened = Date.now() - started;
  const first = await picture(page);
  assert.ok(Object.keys(first.counts).length > 0, "nothing is drawn");
  const turn = Date.now();
  const calls = await framesDrawCalls(page, async () => {
    await page.mouse.move(400, 300);
    await page.mouse.down();
    await page.mouse.move(450, 320);
    await page.mouse.up();
  });
  const turned = Date.now() - turn;
  console.log(`# a million records: opened in ${opened} ms, a turn drawn in ${turned} ms`);
  assert.equal(calls, 2, "one call for the faces, one for the lines");
  // Software rendering (about 4 s to open and 2 s a turn on an idle machine)
  // on a machine that may be busy: generous bounds.
  assert.ok(opened < 120_000, `opening took ${opened} ms`);
  assert.ok(turned < 30_000, `a turn took ${turned} ms`);
  assert.deepEqual(consoleErrors, []);
  await page.close();
});

function writeArray(columns, rows) {
  const file = path.join(p.scratch, `array-${columns}x${rows}.dxf`);
  fs.writeFileSync(file, solidArrayDxf(columns, rows));
  return file;
}
