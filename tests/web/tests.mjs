// The browser tests, in order. Each gets fresh pages (own browser profiles) from ctx.newPage().
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { adControllerPath, noPopupQuery, testQuery } from './harness.mjs';
import { playScript } from './script_player.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const scripts = path.resolve(here, '../data/builtin');
const titleScript = path.join(here, 'title.script');
const walkthroughScript = path.resolve(here, '../../scene/walkthrough.script');
const promo = path.resolve(here, '../../scene/promo');

function adDocument(lists) {
  const names = ['gd_websites', 'cpm_websites', 'vrek_websites', 'adinplay_websites', 'others_ad'];
  return JSON.stringify([Object.fromEntries(names.map((n) => [n, lists[n] || '']))]);
}

// A run of the built-in game with no popup list: no popup covers the title page.

// Waits for `check` to hold while the game goes on (g.idle); the deadline is on the wall clock and
// generous, for what waits on something real (a download, the page's own timers).
async function until(g, what, check, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await g.idle();
  }
}

// Whether the promotion popup is on the screen, asked in the page.
function popupOnScreen() {
  const at = window.Corvanth.query({ op: 'locate', path: 'Game_Popup/close' });
  return !at.error && at.y >= 0 && at.y < 720;
}

// The promotion popup is on the screen (it slides in from above).
function popupShown(g) {
  return g.page.evaluate(popupOnScreen);
}

// The completion page of the built-in game: its score is the game's and the four games of the
// completion list `list` have had their icons asked for.
async function checkCompletionPage(ctx, g, list) {
  await g.nextFrames(2);
  assert.ok(await g.active('GameComplete'), 'the completion page shows');
  const state = await g.state();
  assert.equal((await g.query({ op: 'active', path: 'GameComplete/Score' })).text, String(state.Score));
  const icons = list.slice(0, 4).map((e) => '/canned/default/dist/' + e.IconUrl.slice(3));
  await until(g, 'the four icons', () => icons.every((i) => ctx.server.requests.includes(i)));
}

export const tests = [
  {
    name: 'title',
    // The page loads cleanly and the title page looks as it does in the desktop build.
    async run(ctx) {
      assert.ok(fs.existsSync(ctx.desktop), `the desktop build for the pixel check: ${ctx.desktop}`);
      // Taken while the page loads; a failure is reported when the picture is needed.
      const desktopShot = ctx.desktopScreenshot(ctx.desktop, titleScript, path.join(ctx.out, 'title-desktop.png'))
        .then((png) => ({ png }), (error) => ({ error }));
      const g = await ctx.newPage().open();
      // The popup's list and icons come from the local server; the script starts once they are in.
      await until(g, 'the popup list', async () => (await g.state()).popup_loaded);
      await playScript(g, titleScript);
      assert.ok(await g.active('Title/Play_Page/Play'), 'the title page shows its Play button');
      assert.ok(ctx.server.requests.includes('/favicon.svg'), 'the page asks for its favicon');
      assert.deepEqual(await g.problems(), [], 'no console warnings or errors and no failed requests');
      for (const w of await g.gameWarnings()) console.log(`     the game warns: ${w}`);

      const web = await g.canvasPng();
      fs.writeFileSync(path.join(ctx.out, 'title-web.png'), web);
      const shot = await desktopShot;
      if (shot.error) throw shot.error;
      const desktop = shot.png;
      const diff = await ctx.comparePngs(g.page, web, desktop);
      assert.equal(diff.error, undefined, diff.error);
      // Anti-aliasing and text hinting differ a little between the two renderers; the art does not.
      assert.ok(diff.mean < 4, `mean difference per channel ${diff.mean.toFixed(2)} (at most 4)`);
      assert.ok(diff.offShare < 0.02, `${(diff.offShare * 100).toFixed(2)}% of pixels differ clearly (at most 2%)`);
      console.log(`     title page against the desktop build: mean difference ${diff.mean.toFixed(2)}, ` +
        `${(diff.offShare * 100).toFixed(2)}% of pixels clearly different`);

      // A real click reaches the game through the canvas scaler: with no progress, Play opens the instructions.
      assert.equal(await g.active('Title/inst'), false, 'the instructions wait for Play');
      await g.click('Title/Play_Page/Play');
      await g.advance(0.1);
      assert.equal(await g.active('Title/inst'), true, 'the click on Play opened the instructions');
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'saved-game-persists',
    // The save is in IndexedDB after a reload: the first start's fresh file, then a game begun in
    // the first room, which the title page offers to resume and which continues there.
    async run(ctx) {
      const g = await ctx.newPage().open(noPopupQuery(ctx.server));
      await g.waitForLog('save file not exist');
      await g.reload();
      await g.waitForLog('load game');
      assert.ok(!(await g.hasLog('save file not exist')), 'the reloaded page found the save file');
      assert.equal(await g.active('Title/Play_Page/Resume'), false, 'nothing to resume yet');

      await playScript(g, path.join(here, 'enter_room.script'));
      fs.writeFileSync(path.join(ctx.out, 'room-web.png'), await g.canvasPng());
      await g.reload();
      await until(g, 'the Resume button', () => g.active('Title/Play_Page/Resume'));
      await g.click('Title/Play_Page/Resume');
      await until(g, 'the first room', () => g.active('Bg1'));
      assert.equal(await g.active('Title'), false);
      assert.equal((await g.state()).resume, true);
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'completion-page',
    // The web completion page of the built-in game, shown as the game-complete sequence shows it:
    // the score, four games of the completion list whose icon buttons open their pages in tabs,
    // the popup two seconds later, and a finished game no longer offered for resuming.
    async run(ctx) {
      // The sample list with the games' pages on the local server.
      const list = ['clockwork_attic', 'moonlit_greenhouse', 'copper_key', 'tide_lock', 'lantern_bay']
        .map((name) => ({ Gameurl: `${ctx.server.url}/canned/landing/${name}`, IconUrl: `../icons/${name}.png` }));
      ctx.server.canned.set('/default/dist/finished/kiln_game.json', { body: JSON.stringify(list) });
      const links = { maker_site_url: `${ctx.server.url}/canned/landing/maker`, maker_social_url: `${ctx.server.url}/canned/landing/social` };
      const set = (k, v) => '&set=' + encodeURIComponent(`${k}=${v}`);
      const g = await ctx.newPage().open(testQuery(ctx.server) + set('completion_list_id', 'finished') +
        set('maker_site_url', links.maker_site_url) + set('maker_social_url', links.maker_social_url));
      await until(g, 'the popup list', async () => (await g.state()).popup_loaded);
      await playScript(g, titleScript);
      await playScript(g, path.join(here, 'enter_room.script'));
      for (const hide of ['Bg1', 'inventory', 'Box', 'complete']) await g.query({ op: 'set_active', path: hide, active: false });
      const shown = await g.gameTime();
      await g.query({ op: 'set_active', path: 'GameComplete', active: true });

      await checkCompletionPage(ctx, g, list);

      // The popup comes in over the page two seconds (of game time) after it opened.
      if ((await g.gameTime()) - shown < 1.8) {
        await g.advance(1.8 - ((await g.gameTime()) - shown));
        assert.equal(await popupShown(g), false, 'no popup before two seconds');
      }
      await until(g, 'the popup', () => popupShown(g));
      const after = (await g.gameTime()) - shown;
      assert.ok(after >= 1.9, `the popup came after ${after.toFixed(2)} s`);
      await g.advance(0.7);
      fs.writeFileSync(path.join(ctx.out, 'completion-popup-web.png'), await g.canvasPng());
      await g.click('Game_Popup/close');
      await until(g, 'the popup to close', async () => !(await popupShown(g)));
      assert.ok(await g.active('GameComplete'));
      fs.writeFileSync(path.join(ctx.out, 'completion-web.png'), await g.canvasPng());

      // Each icon button opens its game's page in a tab of its own, and so do the two link buttons.
      const opened = [];
      g.context.on('page', (p) => opened.push(p));
      for (let i = 1; i <= 4; i++) await g.click(`GameComplete/game${i}`);
      await g.click('GameComplete/more_games');
      await g.click('GameComplete/social');
      await until(g, 'six tabs', () => opened.length >= 6);
      await g.advance(0.2);
      for (const tab of opened) await tab.waitForLoadState();
      assert.deepEqual(opened.map((p) => p.url()),
        [...list.slice(0, 4).map((e) => e.Gameurl), links.maker_site_url, links.maker_social_url]);

      assert.equal((await g.state()).resume, false, 'a finished game is not offered for resuming');
      await g.reload();
      await g.waitForLog('load game');
      assert.equal(await g.active('Title/Play_Page/Resume'), false);
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'walkthrough',
    // The built-in game's walkthrough, as it stands in the content folder, played with real mouse
    // events on the test clock to the web completion page. The script is written for runs
    // without promotion documents until its first tap: the popup list is held until then, and the
    // player closes the popup it brings over the title page, as a player on a portal does.
    async run(ctx) {
      const releaseList = ctx.server.hold((p) => p.endsWith('_Popup.json'));
      const g = await ctx.newPage().open();
      let popupClosed = false;
      const closePopup = async (command) => {
        if (popupClosed || command !== 'tap') return;
        popupClosed = true;
        releaseList();
        await until(g, 'the popup over the title page', () => popupShown(g));
        await g.advance(0.7);
        await g.click('Game_Popup/close');
        await until(g, 'the title page', async () => !(await popupShown(g)) && (await g.active('Title/Play_Page/Play')));
      };
      // When the completion page and then the popup over it first showed, in game time: looked at
      // after every frame.
      await g.page.evaluate((onScreen) => {
        const popupOnScreen = (0, eval)(`(${onScreen})`);
        const seen = window.corvanthSeen = { page: 0, popup: 0 };
        const clock = window.Corvanth.testClock;
        clock.afterFrame = () => {
          if (!seen.page && window.Corvanth.query({ op: 'active', path: 'GameComplete' }).active) seen.page = clock.time;
          if (seen.page && !seen.popup && popupOnScreen()) seen.popup = clock.time;
        };
      }, popupOnScreen.toString());
      const started = Date.now();
      await playScript(g, walkthroughScript, { before: closePopup });
      console.log(`     the walkthrough played in ${((Date.now() - started) / 1000).toFixed(0)} s of wall time, ` +
        `${(await g.gameTime()).toFixed(0)} s of game time`);
      const seenAt = () => g.page.evaluate(() => window.corvanthSeen);
      await until(g, 'the popup over the completion page', async () => (await seenAt()).popup > 0);
      const seen = await seenAt();
      const list = JSON.parse(fs.readFileSync(path.join(promo, 'd9a27c4e81f04b3c96e5a0f2c7b8d156/kiln_game.json'), 'utf8'));
      await checkCompletionPage(ctx, g, list);
      fs.writeFileSync(path.join(ctx.out, 'walkthrough-end-web.png'), await g.canvasPng());
      assert.ok(seen.popup - seen.page >= 1.9, `the popup came ${(seen.popup - seen.page).toFixed(2)} s after the page`);
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'room-capture',
    // Rooms ask for a capture of the screen every frame: the picture a zoom view can show of it is
    // the room as last drawn, and its scale fits it to the 720-unit frame at any canvas size.
    async run(ctx) {
      const g = await ctx.newPage().open(noPopupQuery(ctx.server));
      await playScript(g, path.join(here, 'enter_room.script'));
      await g.page.setViewportSize({ width: 960, height: 540 });
      await until(g, 'the capture of the smaller canvas', async () => Math.abs((await g.state()).ss_scale - 720 / 540) < 1e-4);
      await g.page.setViewportSize({ width: 1280, height: 720 });
      await until(g, 'the capture of the canvas', async () => (await g.state()).ss_scale === 1);
      await g.nextFrames(2);
      const room = await g.canvasPng();
      await playScript(g, path.join(here, 'open_zoom.script'));
      const zoom = await g.canvasPng();
      await g.query({ op: 'set_active', path: 'ScreenShot/picture', active: true });
      await g.nextFrames(2);
      const picture = await g.canvasPng();
      fs.writeFileSync(path.join(ctx.out, 'zoom-web.png'), zoom);
      const same = await ctx.comparePngs(g.page, room, picture);
      // The zoom view's own pieces draw over the picture in a few places.
      assert.ok(same.mean < 1 && same.offShare < 0.01, `the picture is the room: ${JSON.stringify(same)}`);
      const other = await ctx.comparePngs(g.page, zoom, picture);
      assert.ok(other.mean > 5, `the picture covers the zoom view: ${JSON.stringify(other)}`);
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'room-rests',
    // The first room, given back to the real clock after the way in, comes to rest: the page's frame
    // loop pauses until input or the room's next scheduled call.
    async run(ctx) {
      const g = await ctx.newPage().open(noPopupQuery(ctx.server));
      await playScript(g, path.join(here, 'enter_room.script'));
      await g.page.evaluate(() => window.Corvanth.testClock.go());
      g.clockStopped = false;
      await until(g, 'the room at rest', () => g.page.evaluate(() => window.Corvanth.runtime.resting === true));
      assert.ok(await g.active('Bg1'));
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'late-image',
    // Most images decode after the first frame: one still decoding is left out of the frames drawn
    // meanwhile, and drawn in the first frame after it is ready.
    async run(ctx) {
      const g = await ctx.newPage().open(noPopupQuery(ctx.server));
      await g.nextFrames(2);
      const whole = await g.canvasPng();
      const held = await g.page.evaluate(() => {
        const rt = window.Corvanth.runtime, old = rt.images.get(rt.imageIds.get('art/title_bg.svg'));
        const late = { img: new Image(), ready: false, settled: false, done: Promise.resolve() };
        let ids = 0;
        for (const [id, e] of rt.images) if (e === old) { rt.images.set(id, late); ids++; }
        window.lateImage = { old, late };
        return ids;
      });
      assert.ok(held >= 2, 'the title backdrop is named by the game and by its path');
      await g.nextFrames(2);
      const hole = await g.canvasPng();
      await g.page.evaluate(() => {
        const { old, late } = window.lateImage;
        late.img = old.img;
        late.ready = late.settled = true;
      });
      await g.nextFrames(2);
      const again = await g.canvasPng();
      const missing = await ctx.comparePngs(g.page, whole, hole);
      assert.ok(missing.mean > 5, `the frames drawn meanwhile lack the backdrop: ${JSON.stringify(missing)}`);
      const back = await ctx.comparePngs(g.page, whole, again);
      assert.ok(back.mean < 0.5 && back.offShare < 0.005, `the backdrop is drawn once ready: ${JSON.stringify(back)}`);
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'contract-refused',
    // Content the game cannot play is refused before the first frame, whether it does not load or
    // its scene lacks a node the game looks up; the page says that it cannot be played.
    async run(ctx) {
      const cases = [
        { edit: ['"name": "Ad_Loader"', '"name": "Ad_Loader_moved"'], line: 'Ad_Loader' },
        { edit: ['"type": "MyScreenShot"', '"type": "NoSuchComponent"'], line: 'NoSuchComponent' },
      ];
      for (const c of cases) {
        const g = ctx.newPage();
        const page = await g.tab();
        await page.addInitScript((edit) => {
          window.corvanthBeforeMain = (FS) => {
            const file = '/content/scene.json';
            const text = FS.readFile(file, { encoding: 'utf8' });
            if (!text.includes(edit[0])) throw new Error('the scene has no ' + edit[0]);
            FS.writeFile(file, text.replace(edit[0], edit[1]));
          };
        }, c.edit);
        await page.goto(`${ctx.server.url}/index.html?${testQuery(ctx.server)}`);
        await page.waitForFunction(() => document.getElementById('status')?.textContent.startsWith('This game cannot be played: its content has errors'),
          null, { timeout: 20000 });
        const errors = g.messages.filter((m) => m.type === 'error').map((m) => m.text);
        assert.ok(errors.some((t) => t.includes(c.line)), `an error names ${c.line}: ${JSON.stringify(errors)}`);
        assert.ok(errors.some((t) => /^the content cannot be played: \d+ errors? in the content$/.test(t)), JSON.stringify(errors));
        assert.ok(errors.includes('the game refused its content'), 'the page reports the refusal');
        assert.equal(await page.evaluate(() => window.Corvanth.runtime.frame), 0, 'no frame drawn');
        fs.writeFileSync(path.join(ctx.out, 'refused-web.png'), await page.screenshot());
      }
    },
  },
  {
    name: 'host-page-ads',
    // Each row of the ad table calls its page function; documents come from the local server.
    async run(ctx) {
      const rows = [
        { site: 'a.portal', lists: { gd_websites: 'a.portal', cpm_websites: 'a.portal' }, log: 'run_gd_ad', call: 'gd', after: 10 },
        { site: 'c.portal', lists: { cpm_websites: 'c.portal' }, log: 'run_cpm', call: 'cpm' },
        { site: 'd.portal', lists: { vrek_websites: 'd.portal' }, log: 'run_vrek_ad', call: 'vrek' },
        { site: 'e.portal', lists: { adinplay_websites: 'e.portal' }, log: 'run_adinplay_ad', call: 'adinplay' },
        { site: 'f.portal', lists: { others_ad: 'gd_websites' }, log: 'other_gd_ad', call: 'gd', after: 20 },
        { site: 'f.portal', lists: { others_ad: 'cpm_websites' }, log: 'other_run_cpm', call: 'cpm' },
        { site: 'f.portal', lists: { others_ad: 'vrek_websites' }, log: 'other_run_vrek_ad', call: 'vrek' },
        { site: 'f.portal', lists: { others_ad: 'adinplay_websites' }, log: 'other_run_adinplay_ad', call: 'adinplay' },
        { site: 'f.portal', lists: {}, log: 'other_run_error_vrek_ad', call: 'vrek' },
        // The distribution host answers with an error page: the maker's copy decides.
        { site: 'g.portal', lists: { cpm_websites: 'g.portal' }, log: 'run_cpm', call: 'cpm', maker: true },
      ];
      // One page per row, all at once.
      const pages = await Promise.all(rows.map(async (row, i) => {
        const doc = adDocument(row.lists);
        ctx.server.canned.set(adControllerPath(`r${i}`, 'dist'),
          row.maker ? { status: 500, body: '<html>busy</html>', type: 'text/html' } : { body: doc });
        ctx.server.canned.set(adControllerPath(`r${i}`, 'maker'), { body: doc });
        const g = ctx.newPage();
        await g.open(testQuery(ctx.server, `r${i}`));
        await g.waitForLog('json_loaded', 30000);
        assert.ok(await g.sendMessage('', 'kiln_call', row.site));
        assert.ok(await g.sendMessage('', 'play_web_ad', ''));
        return g;
      }));
      // The delayed rows call gd after 10 and 20 seconds of game time; the others at once.
      await Promise.all(rows.map(async (row, i) => {
        await pages[i].advance(row.after || 1);
        if (row.after) await pages[i].waitForLog('gd...playing');
      }));
      for (const [i, row] of rows.entries()) {
        const g = pages[i];
        const msg = `row ${i} (${row.site}, ${row.log})`;
        assert.ok(await g.hasLog(`domain_name${row.site}`), msg);
        assert.ok(await g.hasLog(row.log), msg);
        const calls = await g.page.evaluate(() => window.corvanthAdCalls || []);
        assert.deepEqual(calls, [row.call], msg);
        if (row.maker) assert.ok(await g.hasLog('not_load_json'), msg);
      }
      // The placeholder of the sample host page names its provider.
      const shown = await pages[1].page.evaluate(() => document.getElementById('ad-placeholder').textContent);
      assert.match(shown, /cpm/);
    },
  },
  {
    name: 'hostile-address',
    // Addresses from a downloaded document (the completion list) open, when the player presses
    // their games' icons, as one tab each with the whole text as the address; nothing in them runs
    // as script. The game opens only http and https addresses without control characters; the
    // page's window-open line, handed the same texts directly, keeps its own guard.
    async run(ctx) {
      const base = `${ctx.server.url}/canned/landing`;
      const hostile = `${base}?a=1` + "');window.hacked=1;('\\'\u2028\u2029</script><script>window.hacked=2</script>";
      // Line breaks (Chromium refuses addresses with a line break and a "<" in one, so apart).
      const lineBreaks = `${base}?b=2` + "\n\r');window.hacked=3;//";
      const refused = ['javascript:window.hacked=4', 'data:text/html,<script>window.opener.hacked=5</script>'];
      const addresses = [hostile, lineBreaks, ...refused];
      const icons = ['clockwork_attic', 'moonlit_greenhouse', 'copper_key', 'tide_lock'];
      const list = addresses.map((Gameurl, i) => ({ Gameurl, IconUrl: `../icons/${icons[i]}.png` }));
      ctx.server.canned.set('/default/dist/hostile/kiln_game.json', { body: JSON.stringify(list) });
      const g = await ctx.newPage().open(noPopupQuery(ctx.server) + '&set=' + encodeURIComponent('completion_list_id=hostile'));
      await playScript(g, path.join(here, 'enter_room.script'));
      for (const hide of ['Bg1', 'inventory', 'Box', 'complete']) await g.query({ op: 'set_active', path: hide, active: false });
      await g.query({ op: 'set_active', path: 'GameComplete', active: true });
      await checkCompletionPage(ctx, g, list);
      await until(g, 'the four icons on the page', async () =>
        (await g.query({ op: 'expect_state', name: 'GameComplete/game4.sprite', value: '@icon/4' })).holds);

      const opened = [];
      g.context.on('page', (p) => opened.push(p));
      const checkTabs = async (expected) => {
        await until(g, `${expected.length} tabs`, () => opened.length >= expected.length);
        await g.advance(0.5);
        assert.equal(opened.length, expected.length, `tabs: ${JSON.stringify(opened.map((p) => p.url()))}`);
        for (const [i, address] of expected.entries()) {
          await opened[i].waitForLoadState();
          assert.equal(opened[i].url(), await g.page.evaluate((a) => new URL(a).href, address), 'the whole text is the address');
          assert.equal(await opened[i].evaluate(() => window.hacked), undefined, 'no script ran in the tab');
        }
        assert.equal(await g.page.evaluate(() => window.hacked), undefined, 'no script ran in the game page');
      };
      for (let i = 1; i <= 4; i++) await g.click(`GameComplete/game${i}`);
      await checkTabs([hostile]);
      for (const address of [lineBreaks, ...refused]) {
        const shown = address.replace(/[\n\r]/g, '?');
        assert.ok(await g.hasLog(`not opened: not an http or https address: "${shown}"`), shown);
      }

      opened.length = 0;
      for (const address of addresses) await g.query({ op: 'open_url', address });
      await checkTabs([hostile, lineBreaks]);
      for (const address of refused) assert.ok(await g.hasLog('not opened (only http and https addresses open): ' + address));
    },
  },
  {
    name: 'portal-domain',
    // The page hands the game its domain once the game has started: its own host name at the top
    // of the window, the embedding page's when a portal's page (another origin) frames it.
    async run(ctx) {
      const top = await ctx.newPage().open(noPopupQuery(ctx.server));
      await until(top, "the page's domain", async () => (await top.state()).website_name === '127.0.0.1');
      assert.ok(await top.hasLog('domain_name127.0.0.1'));

      const portalOrigin = ctx.server.url.replace('127.0.0.1', 'localhost');
      const game = `${ctx.server.url}/index.html?${noPopupQuery(ctx.server)}`;
      ctx.server.canned.set('/portal.html', {
        type: 'text/html',
        body: `<!DOCTYPE html><title>portal</title><link rel="icon" href="data:,">` +
          `<iframe id="game" src="${game.replace(/&/g, '&amp;')}" width="1280" height="720"></iframe>`,
      });
      const g = ctx.newPage();
      const page = await g.tab();
      await page.goto(`${portalOrigin}/canned/portal.html`);
      const frame = await (await page.waitForSelector('#game')).contentFrame();
      const website = () => frame.evaluate(() => window.Corvanth && window.Corvanth.runtime && window.Corvanth.runtime.steps > 2 &&
        window.Corvanth.query({ op: 'state' }).website_name);
      const end = Date.now() + 30000;
      while ((await website()) !== 'localhost') {
        if (Date.now() > end) throw new Error(`the framed game's domain is ${await website()}`);
        await page.waitForTimeout(100);
      }
    },
  },
  {
    name: 'touch-letterboxed',
    // In a frame of another shape, at two device pixels a CSS pixel, the canvas keeps 16:9 in the
    // middle of the frame and one-finger taps reach the nodes under them.
    async run(ctx) {
      const g = ctx.newPage({ viewport: { width: 900, height: 800 }, hasTouch: true, deviceScaleFactor: 2 });
      await g.open(noPopupQuery(ctx.server));
      const box = await g.page.evaluate(() => {
        const c = document.getElementById('game');
        const r = c.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height] };
      });
      assert.deepEqual([box.left, box.width], [0, 900], JSON.stringify(box));
      assert.ok(Math.abs(box.height - 900 * 9 / 16) < 1 && Math.abs(box.top - (800 - box.height) / 2) < 1, JSON.stringify(box));
      assert.deepEqual(box.pixels, [1800, Math.round(box.height * 2)], 'canvas pixels are device pixels');
      const touch = async (nodePath) => {
        const at = await g.query({ op: 'locate', path: nodePath });
        assert.equal(at.error, undefined, at.error);
        const p = await g.pagePoint(at);
        await g.page.touchscreen.tap(p.x, p.y);
        await g.nextFrames(2);
      };
      await touch('Title/Play_Page/Play');
      await until(g, 'the how-to-play page', () => g.active('Title/inst'));
      await touch('Title/inst/Start');
      await until(g, 'the first room', () => g.active('Bg1'));
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'portrait-notice',
    // A phone held upright is asked to turn it, in the browser's language or the host page's ?lang=,
    // English for a language without a table; turned sideways, the notice is gone and the game shows.
    async run(ctx) {
      const table = (lang) => JSON.parse(fs.readFileSync(path.join(here, `../../scene/strings/${lang}.json`), 'utf8'));
      const cases = [
        { locale: 'de-DE', query: '', lang: 'de' },
        { locale: 'en-GB', query: '&lang=ru', lang: 'ru' },
        { locale: 'fr-FR', query: '', lang: 'en' },
      ];
      for (const c of cases) {
        const g = await ctx.newPage({ viewport: { width: 390, height: 844 }, locale: c.locale, hasTouch: true,
          isMobile: true, deviceScaleFactor: 2 }).open(noPopupQuery(ctx.server) + c.query);
        const notice = g.page.locator('#turn-phone');
        assert.ok(await notice.isVisible(), `${c.locale}${c.query}: the notice covers the upright page`);
        assert.equal((await notice.innerText()).trim(), table(c.lang).portrait_notice, `${c.locale}${c.query}`);
        assert.equal(await notice.getAttribute('lang'), c.lang);
        const box = await notice.boundingBox();
        assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, 390, 844], 'over the whole page');
        if (c.lang !== 'en') fs.writeFileSync(path.join(ctx.out, `portrait-${c.lang}.png`), await g.page.screenshot());
        await g.page.setViewportSize({ width: 844, height: 390 });
        await g.nextFrames(2);
        assert.ok(!(await notice.isVisible()), 'turned sideways, the game shows');
        assert.ok(await g.active('Title/Play_Page/Play'), 'the title page is there under it');
        await g.page.setViewportSize({ width: 390, height: 844 });
        assert.ok(await notice.isVisible(), 'held upright again, the notice is back');
        assert.deepEqual(await g.problems(), []);
      }
      // A window wider than tall never sees it.
      const wide = await ctx.newPage().open(noPopupQuery(ctx.server));
      assert.ok(!(await wide.page.locator('#turn-phone').isVisible()));
    },
  },
  {
    name: 'keys',
    // Without a mouse: real key presses on the page tap with Enter from the title page into the first
    // room and move the game's focus ring there (Tab, Shift+Tab, an arrow); the page itself neither
    // moves its own focus nor scrolls.
    async run(ctx) {
      const g = await ctx.newPage().open(noPopupQuery(ctx.server));
      const key = async (name) => { await g.page.keyboard.press(name); await g.step(1); };
      // Tab until the ring is on `nodePath`, at most once round the focus order.
      const tabTo = async (nodePath) => {
        await key('Tab');
        for (let i = 0; (await g.state()).focus !== nodePath; i++) {
          assert.ok(i <= (await g.state()).focus_order.length, `the ring reaches ${nodePath}`);
          await key('Tab');
        }
      };
      const before = await g.page.evaluate(() => document.activeElement && document.activeElement.tagName);
      await tabTo('Title/Play_Page/Play');
      assert.equal(await g.active('Title/inst'), false);
      await key('Enter');
      await g.step(2);
      assert.equal(await g.active('Title/inst'), true, 'Enter on Play opened the instructions');
      await tabTo('Title/inst/Start');
      await key('Enter');
      await until(g, 'the first room', () => g.active('Bg1'));
      await g.advance(0.5);
      await tabTo('Bg1/zoom30');
      const order = (await g.state()).focus_order;
      await key('Shift+Tab');
      assert.equal((await g.state()).focus, order[order.indexOf('Bg1/zoom30') - 1], 'Shift+Tab goes back in the order');
      await key('ArrowRight');
      assert.notEqual((await g.state()).focus, order[order.indexOf('Bg1/zoom30') - 1], 'an arrow moves the ring');
      fs.writeFileSync(path.join(ctx.out, 'keys-web.png'), await g.canvasPng());
      assert.equal(await g.page.evaluate(() => document.activeElement && document.activeElement.tagName), before,
        'the page kept its own focus');
      assert.equal(await g.page.evaluate(() => window.scrollY), 0, 'the arrows did not scroll the page');
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'title-script',
    // The built-in game's title-page script, played with real mouse events on the portal the script
    // expects (the game's own site). Without a popup list no popup covers the title page, as in the
    // headless build that script is written for.
    async run(ctx) {
      const g = await ctx.newPage().open(noPopupQuery(ctx.server) + '&domain=corvanth.example');
      await playScript(g, path.join(scripts, 'title.script'));
      assert.deepEqual(await g.problems(), []);
    },
  },
];
