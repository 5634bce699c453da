// The web build's three figures, reported and not asserted: node measure.mjs [--site DIR] [--out DIR]
//   size:        the gzip-compressed program and page scripts (wasm + JavaScript), and the content pack
//   first frame: milliseconds from the start of navigation to the end of the first drawn frame, served
//                from 127.0.0.1 (median of five fresh loads)
//   frame time:  script milliseconds per frame (input, game step, drawing) over three seconds of the
//                title page and, when the game has rooms, of the first room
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
const g = await new GamePage(browser, server).open();
await g.page.waitForTimeout(500);
await frameTime(g, 'title page');
fs.writeFileSync(path.join(out, 'web-title.png'), await g.canvasPng());
// The first room: start a new game the way a player does.
try {
  for (const step of ['Title/Play_Page/Play', 'Title/inst/Start']) {
    await g.click(step);
    await g.page.waitForTimeout(800);
  }
  if (!(await g.active('Title'))) {
    await g.page.waitForTimeout(1500);
    await frameTime(g, 'first room');
    fs.writeFileSync(path.join(out, 'web-room.png'), await g.canvasPng());
  } else {
    console.log('frame time (first room): not measured, the title page did not start a game');
  }
} catch (e) {
  console.log('frame time (first room): not measured: ' + e.message);
}
await g.close();
await browser.close();
await server.close();
