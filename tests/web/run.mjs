// The browser tests of the web build: node run.mjs [--site DIR] [--desktop BINARY] [--out DIR] [NAME...]
// DIR is the built web folder (build/web/site), BINARY the desktop build used for the pixel check.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  GamePage, adControllerPath, comparePngs, desktopScreenshot, launchBrowser, startServer,
} from './harness.mjs';
import { tests } from './tests.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
};
const site = path.resolve(option('--site', path.join(repo, 'build/web/site')));
const desktop = option('--desktop', path.join(repo, 'build/test/corvanth'));
const out = path.resolve(option('--out', path.join(repo, 'build/web/test-output')));
const only = args;

if (!fs.existsSync(path.join(site, 'corvanth.wasm'))) {
  console.error(`no web build in ${site} (cmake --build --preset web)`);
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const server = await startServer(site);
// The promotion documents of the built-in game (its sample folder) on both hosts of the default run.
const promo = path.join(repo, 'scene/promo');
server.mount('/default/dist', promo);
server.mount('/default/maker', promo);
const browser = await launchBrowser();
const env = {
  server, browser, out, desktop,
  newPage: () => new GamePage(browser, server),
  comparePngs, desktopScreenshot,
};

// The default run's ad-controller document: no list names the local server.
const defaultDocuments = () => server.canned.set(adControllerPath('default', 'dist'),
  { body: JSON.stringify([{ gd_websites: '', cpm_websites: '', vrek_websites: '', adinplay_websites: '', others_ad: '' }]) });

let failed = 0;
for (const t of tests) {
  if (only.length && !only.includes(t.name)) continue;
  const started = Date.now();
  defaultDocuments();
  const pages = [];
  const ctx = { ...env, newPage: () => { const p = env.newPage(); pages.push(p); return p; } };
  try {
    await t.run(ctx);
    console.log(`ok   ${t.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${t.name}: ${e.message}`);
  } finally {
    for (const p of pages) await p.close();
    server.canned.clear();
    server.releaseAll();
  }
}
await browser.close();
await server.close();
console.log(failed ? `${failed} browser test(s) failed` : 'all browser tests passed');
process.exit(failed ? 1 : 0);
