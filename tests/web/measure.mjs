// The web build's three figures, reported and not asserted: node measure.mjs [--site DIR] [--out DIR]
//   size:        the gzip-compressed program and page scripts (wasm + JavaScript), and the content pack
//   first frame: milliseconds from the start of navigation to the end of the first drawn frame, served
//                from 127.0.0.1 (median of five fresh loads)
//   frame time:  script milliseconds per frame (input, game step, drawing) over three seconds of each
//                page a player sees: the popup over the title page, the title page, the first room and
//                the completion page; a JPEG screenshot of each goes to DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { GamePage, launchBrowser, startServer } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i < 0 ? fallback : args[i + 1]; };
const site = path.resolve(option('--site', path.join(here, '../../build/web/site')));
const out = path.resolve(option('--out', path.join(here, '../../build/web/test-output')));
fs.mkdirSync(out, { recursive: true });

const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;
const scripts = ['corvanth.wasm', 'corvanth.js', 'corvanth-runtime.js', 'corvanth-plugin.js', 'host-ads.js'];
const kib = (n) => (n / 1024).toFixed(0) + ' KiB';
const program = scripts.reduce((sum, f) => sum + gz(f), 0);
console.log(`size: ${kib(program)} gzip (${scripts.map((f) => `${f} ${kib(gz(f))}`).join(', ')}); content pack ${kib(gz('corvanth.data'))} gzip`);

const server = await startServer(site);
const promo = path.join(here, '../../scene/promo');
server.mount('/default/dist', promo);
server.mount('/default/maker', promo);
const browser = await launchBrowser();
const firsts = [];
for (let i = 0; i < 5; i++) {
  const g = await new GamePage(browser, server).open();
  firsts.push(await g.firstFrameMs());
  await g.close();
}
firsts.sort((a, b) => a - b);
console.log(`first frame: ${firsts[2].toFixed(0)} ms after navigation (median of 5; ${firsts.map((v) => v.toFixed(0)).join(', ')})`);

async function frameTime(g, label) {
  await g.query({ op: 'frame_stats', reset: true });
  await g.page.waitForTimeout(3000);
  const s = await g.query({ op: 'frame_stats' });
  console.log(`frame time (${label}): mean ${s.mean_ms.toFixed(3)} ms, max ${s.max_ms.toFixed(3)} ms over ${s.frames} frames`);
}
// A screenshot for the documentation (JPEG: the art's gradients make large PNGs).
async function shot(g, name) {
  const url = await g.page.evaluate(() => document.getElementById('game').toDataURL('image/jpeg', 0.88));
  fs.writeFileSync(path.join(out, name + '.jpg'), Buffer.from(url.split(',')[1], 'base64'));
}
async function until(g, check) {
  const end = Date.now() + 20000;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('timed out');
    await g.page.waitForTimeout(50);
  }
}

// One player's way through the pages: the popup over the title page, the title page, the first
// room, the completion page (shown the way the game's last step shows it).
const g = await new GamePage(browser, server).open();
try {
  await until(g, async () => (await g.state()).popup_loaded);
  await g.page.waitForTimeout(800);
  await frameTime(g, 'popup over the title page');
  await shot(g, 'web-popup');
  await g.click('Game_Popup/close');
  await g.page.waitForTimeout(500);
  await frameTime(g, 'title page');
  await shot(g, 'web-title');
  for (const step of ['Title/Play_Page/Play', 'Title/inst/Start']) {
    await g.click(step);
    await g.page.waitForTimeout(800);
  }
  await until(g, () => g.active('Bg1'));
  await g.page.waitForTimeout(1500);
  await frameTime(g, 'first room');
  await shot(g, 'web-room');
  for (const hide of ['Bg1', 'inventory']) await g.query({ op: 'set_active', path: hide, active: false });
  await g.query({ op: 'set_active', path: 'GameComplete', active: true });
  await g.page.waitForTimeout(3000);  // the icons, then the popup after two seconds
  await g.click('Game_Popup/close');
  await g.page.waitForTimeout(500);
  await frameTime(g, 'completion page');
  await shot(g, 'web-completion');
} catch (e) {
  console.log('not all pages measured: ' + e.message);
}
await g.close();
await browser.close();
await server.close();
