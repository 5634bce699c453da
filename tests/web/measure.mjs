// The web build's three figures, reported and not asserted:
//   node measure.mjs [--site DIR] [--out DIR] [--against DIR]
//   size:        the gzip-compressed program and page scripts (wasm + JavaScript), and the content pack
//   first frame: milliseconds from the start of navigation to the end of the first drawn frame, served
//                from 127.0.0.1 (median of five fresh loads)
//   frame time:  script milliseconds per frame (input, game step, drawing) over three seconds of each
//                page a player sees: the popup over the title page, the title page, the first room and
//                the completion page (median, mean and max); a JPEG screenshot of each goes to DIR
//   --against:   the first room's frame time on the site and on another build's site DIR, taken in
//                turns (five rounds of three seconds each), with the ratio of their medians
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { GamePage, launchBrowser, noPopupQuery, startServer } from './harness.mjs';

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
  console.log(`frame time (${label}): median ${s.median_ms.toFixed(3)} ms, mean ${s.mean_ms.toFixed(3)} ms, ` +
    `max ${s.max_ms.toFixed(3)} ms over ${s.frames} frames`);
  return s;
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

// From the title page into the first room, as a player goes.
async function enterRoom(g) {
  for (const step of ['Title/Play_Page/Play', 'Title/inst/Start']) {
    await g.click(step);
    await g.page.waitForTimeout(800);
  }
  await until(g, () => g.active('Bg1'));
  await g.page.waitForTimeout(1500);
}

const against = option('--against', '');
if (against) {
  const other = await startServer(path.resolve(against));
  const servers = { site: server, against: other };
  const medians = { site: [], against: [] };
  for (let round = 0; round < 5; round++)
    for (const [name, srv] of Object.entries(servers)) {
      const g = await new GamePage(browser, srv).open(noPopupQuery(srv));
      await enterRoom(g);
      medians[name].push((await frameTime(g, `first room, ${name}`)).median_ms);
      await g.close();
    }
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  const a = median(medians.site), b = median(medians.against);
  console.log(`first room: median frame ${a.toFixed(3)} ms on ${site}, ${b.toFixed(3)} ms on ${against} ` +
    `(ratio ${(b / a).toFixed(1)})`);
  await other.close();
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
  await enterRoom(g);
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
