// The browser tests, in order. Each gets fresh pages (own browser profiles) from ctx.newPage().
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { adControllerPath, testQuery } from './harness.mjs';
import { playScript } from './script_player.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const scripts = path.resolve(here, '../data/builtin');
const titleScript = path.join(here, 'title.script');

function adDocument(lists) {
  const names = ['gd_websites', 'cpm_websites', 'vrek_websites', 'adinplay_websites', 'others_ad'];
  return JSON.stringify([Object.fromEntries(names.map((n) => [n, lists[n] || '']))]);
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
      await g.page.waitForFunction(() => window.Corvanth.query({ op: 'state' }).popup_loaded, null,
        { timeout: 20000, polling: 100 });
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

      // A real click reaches the game through the canvas scaler: the test button switches itself off.
      await g.click('Title/Test_Btn');
      await g.page.waitForTimeout(100);
      assert.equal(await g.active('Title/Test_Btn'), false, 'the click hid the test button');
      assert.deepEqual(await g.problems(), []);
    },
  },
  {
    name: 'saved-game-persists',
    // The save written at the first start is in IndexedDB after a reload.
    async run(ctx) {
      const g = await ctx.newPage().open();
      await g.waitForLog('save file not exist');
      await g.reload();
      await g.waitForLog('load game');
      assert.ok(!(await g.hasLog('save file not exist')), 'the reloaded page found the save file');
      assert.deepEqual(await g.problems(), []);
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
      // One page per row, all at once: the delayed rows wait on the real clock together.
      const pages = await Promise.all(rows.map(async (row, i) => {
        const doc = adDocument(row.lists);
        ctx.server.canned.set(adControllerPath(`r${i}`, 'dist'),
          row.maker ? { status: 500, body: '<html>busy</html>', type: 'text/html' } : { body: doc });
        ctx.server.canned.set(adControllerPath(`r${i}`, 'maker'), { body: doc });
        const g = ctx.newPage();
        await g.open(testQuery(ctx.server, `r${i}`));
        await g.waitForLog('json_loaded');
        assert.ok(await g.sendMessage('', 'kiln_call', row.site));
        assert.ok(await g.sendMessage('', 'play_web_ad', ''));
        return g;
      }));
      // The delayed rows call gd after 10 and 20 seconds of game time (which lags the wall clock
      // when frames are slow).
      await Promise.all(rows.map((row, i) => (row.after ? pages[i].waitForLog('gd...playing', 90000) : null)));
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
    // Addresses from a downloaded document open as one tab each with the whole text as the address;
    // nothing in them runs as script, and only web addresses open at all.
    async run(ctx) {
      const base = `${ctx.server.url}/canned/landing`;
      const hostile = [
        `${base}?a=1` + "');window.hacked=1;('\\'\u2028\u2029</script><script>window.hacked=2</script>",
        // Line breaks (Chromium refuses addresses with a line break and a "<" in one, so apart).
        `${base}?b=2` + "\n\r');window.hacked=3;//",
      ];
      const refused = ['javascript:window.hacked=4', 'data:text/html,<script>window.opener.hacked=5</script>'];
      ctx.server.canned.set('/links.json', { body: JSON.stringify([...hostile, ...refused].map((Gameurl) => ({ Gameurl }))) });
      const g = await ctx.newPage().open();
      const links = await g.page.evaluate(async (u) => (await (await fetch(u)).json()).map((e) => e.Gameurl),
        `${ctx.server.url}/canned/links.json`);
      const opened = [];
      g.context.on('page', (p) => opened.push(p));
      for (const address of links) await g.query({ op: 'open_url', address });
      await g.page.waitForTimeout(500);
      assert.equal(opened.length, hostile.length, 'one tab for each web address, none for the others');
      for (const [i, address] of hostile.entries()) {
        await opened[i].waitForLoadState();
        const expected = await g.page.evaluate((a) => new URL(a).href, address);
        assert.equal(opened[i].url(), expected, 'the tab has the whole text as its address');
      }
      assert.equal(await g.page.evaluate(() => window.hacked), undefined, 'no script ran in the game page');
      for (const address of refused) assert.ok(await g.hasLog('not opened (only http and https addresses open): ' + address));
    },
  },
  {
    name: 'title-script',
    // The built-in game's title-page script, played with real mouse events on the portal the script
    // expects (the game's own site). Without a popup list no popup covers the title page, as in the
    // headless build that script is written for.
    async run(ctx) {
      const noPopup = '&set=' + encodeURIComponent('popup_list_id=') + '&set=' + encodeURIComponent('maker_site=');
      const g = await ctx.newPage().open(testQuery(ctx.server) + noPopup + '&domain=corvanth.example');
      await playScript(g, path.join(scripts, 'title.script'));
      assert.deepEqual(await g.problems(), []);
    },
  },
];
