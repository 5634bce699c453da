// Plays a script of the script driver (docs/scripts.md) in the browser: taps and drags are real mouse
// events at the places the game's test mode reports, frames and waits run on the stopped test clock
// (1/60 s a frame, as in the headless build), and expectations ask the running game. Throws at the
// first line that fails, with FILE:LINE. `before(command)`, if given, runs before each line (a
// player's own doings between the script's steps).
import fs from 'node:fs';

function unquote(text) {
  const t = text.trim();
  return t.length >= 2 && t.startsWith('"') && t.endsWith('"') ? t.slice(1, -1) : t;
}

// The words of a command line: names with spaces are in double quotes.
function words(line) {
  const out = [];
  const re = /"([^"]*)"|(\S+)/g;
  let m;
  while ((m = re.exec(line))) out.push(m[1] !== undefined ? m[1] : m[2]);
  return out;
}

export async function playScript(g, file, { before } = {}) {
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  const page = g.page;
  const frames = (n) => g.step(n);
  const point = async (nodePath) => {
    await g.waitNoAd();
    const at = await g.query({ op: 'locate', path: nodePath });
    if (at.error) throw new Error(`expected "${nodePath}" active with a collider but found: ${at.error}`);
    return g.pagePoint(at);
  };
  for (const [index, raw] of lines.entries()) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const where = `${file}:${index + 1}`;
    const [command, ...rest] = words(line);
    const tail = line.slice(line.indexOf(command) + command.length).trim();
    try {
      if (before) await before(command);
      if (command === 'tap' || command === 'press' || command === 'release') {
        const p = await point(rest[0]);
        await page.mouse.move(p.x, p.y);
        if (command !== 'release') { await page.mouse.down(); await frames(1); }
        if (command !== 'press') { await page.mouse.up(); await frames(1); }
      } else if (command === 'drag') {
        const a = await point(rest[0]), b = await point(rest[1]);
        await page.mouse.move(a.x, a.y);
        await page.mouse.down();
        await frames(1);
        for (let i = 1; i <= 10; i++) {
          await page.mouse.move(a.x + ((b.x - a.x) * i) / 10, a.y + ((b.y - a.y) * i) / 10);
          await frames(1);
        }
        await page.mouse.up();
        await frames(1);
      } else if (command === 'wait') {
        await g.advance(Number(rest[0]));
      } else if (command === 'frames') {
        await frames(Number(rest[0]));
      } else if (command === 'key' && rest[0] === 'back') {
        await page.keyboard.press('Escape');
        await frames(1);
      } else if (command === 'expect' && (rest[0] === 'active' || rest[0] === 'inactive')) {
        const nodePath = unquote(tail.slice(rest[0].length));
        const r = await g.query({ op: 'active', path: nodePath });
        if (!r.exists) throw new Error(`expected "${nodePath}" ${rest[0]} but found no such node`);
        if (r.active !== (rest[0] === 'active')) throw new Error(`expected "${nodePath}" ${rest[0]}`);
      } else if (command === 'expect' && rest[0] === 'log') {
        const text = unquote(tail.slice(3));
        if (!(await g.hasLog(text))) throw new Error(`expected a log line containing "${text}"`);
      } else if (command === 'expect' && rest[0] === 'state') {
        const name = rest[1];
        const value = unquote(tail.slice(tail.indexOf(name) + name.length));
        const r = await g.query({ op: 'expect_state', name, value });
        if (!r.holds) throw new Error(r.problem);
      } else if (command === 'ads' && (rest[0] === 'fill' || rest[0] === 'delay')) {
        // The web build has no mobile ads SDK: no ad loads for these to shape.
      } else if (command === 'dump-state') {
        // nothing to print in the browser
      } else {
        throw new Error(`"${command}" cannot be played in the browser`);
      }
    } catch (e) {
      throw new Error(`${where}: ${e.message}`);
    }
  }
}
