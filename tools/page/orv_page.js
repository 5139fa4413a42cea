// The page's renderer: builds the model's lines and faces into typed arrays
// once, then draws them with WebGL in two calls whenever the view changes.
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("orv-model").textContent);
  const canvas = document.getElementById("view");
  document.title = data.title + " (ORV model)";
  document.getElementById("counts").textContent =
    "records " + data.records + " \u00b7 chains " + data.chains + " \u00b7 faces " + data.faces;

  function arrayOf(Type, base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return new Type(bytes.buffer);
  }

  // ---- Geometry: model coordinates (x, y, height), colours as palette RGB.

  function buildGeometry() {
    const chainLengths = arrayOf(Uint32Array, data.chainLengths);
    const chainColours = arrayOf(Uint8Array, data.chainColours);
    const chainPoints = arrayOf(Int16Array, data.chainPoints);
    const faceLengths = arrayOf(Uint32Array, data.faceLengths);
    const faceColours = arrayOf(Uint8Array, data.faceColours);
    const faceExtrusions = arrayOf(Int32Array, data.faceExtrusions);
    const facePoints = arrayOf(Int16Array, data.facePoints);

    // Sizes first, so that every array is allocated once.
    let segments = 0;
    let triangles = 0;
    for (let c = 0; c < chainLengths.length; ++c) segments += Math.max(0, chainLengths[c] - 1);
    for (let f = 0; f < faceLengths.length; ++f) {
      const n = faceLengths[f];
      const edges = n === 2 ? 1 : n;
      const walls = faceExtrusions[f] !== 0 ? edges : 0;
      segments += edges * (walls ? 2 : 1) + (walls ? n : 0);
      triangles += Math.max(0, n - 2) * (walls ? 2 : 1) + 2 * walls;
    }
    const lines = {
      positions: new Float32Array(segments * 6),
      colours: new Uint8Array(segments * 6),
      count: 0,
    };
    const faces = {
      positions: new Float32Array(triangles * 9),
      normals: new Float32Array(triangles * 9),
      colours: new Uint8Array(triangles * 9),
      count: 0,
    };

    function lineVertex(x, y, h, rgb) {
      const at = lines.count * 3;
      lines.positions[at] = x;
      lines.positions[at + 1] = y;
      lines.positions[at + 2] = h;
      lines.colours[at] = rgb[0];
      lines.colours[at + 1] = rgb[1];
      lines.colours[at + 2] = rgb[2];
      lines.count++;
    }

    function faceVertex(p, n, rgb) {
      const at = faces.count * 3;
      for (let k = 0; k < 3; ++k) {
        faces.positions[at + k] = p[k];
        faces.normals[at + k] = n[k];
        faces.colours[at + k] = rgb[k];
      }
      faces.count++;
    }

    // A flat polygon as a fan of triangles, with its Newell normal.
    function polygon(corners, rgb) {
      if (corners.length < 3) return;
      let nx = 0, ny = 0, nh = 0;
      for (let i = 0; i < corners.length; ++i) {
        const a = corners[i];
        const b = corners[(i + 1) % corners.length];
        nx += (a[1] - b[1]) * (a[2] + b[2]);
        ny += (a[2] - b[2]) * (a[0] + b[0]);
        nh += (a[0] - b[0]) * (a[1] + b[1]);
      }
      const length = Math.hypot(nx, ny, nh);
      const n = length > 0 ? [nx / length, ny / length, nh / length] : [0, 0, 1];
      for (let i = 2; i < corners.length; ++i) {
        faceVertex(corners[0], n, rgb);
        faceVertex(corners[i - 1], n, rgb);
        faceVertex(corners[i], n, rgb);
      }
    }

    let at = 0;
    for (let c = 0; c < chainLengths.length; ++c) {
      const rgb = data.palette[chainColours[c]];
      const n = chainLengths[c];
      for (let i = 1; i < n; ++i) {
        const a = (at + i - 1) * 3;
        const b = (at + i) * 3;
        lineVertex(chainPoints[a], chainPoints[a + 1], chainPoints[a + 2], rgb);
        lineVertex(chainPoints[b], chainPoints[b + 1], chainPoints[b + 2], rgb);
      }
      at += n;
    }
    at = 0;
    for (let f = 0; f < faceLengths.length; ++f) {
      const rgb = data.palette[faceColours[f]];
      const n = faceLengths[f];
      const lift = faceExtrusions[f];
      const base = [];
      const top = [];
      for (let i = 0; i < n; ++i) {
        const p = (at + i) * 3;
        base.push([facePoints[p], facePoints[p + 1], facePoints[p + 2]]);
        top.push([facePoints[p], facePoints[p + 1], facePoints[p + 2] + lift]);
      }
      at += n;
      const edges = n === 2 ? 1 : n;
      const outline = (ring) => {
        for (let i = 0; i < edges; ++i) {
          const a = ring[i];
          const b = ring[(i + 1) % n];
          lineVertex(a[0], a[1], a[2], rgb);
          lineVertex(b[0], b[1], b[2], rgb);
        }
      };
      outline(base);
      polygon(base, rgb);
      if (lift === 0) continue;
      outline(top);
      polygon(top, rgb);
      for (let i = 0; i < n; ++i) {
        lineVertex(base[i][0], base[i][1], base[i][2], rgb);
        lineVertex(top[i][0], top[i][1], top[i][2], rgb);
      }
      for (let i = 0; i < edges; ++i) {
        const j = (i + 1) % n;
        polygon([base[i], base[j], top[j], top[i]], rgb);
      }
    }
    return { lines, faces };
  }

  // ---- WebGL: one program, one buffer per attribute, two draw calls.

  const gl = canvas.getContext("webgl", { antialias: false, preserveDrawingBuffer: true });
  if (!gl) {
    document.getElementById("message").textContent =
      "This browser cannot draw WebGL, so the model cannot be shown.";
    return;
  }

  const vertexShader = `
    attribute vec3 position;
    attribute vec3 colour;
    attribute vec3 normal;
    uniform vec3 right, up, toward, target, centre, light;
    uniform vec2 scale;
    uniform float depth, lit;
    varying vec3 shade;
    void main() {
      vec3 p = position - target;
      gl_Position = vec4(dot(p, right) * scale.x, dot(p, up) * scale.y,
                         -dot(position - centre, toward) / depth, 1.0);
      float s = lit > 0.5 ? 0.5 + 0.5 * abs(dot(normal, light)) : 1.0;
      shade = colour * s;
    }`;
  const fragmentShader = `
    precision mediump float;
    uniform float alpha;
    varying vec3 shade;
    void main() { gl_FragColor = vec4(shade, alpha); }`;

  function compile(type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
      throw new Error(gl.getShaderInfoLog(shader));
    }
    return shader;
  }

  const program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER, vertexShader));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fragmentShader));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
    throw new Error(gl.getProgramInfoLog(program));
  }
  gl.useProgram(program);
  const attribute = {
    position: gl.getAttribLocation(program, "position"),
    colour: gl.getAttribLocation(program, "colour"),
    normal: gl.getAttribLocation(program, "normal"),
  };
  const uniform = {};
  for (const name of ["right", "up", "toward", "target", "centre", "light", "scale", "depth", "lit", "alpha"]) {
    uniform[name] = gl.getUniformLocation(program, name);
  }

  function upload(array) {
    const buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, array, gl.STATIC_DRAW);
    return buffer;
  }

  const geometry = buildGeometry();
  const lineBuffers = {
    position: upload(geometry.lines.positions),
    colour: upload(geometry.lines.colours),
  };
  const faceBuffers = {
    position: upload(geometry.faces.positions),
    colour: upload(geometry.faces.colours),
    normal: upload(geometry.faces.normals),
  };

  // The model's box and the sphere round it, for the depth range.
  const box = { min: [Infinity, Infinity, Infinity], max: [-Infinity, -Infinity, -Infinity] };
  const points = geometry.lines.positions;
  for (let i = 0; i < points.length; i += 3) {
    for (let k = 0; k < 3; ++k) {
      box.min[k] = Math.min(box.min[k], points[i + k]);
      box.max[k] = Math.max(box.max[k], points[i + k]);
    }
  }
  if (points.length === 0) box.min = box.max = [0, 0, 0];
  const centre = [0, 1, 2].map((k) => (box.min[k] + box.max[k]) / 2);
  const radius = Math.max(1, Math.hypot(box.max[0] - box.min[0], box.max[1] - box.min[1],
                                        box.max[2] - box.min[2]) / 2);

  // ---- The view: a parallel projection, turned by yaw and pitch.

  const view = { yaw: 0, pitch: 0, target: centre.slice(), unitsToPixels: 1 };
  const presets = {
    top: () => [-Math.PI / 2, Math.PI / 2],
    iso: () => [Math.atan2(-1, -1), Math.atan2(1, Math.SQRT2)],
    eye: () => {
      const [x, y, h] = data.eye;
      const flat = Math.hypot(x, y);
      return [flat > 0 ? Math.atan2(y, x) : -Math.PI / 2, Math.atan2(h, flat)];
    },
  };

  // Towards the viewer, the page's right and its up, in model coordinates;
  // the height axis points up on the page wherever the view allows.
  function axes() {
    const cy = Math.cos(view.yaw), sy = Math.sin(view.yaw);
    const cp = Math.cos(view.pitch), sp = Math.sin(view.pitch);
    return {
      toward: [cp * cy, cp * sy, sp],
      right: [-sy, cy, 0],
      up: [-sp * cy, -sp * sy, cp],
    };
  }

  const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

  function pixelSize() {
    return [canvas.width, canvas.height];
  }

  // Fits every line vertex (the chains and the outlines of all faces) into
  // the window with a margin, centred.
  function fit() {
    const { right, up, toward } = axes();
    let minX = Infinity, maxX = -Infinity, minY = Infinity, maxY = -Infinity;
    for (let i = 0; i < points.length; i += 3) {
      const p = [points[i], points[i + 1], points[i + 2]];
      const x = dot(p, right), y = dot(p, up);
      minX = Math.min(minX, x); maxX = Math.max(maxX, x);
      minY = Math.min(minY, y); maxY = Math.max(maxY, y);
    }
    if (points.length === 0) minX = maxX = minY = maxY = 0;
    const [w, h] = pixelSize();
    const margin = Math.max(8, Math.min(w, h) / 20);
    const extentX = Math.max(maxX - minX, 1e-9), extentY = Math.max(maxY - minY, 1e-9);
    view.unitsToPixels = Math.max(1e-6, Math.min((w - 2 * margin) / extentX,
                                                  (h - 2 * margin) / extentY));
    const cx = (minX + maxX) / 2, cy = (minY + maxY) / 2, cz = dot(centre, toward);
    view.target = [0, 1, 2].map((k) => right[k] * cx + up[k] * cy + toward[k] * cz);
    redraw();
  }

  function show(name) {
    [view.yaw, view.pitch] = presets[name]();
    fit();
  }

  // ---- Drawing, on demand.

  let pending = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(draw);
  }

  function bind(location, buffer, size, type, normalized) {
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.enableVertexAttribArray(location);
    gl.vertexAttribPointer(location, size, type, normalized, 0, 0);
  }

  function draw() {
    pending = false;
    const [w, h] = pixelSize();
    gl.viewport(0, 0, w, h);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.enable(gl.DEPTH_TEST);
    gl.depthFunc(gl.LEQUAL);
    const { right, up, toward } = axes();
    const light = [0, 1, 2].map((k) => toward[k] * 0.8 + up[k] * 0.5 + right[k] * 0.3);
    const l = Math.hypot(light[0], light[1], light[2]);
    gl.uniform3fv(uniform.right, right);
    gl.uniform3fv(uniform.up, up);
    gl.uniform3fv(uniform.toward, toward);
    gl.uniform3fv(uniform.target, view.target);
    gl.uniform3fv(uniform.centre, centre);
    gl.uniform3fv(uniform.light, light.map((v) => v / l));
    gl.uniform2f(uniform.scale, 2 * view.unitsToPixels / w, 2 * view.unitsToPixels / h);
    gl.uniform1f(uniform.depth, radius * 1.01);

    // The lines first, in full colour; then the faces as tinted glass over
    // them, as the SVG picture fills them, so that no face hides an edge.
    if (geometry.lines.count > 0) {
      gl.uniform1f(uniform.lit, 0);
      gl.uniform1f(uniform.alpha, 1);
      gl.disableVertexAttribArray(attribute.normal);
      gl.vertexAttrib3f(attribute.normal, 0, 0, 1);
      bind(attribute.position, lineBuffers.position, 3, gl.FLOAT, false);
      bind(attribute.colour, lineBuffers.colour, 3, gl.UNSIGNED_BYTE, true);
      gl.drawArrays(gl.LINES, 0, geometry.lines.count);
    }
    if (geometry.faces.count > 0) {
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
      gl.depthMask(false);
      gl.uniform1f(uniform.lit, 1);
      gl.uniform1f(uniform.alpha, 0.3);
      bind(attribute.position, faceBuffers.position, 3, gl.FLOAT, false);
      bind(attribute.colour, faceBuffers.colour, 3, gl.UNSIGNED_BYTE, true);
      bind(attribute.normal, faceBuffers.normal, 3, gl.FLOAT, false);
      gl.drawArrays(gl.TRIANGLES, 0, geometry.faces.count);
      gl.depthMask(true);
      gl.disable(gl.BLEND);
    }
  }

  function resize() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width === w && canvas.height === h) return false;
    const [oldW, oldH] = [canvas.width, canvas.height];
    canvas.width = w;
    canvas.height = h;
    // Keep what was seen: the model keeps its share of the window.
    view.unitsToPixels *= Math.min(w / oldW, h / oldH);
    redraw();
    return true;
  }

  // ---- Mouse: drag orbits, shift-drag or right-drag pans, the wheel zooms.

  let drag = null;
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("pointerdown", (e) => {
    drag = { x: e.clientX, y: e.clientY, pan: e.button !== 0 || e.shiftKey };
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener("pointerup", (e) => {
    drag = null;
    canvas.releasePointerCapture(e.pointerId);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (!drag) return;
    const ratio = window.devicePixelRatio || 1;
    const dx = (e.clientX - drag.x) * ratio, dy = (e.clientY - drag.y) * ratio;
    drag.x = e.clientX;
    drag.y = e.clientY;
    if (drag.pan || e.shiftKey) {
      const { right, up } = axes();
      const s = 1 / view.unitsToPixels;
      view.target = [0, 1, 2].map((k) => view.target[k] - right[k] * dx * s + up[k] * dy * s);
    } else {
      view.yaw -= dx * 0.01;
      view.pitch = Math.max(-Math.PI / 2, Math.min(Math.PI / 2, view.pitch + dy * 0.01));
    }
    redraw();
  });
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.exp(-e.deltaY * 0.0015);
    // The point under the cursor stays where it is.
    const [w, h] = pixelSize();
    const ox = (e.offsetX * ratio - w / 2) / view.unitsToPixels;
    const oy = (h / 2 - e.offsetY * ratio) / view.unitsToPixels;
    const { right, up } = axes();
    const keep = 1 - 1 / factor;
    view.target = [0, 1, 2].map((k) => view.target[k] + (right[k] * ox + up[k] * oy) * keep);
    view.unitsToPixels *= factor;
    redraw();
  }, { passive: false });

  for (const name of ["top", "iso", "eye"]) {
    document.getElementById(name).addEventListener("click", () => show(name));
  }
  document.getElementById("fit").addEventListener("click", fit);
  if (!data.eye) document.getElementById("eye").disabled = true;
  window.addEventListener("resize", resize);

  resize();
  show(data.view === "eye" && !data.eye ? "iso" : data.view);
})();
