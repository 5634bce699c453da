// What the browser tests share: a local web server for the built web folder and for canned
// documents, one Chromium (Debian's, from the PATH) and a page wrapper that talks to the game's
// test mode.
import { execFile, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.json': 'application/json', '.ico': 'image/x-icon',
};

export const GAME_ID = '0123456789abcdef0123456789abcdef';

// Lines the game logs at error level that report progress, not a fault.
const GAME_PROGRESS_ERRORS = ['loading...'];

// Where the test server keeps a run's ad-controller document: `root` names the run, `which` is
// 'dist' (the distribution host) or 'maker' (the maker's site).
export function adControllerPath(root, which) {
  return which === 'dist' ? `/${root}/dist/${GAME_ID}/Ad_Controller.json`
    : `/${root}/maker/games/Kiln3D/JSON/Ad_Controller.json`;
}

// The page's query for a test-mode run whose outside documents come from the test server under
// /canned/ROOT/ (the default run's from /canned/default/, which the runner fills).
export function testQuery(server, root = 'default') {
  const base = `${server.url}/canned/${root}`;
  const set = (k, v) => '&set=' + encodeURIComponent(`${k}=${v}`);
  return 'test' + set('distribution_host', `${base}/dist`) + set('distribution_game_id', GAME_ID) +
    set('maker_site', `${base}/maker`);
}

// The same without the promotion popup: no popup list and no maker's site to fall back to.
export function noPopupQuery(server) {
  const set = (kv) => '&set=' + encodeURIComponent(kv);
  return testQuery(server) + set('popup_list_id=') + set('maker_site=');
}

// The file under `root` that a request's path names, or null (outside `root`, missing, a folder).
function fileIn(root, pathname, index = '') {
  const file = path.join(root, path.normalize('/' + pathname));
  const target = pathname.endsWith('/') && index ? path.join(file, index) : file;
  if (target !== root && !target.startsWith(root + path.sep)) return null;
  return fs.existsSync(target) && fs.statSync(target).isFile() ? target : null;
}

function sendFile(res, target) {
  res.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Type': TYPES[path.extname(target)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(target).pipe(res);
}

function notFound(res) {
  res.writeHead(404, { 'Content-Type': 'text/plain' });
  res.end('not found');
}

// Serves `root` and, under /canned/, whatever the test put in `canned` (path -> {status, body, type})
// or else the files of a folder mounted with `mount(prefix, dir)` (a prefix of /canned/ paths).
// Every request's path is kept in `requests`. `hold(test)` keeps the replies to requests whose path
// passes `test` until the function it returns is called.
export async function startServer(root) {
  const server = { canned: new Map(), folders: new Map(), requests: [], url: '', holds: [] };
  server.mount = (prefix, dir) => server.folders.set(prefix.replace(/\/+$/, ''), path.resolve(dir));
  server.hold = (test) => {
    const h = { test, waiting: [] };
    server.holds.push(h);
    return () => {
      server.holds = server.holds.filter((x) => x !== h);
      for (const go of h.waiting.splice(0)) go();
    };
  };
  server.releaseAll = () => { for (const h of server.holds.splice(0)) for (const go of h.waiting.splice(0)) go(); };
  const srv = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    server.requests.push(url.pathname);
    const held = server.holds.find((h) => h.test(url.pathname));
    if (held) {
      held.waiting.push(() => srv.emit('request', req, res));
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(url.pathname);
    } catch (e) {
      notFound(res);
      return;
    }
    if (pathname.startsWith('/canned/')) {
      const key = path.posix.normalize(pathname.slice('/canned'.length));
      const c = server.canned.get(key);
      if (c) {
        res.writeHead(c.status || 200, { 'Content-Type': c.type || 'application/json', 'Access-Control-Allow-Origin': '*' });
        res.end(c.body);
        return;
      }
      for (const [prefix, dir] of server.folders) {
        if (!key.startsWith(prefix + '/')) continue;
        const target = fileIn(dir, key.slice(prefix.length));
        if (target) { sendFile(res, target); return; }
      }
      notFound(res);
      return;
    }
    const target = fileIn(root, pathname, 'index.html');
    if (!target) { notFound(res); return; }
    sendFile(res, target);
  });
  await new Promise((resolve) => srv.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${srv.address().port}`;
  server.close = () => new Promise((resolve) => srv.close(resolve));
  return server;
}

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return fs.realpathSync(r.stdout.trim());
  }
  throw new Error('no chromium on the PATH (tools/deps.sh installs it)');
}

export async function launchBrowser() {
  // Chromium's sandbox cannot run as root; everyone else keeps it.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath: findChromium(), args });
}

// A page of the game in a fresh browser profile (its own IndexedDB), with every console message,
// page error and failed request recorded.
export class GamePage {
  // `contextOptions`: the browser context's (viewport, touch, pixel ratio), 1280 x 720 by default.
  constructor(browser, server, contextOptions = {}) {
    this.browser = browser;
    this.server = server;
    this.contextOptions = contextOptions;
    this.messages = [];
    this.failed = [];
    this.clockStopped = false;
  }

  // Opens the game page, waits for its first frames and for every image of the content to decode
  // (the page decodes most of them after its first frame), and stops the test clock.
  async open(query = testQuery(this.server)) {
    await this.tab();
    const started = Date.now();
    await this.page.goto(`${this.server.url}/index.html?${query}`);
    // Generous: a test may start ten pages at once on a small, busy machine.
    await this.page.waitForFunction(() => window.Corvanth && window.Corvanth.runtime && window.Corvanth.runtime.steps > 2 &&
      window.Corvanth.runtime.frame > 0,
      null, { timeout: 60000 });
    await this.page.waitForFunction(() => window.Corvanth.runtime.imagesPending() === 0, null, { timeout: 60000 });
    this.openedAfterMs = Date.now() - started;
    await this.stopClock();
    return this;
  }

  // The test clock (Corvanth.testClock): once stopped, the game runs only the frames a test steps,
  // 1/60 s of game time each, so what a test sees does not depend on the machine's speed.
  async stopClock() {
    await this.page.evaluate(() => window.Corvanth.testClock.stop());
    this.clockStopped = true;
  }

  // Runs `n` frames now on the stopped clock; resolves to the game time stepped so far (seconds).
  step(n) { return this.page.evaluate((k) => window.Corvanth.testClock.step(k), n); }

  // Runs frames until at least `seconds` of game time have passed, as a script's `wait` does.
  async advance(seconds) {
    const frames = Math.max(0, Math.ceil(seconds * 60 - 1e-6));
    if (frames) await this.step(frames);
  }

  gameTime() { return this.page.evaluate(() => window.Corvanth.testClock.time); }

  // What a test does while it waits for something real (a download, the page's own timers): the
  // game goes on by one frame on the stopped clock (game time then runs no faster than the wall
  // clock would), and the page gets a moment for its events.
  async idle() {
    if (this.clockStopped) await this.step(1);
    await this.page.waitForTimeout(this.clockStopped ? 1 : 50);
  }

  // The browser tab, made on first use.
  async tab() {
    if (!this.context) {
      this.context = await this.browser.newContext({ viewport: { width: 1280, height: 720 }, ...this.contextOptions });
      this.page = await this.context.newPage();
      this.page.on('console', (m) => this.messages.push({ type: m.type(), text: m.text() }));
      this.page.on('pageerror', (e) => this.messages.push({ type: 'pageerror', text: e.message }));
      this.page.on('response', (r) => { if (r.status() >= 400) this.failed.push(r.status() + ' ' + r.url()); });
      this.page.on('requestfailed', (r) => this.failed.push('failed ' + r.url()));
    }
    return this.page;
  }

  async reload() {
    await this.waitSynced();
    return this.open(new URL(this.page.url()).search.slice(1));
  }

  // Milliseconds from the start of navigation to the end of the first drawn frame.
  firstFrameMs() { return this.page.evaluate(() => window.Corvanth.runtime.firstFrameAt); }

  query(request) { return this.page.evaluate((r) => window.Corvanth.query(r), request); }

  async logLines() { return (await this.query({ op: 'log', since: 0 })).lines; }

  async hasLog(text) { return (await this.logLines()).some(([, line]) => line.includes(text)); }

  // Waits for a line that follows something real (a download): the deadline is on the wall clock,
  // and generous.
  async waitForLog(text, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if (await this.hasLog(text)) return;
      await this.idle();
    }
    throw new Error(`expected a log line containing "${text}"; lines: ` + JSON.stringify(await this.logLines()));
  }

  async waitSynced() {
    await this.page.waitForFunction(() => !window.Corvanth.syncPending(), null, { timeout: 10000 });
  }

  sendMessage(pathName, method, arg) {
    return this.page.evaluate(([p, m, a]) => window.Corvanth.sendMessage(p, m, a), [pathName, method, arg]);
  }

  // A point of the canvas (canvas pixels) in page coordinates.
  async pagePoint(at) {
    const box = await this.page.evaluate(() => {
      const c = document.getElementById('game');
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
    });
    return { x: box.left + at.x * box.sx, y: box.top + at.y * box.sy };
  }

  // A host-page ad over the game takes the pointer: a player waits until it has gone.
  async waitNoAd() {
    await this.page.waitForFunction(() => {
      const ad = document.getElementById('ad-placeholder');
      return !ad || ad.hidden;
    }, null, { timeout: 30000, polling: 50 });
  }

  // A real mouse click at the centre of the node's collider, in page coordinates.
  async click(nodePath) {
    await this.waitNoAd();
    const at = await this.query({ op: 'locate', path: nodePath });
    if (at.error) throw new Error(`cannot tap ${nodePath}: ${at.error}`);
    const { x, y } = await this.pagePoint(at);
    await this.page.mouse.move(x, y);
    await this.page.mouse.down();
    await this.nextFrames(1);
    await this.page.mouse.up();
    await this.nextFrames(1);
  }

  // Runs `n` more frames on the stopped clock, or waits until the game has run them (each sees the
  // input given before it).
  async nextFrames(n) {
    if (this.clockStopped) {
      await this.step(n);
      return;
    }
    const target = (await this.page.evaluate(() => window.Corvanth.runtime.steps)) + n;
    await this.page.waitForFunction((t) => window.Corvanth.runtime.steps >= t, target, { timeout: 30000 });
  }

  async active(nodePath) { return (await this.query({ op: 'active', path: nodePath })).active; }

  async state() { return this.query({ op: 'state' }); }

  // The game canvas as PNG bytes.
  async canvasPng() {
    const url = await this.page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
    return Buffer.from(url.split(',')[1], 'base64');
  }

  // Console warnings and errors, page errors and failed requests so far. Warnings the game itself
  // logged (content the game reports, as it does in every build) are listed by gameWarnings(); so
  // is the popup's progress line, which the game logs at error level for every icon that arrives.
  async problems() {
    const game = new Set(await this.gameWarnings());
    const progress = (m) => m.type === 'error' && GAME_PROGRESS_ERRORS.includes(m.text);
    return this.messages.filter((m) => (m.type === 'error' && !progress(m)) || m.type === 'pageerror' ||
      (m.type === 'warning' && !game.has(m.text)))
      .map((m) => `${m.type}: ${m.text}`).concat(this.failed);
  }

  async gameWarnings() {
    return (await this.logLines()).filter(([level]) => level === 'warning').map(([, text]) => text);
  }

  async close() { if (this.context) await this.context.close(); }
}

// Compares two PNGs of the same size in the page: the mean difference per channel (0..255) and the
// share of pixels whose largest channel difference is above `threshold`.
export async function comparePngs(page, a, b, threshold = 48) {
  return page.evaluate(async ([pa, pb, t]) => {
    const load = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      return x.getImageData(0, 0, c.width, c.height);
    };
    const [ia, ib] = await Promise.all([load(pa), load(pb)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { error: `sizes differ: ${ia.width}x${ia.height} and ${ib.width}x${ib.height}` };
    let sum = 0, off = 0;
    for (let i = 0; i < ia.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(ia.data[i + k] - ib.data[i + k]);
        sum += d;
        if (d > worst) worst = d;
      }
      if (worst > t) off++;
    }
    const pixels = ia.width * ia.height;
    return { mean: sum / (pixels * 3), offShare: off / pixels };
  }, [a.toString('base64'), b.toString('base64'), threshold]);
}

// The desktop build's screenshot after a script (SDL offscreen, the same 1280 x 720 frame).
export async function desktopScreenshot(binary, script, outFile) {
  const dataDir = fs.mkdtempSync('/tmp/corvanth-web-desktop-');
  try {
    await new Promise((resolve, reject) => {
      execFile(binary, ['--window', '1280x720', '--script', script, '--data-dir', dataDir,
        '--screenshot', outFile, '--log-level', 'error'],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } },
      (err, stdout, stderr) => (err ? reject(new Error(`${binary}: ${err.message} ${stderr}`)) : resolve()));
    });
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
  return fs.readFileSync(outFile);
}
