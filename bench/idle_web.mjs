// CPU of the web build at rest in Chromium (the whole browser process tree), on the title page and in
// the first room, against an empty Emscripten page in the same browser run. Each page runs on the real
// clock, is given a few seconds to settle, then the user and system time of every process of the
// browser is summed over SECONDS of wall time, as a percentage of one core. Prints one JSON line.
//   node bench/idle_web.mjs --site build/web/site --floor DIR [--seconds 10] [--reps 3] [--settle 4]
import fs from 'node:fs';
import path from 'node:path';
import { GamePage, launchBrowser, noPopupQuery, startServer } from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i < 0 ? fallback : args[i + 1]; };
const site = path.resolve(option('--site', 'build/web/site'));
const floorDir = path.resolve(option('--floor', ''));
const seconds = Number(option('--seconds', 10)), reps = Number(option('--reps', 3)), settle = Number(option('--settle', 4));
const TICKS = 100;  // USER_HZ on Linux
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function descendants(pid) {
  const out = [pid];
  for (let i = 0; i < out.length; i++) {
    try {
      const kids = fs.readFileSync(`/proc/${out[i]}/task/${out[i]}/children`, 'utf8').trim();
      if (kids) out.push(...kids.split(/\s+/).map(Number));
    } catch (e) { /* gone */ }
  }
  return out;
}
function cpuOf(pid) {
  try {
    const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(')').pop().trim().split(/\s+/);
    return (Number(f[11]) + Number(f[12])) / TICKS;
  } catch (e) { return null; }
}
// The browser's processes are this script's descendants (the script itself is not counted). Processes
// alive at both ends count; one that ended meanwhile is not counted.
const browserTree = () => descendants(process.pid).slice(1);
async function treePercent() {
  const before = new Map(browserTree().map((p) => [p, cpuOf(p)]));
  const t0 = performance.now();
  await sleep(seconds * 1000);
  const wall = (performance.now() - t0) / 1000;
  let used = 0;
  for (const p of browserTree()) {
    const a = cpuOf(p), b = before.has(p) ? before.get(p) : 0;
    if (a !== null && b !== null) used += a - b;
  }
  return 100 * used / wall;
}
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const server = await startServer(site);
const floorServer = floorDir ? await startServer(floorDir) : null;
const rows = {};
for (const name of ['title_web', 'room_web', 'floor_web']) {
  const runs = [];
  for (let r = 0; r < reps; r++) {
    const browser = await launchBrowser();
    const g = new GamePage(browser, server);
    const page = await g.tab();
    if (name === 'floor_web') {
      await page.goto(`${floorServer.url}/floor.html`);
    } else {
      // The real clock throughout: the page is not put on the test clock.
      await page.goto(`${server.url}/index.html?${noPopupQuery(server)}`);
      await page.waitForFunction(() => window.Corvanth && window.Corvanth.runtime && window.Corvanth.runtime.steps > 2,
        null, { timeout: 60000 });
      if (name === 'room_web') {
        await g.click('Title/Play_Page/Play');
        await sleep(1500);
        await g.click('Title/inst/Start');
      }
    }
    await page.mouse.move(1270, 710);  // the pointer rests in a corner
    await sleep(settle * 1000);
    runs.push(await treePercent());
    if (name === 'room_web' && !(await g.active('Bg1'))) throw new Error('the first room did not open');
    await browser.close();
  }
  rows[name] = { runs, median: median(runs) };
  console.error(`${name}: ${median(runs).toFixed(2)} % of a core [${runs.map((v) => v.toFixed(2)).join(', ')}]`);
}
await server.close();
if (floorServer) await floorServer.close();
console.log(JSON.stringify(rows));
