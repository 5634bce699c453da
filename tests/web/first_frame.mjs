// The web page's first frame against an empty Emscripten page's, reported and not asserted:
//   node first_frame.mjs [--site DIR] [--floor DIR] [--rounds N] [--out FILE]
// Milliseconds from the start of navigation to the end of the first drawn frame, both pages served
// from 127.0.0.1, each load in a fresh browser context; the two pages take turns (default 7
// rounds). Prints the medians and their ratio; --out writes one line per load ("game|floor MS").
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { GamePage, launchBrowser, startServer } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i < 0 ? fallback : args[i + 1]; };
const site = path.resolve(option('--site', path.join(here, '../../build/web/site')));
const floorSite = path.resolve(option('--floor', path.join(here, '../../build/web/floor')));
const rounds = Number(option('--rounds', '7'));
const outFile = option('--out', '');

const server = await startServer(site);
const promo = path.join(here, '../../scene/promo');
server.mount('/default/dist', promo);
server.mount('/default/maker', promo);
const floorServer = await startServer(floorSite);
const browser = await launchBrowser();

async function gameFirstFrame() {
  const g = await new GamePage(browser, server).open();
  const ms = await g.firstFrameMs();
  await g.close();
  return ms;
}

async function floorFirstFrame() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(`${floorServer.url}/index.html`);
  await page.waitForFunction(() => window.firstFrameAt > 0, null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.firstFrameAt);
  await context.close();
  return ms;
}

const times = { game: [], floor: [] };
for (let i = 0; i < rounds; i++) {
  times.game.push(await gameFirstFrame());
  times.floor.push(await floorFirstFrame());
}
await browser.close();
await server.close();
await floorServer.close();

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const game = median(times.game), floor = median(times.floor);
for (const [kind, v] of Object.entries(times))
  console.log(`${kind}: median ${median(v).toFixed(0)} ms (${v.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`first frame: ${game.toFixed(0)} ms against the empty page's ${floor.toFixed(0)} ms (${(game / floor).toFixed(2)}x)`);
if (outFile)
  fs.writeFileSync(outFile, Object.entries(times).map(([k, v]) => v.map((x) => `${k} ${x.toFixed(1)}`).join('\n')).join('\n') + '\n');
