// The page side of the web build: canvas drawing, pointer and keys, Web Audio, fetch, the page
// functions the game calls by name, the data folder on IDBFS and the start-up. Loaded before
// corvanth.js; `Corvanth.start(canvas, options)` runs the game.
'use strict';

(function () {
  const STRIDE = 27;  // floats per draw item (WebRenderer::kStride)
  const KIND_SPRITE = 0, KIND_RECT = 2;  // DrawItem::Kind (text is 1)
  const CONTENT = '/content/';
  const DATA = '/data';

  function mimeOf(path) {
    if (path.endsWith('.svg')) return 'image/svg+xml';
    if (path.endsWith('.png')) return 'image/png';
    if (path.endsWith('.ttf')) return 'font/ttf';
    if (path.endsWith('.wav')) return 'audio/wav';
    if (path.endsWith('.ogg')) return 'audio/ogg';
    return 'application/octet-stream';
  }

  function colorText(r, g, b, a) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return `rgba(${c(r)},${c(g)},${c(b)},${a === undefined ? 1 : a})`;
  }

  class Runtime {
    constructor(module, canvas, options) {
      this.Module = module;
      this.canvas = canvas;
      this.ctx = canvas.getContext('2d');
      this.options = options;
      this.images = new Map();   // id -> {img, ready, settled (decoded or failed), done}
      this.laterImages = [];     // content images to decode after the first frame
      this.imageIds = new Map(); // path -> id
      this.fonts = new Map();    // id -> family name
      this.layouts = new Map();  // text layout cache
      this.tinted = new Map();   // tinted image cache
      this.frame = 0;  // frames drawn
      this.steps = 0;  // frames run (a frame that would draw the picture shown is not drawn)
      this.captureCanvas = null;
      this.pointer = { x: 0, y: 0, held: false, pressed: false, released: false, back: false, keys: 0, id: null };
      this.requests = new Map();
      this.players = new Map();
      this.buffers = new Map();
      this.audio = null;
      this.audioPaused = false;
      this.scriptTime = 0;   // milliseconds of script spent in frames (see frameStats)
      this.frameCount = 0;
      this.firstFrameAt = 0;
      this.listen();
    }

    // Files of the content folder, packed beside the program, as object addresses for the browser.
    contentUrl(path) {
      const bytes = this.Module.FS.readFile(CONTENT + path);
      return URL.createObjectURL(new Blob([bytes], { type: mimeOf(path) }));
    }

    // Decodes the content folder's fonts before the first frame. An image decodes when the game first
    // draws it; the first frame waits for the images it draws, and the content's other images start
    // decoding once it is shown (see present).
    async preload() {
      const FS = this.Module.FS;
      const walk = (dir, out) => {
        for (const name of FS.readdir(CONTENT + dir)) {
          if (name === '.' || name === '..') continue;
          const rel = dir ? dir + '/' + name : name;
          if (FS.isDir(FS.stat(CONTENT + rel).mode)) walk(rel, out);
          else out.push(rel);
        }
        return out;
      };
      const files = walk('', []);
      this.laterImages = files.filter((rel) => /\.(svg|png)$/.test(rel));
      await Promise.all(files.filter((rel) => /\.ttf$/.test(rel)).map((rel) => this.loadFont(rel)));
    }

    // Starts decoding the content's images the game has not drawn yet, a few at a time between
    // frames: reading them out of the package all at once would hold up the frames after the first.
    decodeLaterImages() {
      for (const rel of this.laterImages.splice(0, 8)) this.loadImage(rel);
      if (this.laterImages.length) setTimeout(() => this.decodeLaterImages(), 0);
    }

    // Images of the content not decoded (nor failed) yet, counting those not started.
    imagesPending() {
      let n = this.laterImages.length;
      for (const path of this.imageIds.keys()) if (!this.images.get(this.imageIds.get(path)).settled) n++;
      return n;
    }

    // True while a sprite of the draw list waits for its image to decode (a failed one does not wait).
    waitsForImages(items, count) {
      const f = this.Module.HEAPF32, base = items >> 2;
      for (let n = 0; n < count; n++) {
        const o = base + n * STRIDE;
        if (f[o] !== KIND_SPRITE) continue;
        const entry = this.images.get(f[o + 24] | 0);
        if (entry && !entry.settled) return true;
      }
      return false;
    }

    loadImage(path) {
      if (this.imageIds.has(path)) return this.images.get(this.imageIds.get(path)).done;
      const entry = { img: new Image(), ready: false, settled: false };
      entry.done = new Promise((resolve) => {
        entry.img.onload = () => { entry.ready = entry.settled = true; resolve(); };
        entry.img.onerror = () => {
          entry.settled = true;
          this.log(2, 'image "' + path + '" could not be decoded');
          resolve();
        };
      });
      try {
        entry.img.src = this.contentUrl(path);
      } catch (e) {
        entry.settled = true;
        this.log(2, 'image "' + path + '" is missing');
      }
      const id = -1000 - this.imageIds.size;  // until the game names it
      this.imageIds.set(path, id);
      this.images.set(id, entry);
      return entry.done;
    }

    fontFamily(path) { return 'corv-' + path.replace(/[^A-Za-z0-9]/g, '-'); }

    loadFont(path) {
      try {
        const bytes = this.Module.FS.readFile(CONTENT + path);
        const face = new FontFace(this.fontFamily(path), bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
        document.fonts.add(face);
        return face.load().catch(() => this.log(2, 'font "' + path + '" could not be loaded'));
      } catch (e) {
        this.log(2, 'font "' + path + '" is missing');
        return Promise.resolve();
      }
    }

    // Entry points of the program (EM_JS).
    defineImage(id, path) {
      if (!this.imageIds.has(path)) this.loadImage(path);
      this.images.set(id, this.images.get(this.imageIds.get(path)));
    }
    defineFont(id, path) { this.fonts.set(id, this.fontFamily(path)); }

    // An image made by the game (a downloaded icon): RGBA pixels, rows from the top. Names the game
    // already drew with show the new pixels.
    addImage(path, rgba, w, h) {
      const cv = document.createElement('canvas');
      cv.width = w;
      cv.height = h;
      cv.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
      const entry = { img: cv, ready: true, settled: true, done: Promise.resolve() };
      const old = this.imageIds.has(path) ? this.images.get(this.imageIds.get(path)) : null;
      for (const [id, e] of this.images) if (old && e === old) this.images.set(id, entry);
      if (!old) {
        const id = -1000 - this.imageIds.size;
        this.imageIds.set(path, id);
        this.images.set(id, entry);
      }
      if (old) this.tinted.clear();
    }

    log(level, text) {
      if (this.options.onLog) this.options.onLog(level, text);
      if (level >= 2) console.error(text);
      else if (level === 1) console.warn(text);
      else if (this.options.debugLog) console.log(text);
    }

    setCursor(path, x, y) {
      if (!path) { this.canvas.style.cursor = ''; return; }
      if (!this.imageIds.has(path)) this.loadImage(path);
      const entry = this.images.get(this.imageIds.get(path));
      if (!entry || !entry.img.src) { this.canvas.style.cursor = ''; return; }
      this.canvas.style.cursor = `url(${entry.img.src}) ${Math.round(x)} ${Math.round(y)}, auto`;
    }

    // Pointer and keys.
    listen() {
      const c = this.canvas, p = this.pointer;
      const at = (e) => {
        const r = c.getBoundingClientRect();
        p.x = (e.clientX - r.left) * (c.width / Math.max(1, r.width));
        p.y = (e.clientY - r.top) * (c.height / Math.max(1, r.height));
      };
      c.addEventListener('pointerdown', (e) => {
        this.unlockAudio();
        if (!e.isPrimary || e.button !== 0) return;
        at(e);
        p.id = e.pointerId;
        p.held = p.pressed = true;
        try { c.setPointerCapture(e.pointerId); } catch (err) { /* the pointer is gone */ }
        e.preventDefault();
      });
      c.addEventListener('pointermove', (e) => { if (e.isPrimary) at(e); });
      const up = (e) => {
        if (p.id !== e.pointerId) return;
        at(e);
        if (p.held || p.pressed) p.released = true;
        p.held = false;
        p.id = null;
      };
      c.addEventListener('pointerup', up);
      c.addEventListener('pointercancel', up);
      c.addEventListener('contextmenu', (e) => e.preventDefault());
      // The focus keys of the game; the page does not also scroll or move its own focus with them.
      const focusKeys = { Tab: 0, ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5, Enter: 6 };
      window.addEventListener('keydown', (e) => {
        this.unlockAudio();
        if (e.key === 'Escape' && !e.repeat) p.back = true;
        if (!(e.key in focusKeys) || e.altKey || e.ctrlKey || e.metaKey) return;
        e.preventDefault();
        if (!e.repeat) p.keys |= 1 << (e.key === 'Tab' && e.shiftKey ? 1 : focusKeys[e.key]);
      });
      // Any of these gives a resting game something to do.
      for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) c.addEventListener(type, () => this.wake());
      window.addEventListener('keydown', () => this.wake());
      window.addEventListener('resize', () => this.invalidate());
    }

    // Rest: the game has nothing to do until input, a resize, a picture that arrives or `ms` pass.
    rest(ms) {
      this.resting = true;
      clearTimeout(this.restTimer);
      if (ms < 2147483647) this.restTimer = setTimeout(() => this.wake(), ms);
    }
    wake() {
      if (!this.endRest()) return;
      if (this.Module._corv_wake) this.Module._corv_wake();
    }
    // Ends a rest without a frame (the test clock's change ends it on the game's side); false when
    // the game was not resting.
    endRest() {
      if (!this.resting) return false;
      this.resting = false;
      clearTimeout(this.restTimer);
      return true;
    }
    // The canvas lost a picture the game drew as it was (a picture that arrived since): draw again.
    takeStale() {
      const s = this.stale;
      this.stale = false;
      return s;
    }
    invalidate() {
      this.stale = true;
      this.wake();
    }

    pollInput(out) {
      ++this.steps;  // once a frame of the game, drawn or not
      const p = this.pointer, f = this.Module.HEAPF32, i = out >> 2;
      f[i] = p.x; f[i + 1] = p.y; f[i + 2] = p.held ? 1 : 0; f[i + 3] = p.pressed ? 1 : 0;
      f[i + 4] = p.released ? 1 : 0; f[i + 5] = p.back ? 1 : 0; f[i + 6] = p.keys || 0;
      p.pressed = p.released = p.back = false;
      p.keys = 0;
    }

    // Drawing: one call a frame with the packed draw list, for a window of W x H pixels. target 0
    // draws on the canvas, 1 also copies the game's rectangle to the capture canvas, 2 draws the
    // list (a kept frame) on the capture canvas, which is the game's rectangle of such a window.
    present(items, count, texts, textsLen, r, g, b, refW, refH, k, W, H, target) {
      const t0 = performance.now();
      const cw = refW * k, ch = refH * k;
      const rect = [Math.round(W / 2 - cw / 2), Math.round(H / 2 - ch / 2), Math.round(cw), Math.round(ch)];
      if (target === 2) {
        const cc = this.captureTarget(rect[2], rect[3]);
        this.drawList(cc.getContext('2d'), items, count, texts, textsLen, r, g, b, k, W / 2 - rect[0], H / 2 - rect[1],
          [0, 0, rect[2], rect[3]], null);
        return;
      }
      // Until the first frame is shown, a frame whose images are still decoding is not drawn: the page
      // shows the whole first picture or nothing. Later an image still decoding is left out until ready.
      if (!this.firstFrameAt && this.waitsForImages(items, count)) return;
      this.drawList(this.ctx, items, count, texts, textsLen, r, g, b, k, W / 2, H / 2, rect, [W, H]);
      if (target === 1) {
        this.captureTarget(rect[2], rect[3]).getContext('2d').drawImage(this.canvas, rect[0], rect[1], rect[2],
          rect[3], 0, 0, rect[2], rect[3]);
      }
      if (++this.frame % 300 === 0) { this.layouts.clear(); this.tinted.clear(); }
      const t1 = performance.now();
      if (!this.firstFrameAt) {
        this.firstFrameAt = t1;
        if (this.options.onFirstFrame) this.options.onFirstFrame(t1);
        setTimeout(() => this.decodeLaterImages(), 0);
      }
      this.drawTime = t1 - t0;
    }

    // The capture canvas at w x h pixels (resized only when the size changes: resizing clears it).
    captureTarget(w, h) {
      if (!this.captureCanvas) this.captureCanvas = document.createElement('canvas');
      const cc = this.captureCanvas;
      if (cc.width !== w) cc.width = w;
      if (cc.height !== h) cc.height = h;
      return cc;
    }

    // The items on `ctx`, centred on (cx, cy), clipped to the game's rectangle `rect`; `whole` is
    // the size of the surface to blacken first (the letterbox), or null.
    drawList(ctx, items, count, texts, textsLen, r, g, b, k, cx, cy, rect, whole) {
      const f = this.Module.HEAPF32, base = items >> 2;
      const textBytes = this.Module.HEAPU8.subarray(texts, texts + textsLen);
      const saved = this.ctx;
      this.ctx = ctx;
      try {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        if (whole) {
          ctx.fillStyle = '#000';
          ctx.fillRect(0, 0, whole[0], whole[1]);
        }
        ctx.fillStyle = colorText(r, g, b);
        ctx.fillRect(rect[0], rect[1], rect[2], rect[3]);
        ctx.save();
        ctx.beginPath();
        ctx.rect(rect[0], rect[1], rect[2], rect[3]);
        ctx.clip();
        const decoder = this.decoder || (this.decoder = new TextDecoder());
        for (let n = 0; n < count; n++) this.drawItem(f, base + n * STRIDE, k, cx, cy, textBytes, decoder);
        ctx.restore();
      } finally {
        this.ctx = saved;
      }
    }

    drawItem(f, o, k, cx, cy, textBytes, decoder) {
      const ctx = this.ctx;
      const kind = f[o], a = f[o + 1], b = f[o + 2], c = f[o + 3], d = f[o + 4], tx = f[o + 5], ty = f[o + 6];
      const lx = f[o + 7], ly = f[o + 8], lw = f[o + 9], lh = f[o + 10];
      const cr = f[o + 11], cg = f[o + 12], cb = f[o + 13], ca = f[o + 14];
      const flags = f[o + 19] | 0;
      const hasClip = flags & 4;
      if (hasClip) {
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        const x0 = cx + f[o + 20] * k, y0 = cy - (f[o + 21] + f[o + 23]) * k;
        ctx.rect(x0, y0, f[o + 22] * k, f[o + 23] * k);
        ctx.clip();
      }
      ctx.globalAlpha = Math.min(1, Math.max(0, ca));
      // Local space (y up) to canvas pixels, then the item's rectangle with y down from its top.
      ctx.setTransform(k * a, -k * b, k * c, -k * d, cx + k * tx, cy - k * ty);
      if (kind === KIND_RECT) {
        ctx.fillStyle = colorText(cr, cg, cb);
        ctx.fillRect(lx, ly, lw, lh);
      } else if (kind === KIND_SPRITE) {
        this.drawSprite(f, o, k, a, b, c, d, lx, ly, lw, lh, cr, cg, cb, flags);
      } else {
        const start = f[o + 24] | 0, len = f[o + 15] | 0;
        const text = decoder.decode(textBytes.subarray(start, start + len));
        this.drawText(text, f[o + 25] | 0, f[o + 26], (flags >> 3) & 3, lx, ly, lw, lh, cr, cg, cb);
      }
      if (hasClip) ctx.restore();
    }

    drawSprite(f, o, k, a, b, c, d, lx, ly, lw, lh, cr, cg, cb, flags) {
      const ctx = this.ctx;
      const id = f[o + 24] | 0;
      let img;
      if (id === -1) {
        img = this.captureCanvas;
      } else {
        const entry = this.images.get(id);
        img = entry && entry.ready ? entry.img : null;
        // Drawn before its picture arrived: the frame is drawn again when it does.
        if (entry && !entry.ready && !entry.awaited) {
          entry.awaited = true;
          entry.done.then(() => this.invalidate());
        }
      }
      if (!img) return;
      const fx = flags & 1, fy = flags & 2;
      ctx.translate(fx ? lx + lw : lx, fy ? ly : ly + lh);
      ctx.scale(fx ? -1 : 1, fy ? 1 : -1);
      const tint = cr < 0.999 || cg < 0.999 || cb < 0.999;
      if (tint) {
        // Pixels of the destination, so the tinted copy is as sharp as the plain image.
        const sx = Math.hypot(a, b) * k, sy = Math.hypot(c, d) * k;
        const pw = Math.max(1, Math.min(2048, Math.ceil(Math.abs(lw) * sx)));
        const ph = Math.max(1, Math.min(2048, Math.ceil(Math.abs(lh) * sy)));
        img = this.tintedImage(id, img, pw, ph, cr, cg, cb);
      }
      const sw = f[o + 17], sh = f[o + 18];
      const nw = img.naturalWidth || img.width, nh = img.naturalHeight || img.height;
      if ((sw < 0.9999 || sh < 0.9999) && nw > 0 && nh > 0) {
        // The source rectangle runs from the lower-left in 0..1 of the image.
        const sx0 = f[o + 15] * nw, sy0 = (1 - f[o + 16] - sh) * nh;
        ctx.drawImage(img, sx0, sy0, sw * nw, sh * nh, 0, 0, lw, lh);
      } else {
        ctx.drawImage(img, 0, 0, lw, lh);
      }
    }

    tintedImage(id, img, pw, ph, r, g, b) {
      const key = id + ':' + pw + 'x' + ph + ':' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
      let out = this.tinted.get(key);
      if (out) return out;
      out = document.createElement('canvas');
      out.width = pw;
      out.height = ph;
      const t = out.getContext('2d');
      t.drawImage(img, 0, 0, pw, ph);
      t.globalCompositeOperation = 'multiply';
      t.fillStyle = colorText(r, g, b);
      t.fillRect(0, 0, pw, ph);
      t.globalCompositeOperation = 'destination-in';
      t.drawImage(img, 0, 0, pw, ph);
      this.tinted.set(key, out);
      return out;
    }

    // Text in the rectangle: wrapped at its width, lines centred vertically, aligned horizontally.
    drawText(text, fontId, size, align, lx, ly, lw, lh, r, g, b) {
      const ctx = this.ctx;
      const family = fontId ? `"${this.fonts.get(fontId)}", "DejaVu Sans", sans-serif` : '"DejaVu Sans", sans-serif';
      const font = `${size}px ${family}`;
      ctx.font = font;
      const key = font + '|' + lw + '|' + text;
      let layout = this.layouts.get(key);
      if (!layout) {
        layout = this.layout(text, lw);
        this.layouts.set(key, layout);
      }
      ctx.translate(lx, ly + lh);
      ctx.scale(1, -1);
      ctx.fillStyle = colorText(r, g, b);
      ctx.textBaseline = 'alphabetic';
      ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
      const x = align === 0 ? 0 : align === 2 ? lw : lw / 2;
      const top = (lh - layout.lineHeight * layout.lines.length) / 2;
      for (let i = 0; i < layout.lines.length; i++)
        ctx.fillText(layout.lines[i], x, top + i * layout.lineHeight + layout.ascent);
    }

    layout(text, width) {
      const ctx = this.ctx;
      const m = ctx.measureText('Hg');
      const ascent = m.fontBoundingBoxAscent || m.actualBoundingBoxAscent;
      const descent = m.fontBoundingBoxDescent || m.actualBoundingBoxDescent;
      const lines = [];
      for (const para of text.split('\n')) {
        if (!(width > 0)) { lines.push(para); continue; }
        let line = '';
        for (const word of para.split(' ')) {
          const next = line ? line + ' ' + word : word;
          if (line && ctx.measureText(next).width > width) {
            lines.push(line);
            line = word;
          } else {
            line = next;
          }
        }
        lines.push(line);
      }
      return { lines, ascent, lineHeight: ascent + descent };
    }

    // Web Audio: players by id; the context starts on the first user gesture.
    unlockAudio() {
      if (!this.audio) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        this.audio = new Ctx();
      }
      if (this.audio.state === 'suspended' && !this.audioPaused) this.audio.resume().catch(() => {});
    }

    buffer(clip) {
      let p = this.buffers.get(clip);
      if (!p) {
        p = (async () => {
          const bytes = this.Module.FS.readFile(CONTENT + clip);
          return this.audio.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
        })().catch(() => { this.log(2, 'sound "' + clip + '" could not be decoded'); return null; });
        this.buffers.set(clip, p);
      }
      return p;
    }

    audioPlay(id, clip, volume, pitch, loop) {
      this.audioStop(id);
      const player = { playing: true, source: null, serial: (this.players.get(id) || { serial: 0 }).serial + 1 };
      this.players.set(id, player);
      if (!clip) { player.playing = false; return; }
      if (!this.audio) {
        // No gesture yet: looping sounds (music) start once there is one; short sounds are dropped.
        if (!loop) { player.playing = false; return; }
        player.waiting = () => this.audioPlay(id, clip, volume, pitch, loop);
        return;
      }
      const serial = player.serial;
      this.buffer(clip).then((buf) => {
        const now = this.players.get(id);
        if (!buf || !now || now.serial !== serial || !now.playing) { if (now && now.serial === serial) now.playing = false; return; }
        const src = this.audio.createBufferSource();
        src.buffer = buf;
        src.loop = loop;
        src.playbackRate.value = pitch;
        const gain = this.audio.createGain();
        gain.gain.value = volume;
        src.connect(gain).connect(this.audio.destination);
        src.onended = () => { if (now.source === src) now.playing = false; };
        now.source = src;
        src.start();
      });
    }

    audioStop(id) {
      const p = this.players.get(id);
      if (!p) return;
      p.playing = false;
      p.waiting = null;
      if (p.source) { try { p.source.stop(); } catch (e) { /* not started */ } p.source = null; }
    }

    audioPlaying(id) { const p = this.players.get(id); return !!(p && p.playing); }

    audioPause(paused) {
      this.audioPaused = paused;
      if (!this.audio) return;
      if (paused) this.audio.suspend().catch(() => {});
      else this.audio.resume().catch(() => {});
    }

    startWaitingSounds() {
      for (const p of this.players.values()) if (p.waiting) { const w = p.waiting; p.waiting = null; w(); }
    }

    // Requests: fetch under the client's limits; replies go back through _corv_http_done.
    fetch(client, id, url, image, timeoutMs, maxBytes, maxSide) {
      const abort = new AbortController();
      const req = { abort, cancelled: false };
      this.requests.set(id, req);
      const timer = setTimeout(() => abort.abort(), timeoutMs);
      const finish = (status, error, bytes, w, h) => {
        clearTimeout(timer);
        if (req.cancelled) return;
        this.requests.delete(id);
        this.reply(client, id, status, error, bytes, w, h);
      };
      (async () => {
        let res;
        try {
          res = await fetch(url, { signal: abort.signal, redirect: 'follow', cache: 'no-store' });
        } catch (e) {
          finish(0, abort.signal.aborted ? 'timed out' : 'request failed: ' + e.message, null, 0, 0);
          return;
        }
        try {
          const bytes = new Uint8Array(await res.arrayBuffer());
          if (bytes.length > maxBytes) { finish(res.status, 'reply larger than ' + maxBytes + ' bytes', null, 0, 0); return; }
          if (!res.ok) { finish(res.status, 'HTTP status ' + res.status, bytes, 0, 0); return; }
          if (!image) { finish(res.status, '', bytes, 0, 0); return; }
          let bitmap;
          try {
            bitmap = await createImageBitmap(new Blob([bytes]));
          } catch (e) {
            finish(res.status, 'image could not be decoded', null, 0, 0);
            return;
          }
          if (bitmap.width > maxSide || bitmap.height > maxSide) {
            finish(res.status, 'image larger than ' + maxSide + ' pixels a side', null, 0, 0);
            return;
          }
          const cv = document.createElement('canvas');
          cv.width = bitmap.width;
          cv.height = bitmap.height;
          const cx = cv.getContext('2d');
          cx.drawImage(bitmap, 0, 0);
          const px = cx.getImageData(0, 0, bitmap.width, bitmap.height).data;
          finish(res.status, '', new Uint8Array(px.buffer), bitmap.width, bitmap.height);
        } catch (e) {
          finish(res.status, abort.signal.aborted ? 'timed out' : 'reply could not be read', null, 0, 0);
        }
      })();
    }

    reply(client, id, status, error, bytes, w, h) {
      const M = this.Module;
      const n = bytes ? bytes.length : 0;
      const body = n ? M._malloc(n) : 0;
      if (n) M.HEAPU8.set(bytes, body);
      const errLen = M.lengthBytesUTF8(error) + 1;
      const err = M._malloc(errLen);
      M.stringToUTF8(error, err, errLen);
      try {
        M._corv_http_done(client, id, status, err, body, n, w, h);
      } finally {
        M._free(err);
        if (body) M._free(body);
      }
    }

    fetchCancel(id) {
      const req = this.requests.get(id);
      if (!req) return;
      req.cancelled = true;
      this.requests.delete(id);
      req.abort.abort();
    }

    // Page functions called by name, and script lines evaluated in the page.
    pageCall(name) {
      const fn = window[name];
      if (typeof fn !== 'function') return null;
      try {
        const out = fn();
        return out === undefined || out === null ? null : String(out);
      } catch (e) {
        console.error('page function ' + name + ' failed: ' + e.message);
        return null;
      }
    }

    pageEval(line) {
      try {
        (0, eval)(line);
      } catch (e) {
        console.error('page script line failed: ' + e.message);
      }
    }
  }

  // The program's compiled code, fetched and compiled from the start, side by side with corvanth.js
  // and the content package that it asks for once it runs.
  function compileProgram(base) {
    const get = () => fetch(base + 'corvanth.wasm', { credentials: 'same-origin' }).then((r) => {
      if (!r.ok) throw new Error('corvanth.wasm could not be loaded (' + r.status + ')');
      return r;
    });
    const compileBytes = (r) => r.arrayBuffer().then((b) => WebAssembly.compile(b));
    // Streaming needs the server to say application/wasm; otherwise the code compiles once it is in.
    if (typeof WebAssembly.compileStreaming !== 'function') return get().then(compileBytes);
    return WebAssembly.compileStreaming(get()).catch(() => get().then(compileBytes));
  }

  // The data folder: IDBFS mounted and loaded before the game starts; SyncFiles makes it durable.
  function mountData(FS) {
    return new Promise((resolve) => {
      try { FS.mkdir(DATA); } catch (e) { /* exists */ }
      FS.mount(FS.filesystems.IDBFS, {}, DATA);
      FS.syncfs(true, (err) => {
        if (err) console.error('the saved game could not be loaded: ' + err);
        resolve();
      });
    });
  }

  const Corvanth = {
    runtime: null,
    // Starts the game on `canvas`; resolves once the first frame is scheduled.
    start(canvas, options = {}) {
      return new Promise((resolve, reject) => {
        const Module = window.Module = {
          noInitialRun: true,
          canvas,
          print: (t) => { if (options.debugLog) console.log(t); },
          printErr: (t) => console.warn(t),
          locateFile: (p) => (options.base || '') + p,
          onAbort: (what) => reject(new Error('the game stopped: ' + what)),
        };
        const compiled = compileProgram(options.base || '');
        Module.instantiateWasm = (imports, receive) => {
          compiled.then((m) => WebAssembly.instantiate(m, imports).then((instance) => receive(instance, m)))
            .catch((e) => reject(new Error('the game could not be compiled: ' + e.message)));
          return {};
        };
        Module.onRuntimeInitialized = async () => {
          try {
            const rt = Corvanth.runtime = Module.corv = new Runtime(Module, canvas, options);
            await Promise.all([mountData(Module.FS), rt.preload()]);
            const args = [];
            if (options.seed !== undefined) args.push('--seed', String(options.seed));
            if (options.logLevel) args.push('--log-level', options.logLevel);
            // The texts' language: the host page's choice, else the browser's.
            const lang = options.lang || navigator.language;
            if (lang) args.push('--lang', String(lang));
            for (const s of options.settings || []) args.push('--setting', s);
            if (options.beforeMain) options.beforeMain(Module.FS);
            // main returns at once with 0 when the frame loop runs, else the game refused its content.
            if (Module.callMain(args) !== 0) {
              const e = new Error('the game refused its content');
              e.refused = true;
              throw e;
            }
            canvas.addEventListener('pointerdown', () => rt.startWaitingSounds());
            window.addEventListener('keydown', () => rt.startWaitingSounds());
            resolve(rt);
          } catch (e) {
            reject(e);
          }
        };
        const script = document.createElement('script');
        script.src = (options.base || '') + 'corvanth.js';
        script.onerror = () => reject(new Error('corvanth.js could not be loaded'));
        document.body.appendChild(script);
      });
    },

    // A public method of a component by name with one text argument (path "" is the scene root).
    sendMessage(path, method, arg) {
      const M = window.Module;
      if (!M || !M._corv_send_message) return false;
      const sent = M.ccall('corv_send_message', 'number', ['string', 'string', 'string'], [path, method, String(arg)]) === 1;
      if (Corvanth.runtime) Corvanth.runtime.wake();  // the call may have changed the game
      return sent;
    },

    // Makes the data folder durable (after every save). One write to IndexedDB at a time; saves
    // made meanwhile are written by one more pass when it ends.
    syncing: false,
    syncAgain: false,
    syncFiles() {
      const M = window.Module;
      if (!M || !M.FS) return;
      if (Corvanth.syncing) { Corvanth.syncAgain = true; return; }
      Corvanth.syncing = true;
      M.FS.syncfs(false, (err) => {
        Corvanth.syncing = false;
        if (err) console.error('the game could not be saved: ' + err);
        if (Corvanth.syncAgain) { Corvanth.syncAgain = false; Corvanth.syncFiles(); }
      });
    },
    // True while saves are still being written to IndexedDB.
    syncPending() { return Corvanth.syncing || Corvanth.syncAgain; },

    // The test mode's clock. stop() halts the page's frame loop: game time then steps 1/60 s a frame,
    // and frames run only when step(n) runs them, each seeing the input given before it (only the
    // last of them is drawn: no one sees the others); go() gives the game back to the animation
    // frames and the wall clock. `time` counts the seconds stepped, `afterFrame`, when set, runs
    // after each stepped frame.
    testClock: {
      stopped: false,
      time: 0,
      afterFrame: null,
      stop() {
        Corvanth.testOnly();
        window.Module.ccall('corv_test_clock', null, ['number'], [1]);
        Corvanth.runtime.endRest();
        Corvanth.testClock.stopped = true;
      },
      go() {
        Corvanth.testOnly();
        window.Module.ccall('corv_test_clock', null, ['number'], [0]);
        Corvanth.testClock.stopped = false;
      },
      step(n = 1) {
        Corvanth.testOnly();
        const clock = Corvanth.testClock;
        if (!clock.stopped) throw new Error('the test clock runs frames only while it is stopped');
        for (let i = 0; i < n; i++) {
          if (window.Module._corv_test_step(i === n - 1 ? 1 : 0) !== 1) throw new Error('the game did not step');
          clock.time += 1 / 60;
          if (clock.afterFrame) clock.afterFrame();
        }
        return clock.time;
      },
    },

    testOnly() {
      if (!Corvanth.runtime || !Corvanth.runtime.options.testMode) throw new Error('the page is not in test mode');
    },

    // The test mode's questions: see web_test_mode.h.
    query(request) {
      Corvanth.testOnly();
      const M = window.Module;
      const ptr = M.ccall('corv_test_query', 'number', ['string'], [JSON.stringify(request)]);
      const text = M.UTF8ToString(ptr);
      M._free(ptr);
      return JSON.parse(text);
    },
  };

  window.Corvanth = Corvanth;
})();
