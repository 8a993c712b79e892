// SPDX-License-Identifier: GPL-3.0-or-later
// The web build in a real browser (Debian's chromium, driven by
// playwright-core): the pages show the very pixels of the headless PNGs
// for the same key scripts, keep the pace of the window, and cost next to
// nothing while they stand still.
//   BUILD=build WEB=build-web node --test tests/web/web_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { assertSamePicture, build, canvasRgb, launch, onVirtualScreen, readPng, root, web } from './helpers.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qd-web-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

const pageUrl = (program, query = {}) => {
  const url = pathToFileURL(path.join(web, program + '.html'));
  for (const [k, v] of Object.entries(query)) url.searchParams.set(k, v);
  return url.href;
};

let shots = 0;
function headless(program, keys, lang = 'pt') {
  const file = path.join(work, `shot-${++shots}.png`);
  execFileSync(path.join(build, program), ['--lang', lang, '--headless', '--seed', '1', '--keys', keys, '--shot', file]);
  return readPng(file);
}

// ---- the page

async function openPage(browser, program, query) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(pageUrl(program, query));
  await page.waitForFunction(() => Module.qd.state !== 'loading', null, { timeout: 20000 });
  page.errors = errors;
  return page;
}

// Which canvas the page shows: the frame's own (#screen), or the one it
// filters down to when the picture is smaller than the frame (#view).
const shownCanvas = (page) => page.evaluate(() => {
  const c = document.querySelector('#screen:not([hidden]), #view:not([hidden])');
  const r = c.getBoundingClientRect();
  return { id: c.id, left: r.left, top: r.top, width: r.width, height: r.height };
});

// The CSS point of the frame's pixel (x, y).
async function pointOf(page, x, y, size = [640, 480]) {
  const r = await shownCanvas(page);
  return [r.left + (x + 0.5) * r.width / size[0], r.top + (y + 0.5) * r.height / size[1]];
}

// The middle of menu entry k's selection box (box offset of the layout).
const entry = (offset, k) => [320, offset + 32 * k + 16];

// Waits until the page has shown no new picture for a quarter of a second
// (on a loaded machine the keys before it may take long to be drawn).
async function settle(page) {
  let last = -1, since = Date.now();
  for (const end = Date.now() + 60000; Date.now() < end; await page.waitForTimeout(50)) {
    const n = await page.evaluate(() => Module.qd.presents);
    if (n !== last) [last, since] = [n, Date.now()];
    else if (Date.now() - since >= 250) return;
  }
  throw new Error('the page never stood still');
}

// The tokens of a key script (README: key names, 'text', wait:N, shot: and text:).
function tokens(script) {
  const out = [];
  for (let i = 0; i < script.length;) {
    if (/\s/.test(script[i])) {
      ++i;
    } else if (script[i] === "'") {
      let text = '';
      for (++i; i < script.length && script[i] !== "'"; ++i) {
        if (script[i] === '\\' && script[i + 1] === "'") ++i;
        text += script[i];
      }
      ++i;
      for (const ch of text) out.push({ press: ch });
    } else {
      const tok = /^\S+/.exec(script.slice(i))[0];
      i += tok.length;
      const names = { Esc: 'Escape', Space: ' ', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft',
                      Right: 'ArrowRight', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete' };
      if (tok.startsWith('wait:')) out.push({ wait: true, end: i });
      else if (!/^(shot|text):/.test(tok)) out.push({ press: names[tok] || tok });
    }
  }
  return out;
}

// ---- the pictures

// The screens of docs/screenshots.list: the five menus and the main screen of
// every simulation built, in Portuguese and in every language of po/LINGUAS
// (docs/CODE/, the page opened with ?lang=CODE).
const portuguese = fs.readFileSync(path.join(root, 'docs/screenshots.list'), 'utf8').split('\n')
  .map((l) => l.replace(/#.*/, '').trim()).filter(Boolean)
  .map((l) => { const [, file, program, keys] = /^(\S+)\s+(\S+)\s+(.*)$/.exec(l); return { file, program, keys, lang: 'pt' }; })
  .filter((s) => s.file.endsWith('.png'));  // (the GIFs are recordings of the same screens)
const languages = fs.readFileSync(path.join(root, 'po/LINGUAS'), 'utf8').replace(/#.*/g, '').split(/\s+/).filter(Boolean);
const screens = [...portuguese, ...languages.flatMap((lang) => portuguese.map((s) => ({ ...s, file: `${lang}/${s.file}`, lang })))];

// Figures that the page may print one digit apart, and the text rows that
// hold them. The WebAssembly build's maths library (musl's) and glibc round
// a few results of sin, cos, tan, atan and their kin one bit apart (exp, log
// and pow in single precision agree), and a figure computed from a
// difference of such results, as the orbit's speed over one step, may then
// come out one unit apart in its last printed digit. Everything else on
// these screens must still be the same.
const libmRows = {
  'orbit-molniya.png': [2],  // "Velocidade=  7523 km/h" prints 7522 in the page
};
for (const lang of languages) libmRows[`${lang}/orbit-molniya.png`] = libmRows['orbit-molniya.png'];

test('every menu and main screen shows the headless pixels', { timeout: 1200000 }, async (t) => {
  const browser = await launch();
  try {
    const check = async ({ file, program, keys, lang }) => {
      const want = headless(program, keys, lang);
      // A screen that still moves after the script (an animation) is
      // caught at the script's end by playing the script in the page, which
      // then ends as a headless run does; a still one is reached by key
      // presses, as a person reaches it.
      // Still means still at every wait of the script too: a screen that
      // moves on the way (a random signal run until a key stops it) would
      // be met by the key presses at another moment than the script's.
      const stands = (prefix) =>
        Buffer.compare(headless(program, prefix, lang).rgb, headless(program, prefix + ' wait:300', lang).rgb) === 0;
      const still = Buffer.compare(want.rgb, headless(program, keys + ' wait:300', lang).rgb) === 0 &&
                    tokens(keys).every((tok) => !tok.wait || stands(keys.slice(0, tok.end)));
      let page;
      if (still) {
        page = await openPage(browser, program, { seed: 1, lang });
        for (const tok of tokens(keys)) {
          if (tok.wait) await settle(page);
          else await page.keyboard.press(tok.press);
        }
        await settle(page);
      } else {
        page = await openPage(browser, program, { seed: 1, lang, keys, end: 1 });
        await page.waitForFunction(() => Module.qd.state === 'ended', null, { timeout: 120000, polling: 200 });
      }
      const what = `${file} (${program}, ${still ? 'keys pressed' : 'script played'}: ${keys})`;
      assert.deepEqual(page.errors, [], what);
      const spared = assertSamePicture(await canvasRgb(page), want, what, libmRows[file]);
      await page.close();
      return spared ? `${what}; ${spared} pixels apart in rows ${libmRows[file]} (maths library)` : what;
    };
    // A few pages at a time.
    const queue = [...screens], failures = [];
    await Promise.all([1, 2, 3, 4].map(async () => {
      for (let s; (s = queue.shift());) {
        try {
          t.diagnostic('same pixels: ' + await check(s));
        } catch (e) {
          failures.push(`${s.file}: ${e.message}`);
        }
      }
    }));
    assert.deepEqual(failures, []);
  } finally {
    await browser.close();
  }
});

test('keys: the keypad with NumLock off, F1; F12 downloads the screen, F11 toggles full screen', { timeout: 120000 }, async () => {
  const browser = await launch();
  try {
    // qd4's chrominance chart ends on any key, F1 too; the keypad's arrows with
    // NumLock off (their key is the arrow's, their code the keypad's) move the
    // menu's selection like the arrows.
    const page = await openPage(browser, 'qd4', { seed: 1 });
    const input = await page.context().newCDPSession(page);
    for (let i = 0; i < 5; ++i) {
      for (const type of ['rawKeyDown', 'keyUp'])
        await input.send('Input.dispatchKeyEvent', { type, key: 'ArrowUp', code: 'Numpad8', windowsVirtualKeyCode: 38, location: 3 });
    }
    await page.keyboard.press('NumpadEnter');
    await settle(page);
    await page.keyboard.press('F1');
    await settle(page);
    const menu = headless('qd4', 'Up Up Up Up Up Enter wait:1 F1 wait:1');
    assertSamePicture(await canvasRgb(page), menu, 'keypad and F1');
    // Tab stays with the program, it moves no focus.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');

    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
    assert.match(download.suggestedFilename(), /^qd4-\d{8}-\d{6}\.png$/);
    const saved = path.join(work, 'download.png');
    await download.saveAs(saved);
    assertSamePicture(readPng(saved), menu, 'the PNG of F12');

    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'app', null, { timeout: 5000 });
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 });
    await page.close();
  } finally {
    await browser.close();
  }
});

test('the exit screen stays on the page, its text beside it, with a button that starts the program again', { timeout: 60000 }, async () => {
  const browser = await launch();
  try {
    // A click on a menu entry starts it (qd3's first: the orbit's help).
    const qd3 = await openPage(browser, 'qd3', { seed: 1 });
    await qd3.mouse.click(...await pointOf(qd3, ...entry(71, 1)));
    await settle(qd3);
    assertSamePicture(await canvasRgb(qd3), headless('qd3', 'Down Enter wait:1'), 'a click on the first entry');
    await qd3.close();

    const page = await openPage(browser, 'qd2', { seed: 1 });
    await page.keyboard.press('Enter');  // on "Fim !"
    await page.waitForFunction(() => Module.qd.state === 'ended', null, { timeout: 10000 });
    const exit = headless('qd2', 'Enter');
    assertSamePicture(await canvasRgb(page), exit, 'the exit screen');
    assert.match(await page.textContent('#status'), /^ ?\S+@\S+$/, 'the address line');
    // Enter again, or held down, leaves the exit screen as it is.
    await page.keyboard.press('Enter');
    await page.keyboard.down('Enter');
    await page.keyboard.down('Enter');  // (a repeat)
    await page.keyboard.up('Enter');
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => Module.qd.state), 'ended', 'a second Enter started the program again');
    assertSamePicture(await canvasRgb(page), exit, 'the exit screen after a second Enter');
    // F12 still saves the last picture.
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
    const saved = path.join(work, 'exit.png');
    await download.saveAs(saved);
    assertSamePicture(readPng(saved), exit, 'the PNG of F12 after the end');
    await page.click('#again');
    await page.waitForFunction(() => Module.qd.state === 'running', null, { timeout: 20000 });
    await settle(page);
    assertSamePicture(await canvasRgb(page), headless('qd2', 'wait:1'), 'the menu again');
    await page.close();
  } finally {
    await browser.close();
  }
});

// ---- pace and idle cost

// Pixel of the satellite at step j of the entry orbit of qd3 (e = 0.5,
// perigee at 1000 km, 1000 steps), as tests/pacing_test.cpp finds it.
function orbitPixel(j) {
  const e = 0.5, rp = 1000 + 6378, a = rp / (1 - e), c = a * e, b = Math.sqrt(a * a - c * c);
  const s = Math.max(2 * a / 620, 2 * b / 450), xf = c / s + 320;
  const m = j * 2 * Math.PI / 1000;
  let E = m;
  for (let i = 0; i < 50; ++i) E -= (E - e * Math.sin(E) - m) / (1 - e * Math.cos(E));
  return [Math.round(xf + a * (Math.cos(E) - e) / s), Math.round(245 - b * Math.sin(E) / s)];
}

// Seconds from the moment the orbit's trail reaches step 250 (a quarter of
// the ellipse) to the moment it reaches step 750: half a revolution.
// `lit(x, y)` tells whether the screen's pixel is no longer black.
async function halfRevolution(lit) {
  const [a, b] = [orbitPixel(250), orbitPixel(750)];
  let t0 = 0;
  for (const end = Date.now() + 60000; Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
    if (!t0 && await lit(...a)) t0 = performance.now();
    else if (t0 && await lit(...b)) return (performance.now() - t0) / 1000;
  }
  throw new Error('the orbit did not come round');
}

// The same in the window, on a virtual X server (null where there is none).
async function windowHalfRevolution() {
  const have = (cmd) => spawnSync('sh', ['-c', `command -v ${cmd}`]).status === 0;
  if (!['Xvfb', 'xdotool', 'import'].every(have)) return null;
  return onVirtualScreen(async (env) => {
    const qd3 = spawn(path.join(build, 'qd3'), ['--lang', 'pt'], { env, stdio: 'ignore' });
    try {
      const run = (cmd, args) => execFileSync(cmd, args, { env, encoding: 'utf8', timeout: 15000 });
      const w = run('xdotool', ['search', '--sync', '--name', '^SIMULADOR  DIDATICO  QD-3$']).split('\n')[0];
      run('xdotool', ['key', '--window', w, 'Down', 'Return', 'Return']);
      return await halfRevolution(async (px, py) =>
        !/\(0,0,0\)/.test(run('import', ['-window', w, '-crop', `1x1+${px}+${py}`, '-depth', '8', 'txt:-'])));
    } finally {
      qd3.kill();
    }
  });
}

test('the orbit keeps the window pace: 20 s a revolution at the entry delay', { timeout: 180000 }, async (t) => {
  const browser = await launch();
  let inPage;
  try {
    const page = await openPage(browser, 'qd3', { seed: 1 });
    for (const k of ['ArrowDown', 'Enter', 'Enter']) await page.keyboard.press(k);
    inPage = 2 * await halfRevolution((x, y) => page.evaluate(([x, y]) => {
      const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
      return d[0] + d[1] + d[2] > 0;
    }, [x, y]));
  } finally {
    await browser.close();
  }
  // The window's pace: 20 s as the pacing tests find it on the virtual clock,
  // and the window itself, timed the same way on the same machine just after
  // (a busy machine slows both down, the window on a virtual X server more).
  const half = await windowHalfRevolution();
  const inWindow = half === null ? null : 2 * half;
  t.diagnostic(`orbit: ${inPage.toFixed(2)} s a revolution in the page, ` +
               (inWindow === null ? 'no X server for the window' : `${inWindow.toFixed(2)} s in the window`));
  const near = (s) => s !== null && Math.abs(inPage / s - 1) <= 0.1;
  assert.ok(near(20) || near(inWindow), `${inPage.toFixed(2)} s a revolution`);
});

// CPU seconds (user and system) of the processes below pid, by kind.
function cpuByKind(pid) {
  const children = new Map(), info = new Map();
  for (const d of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmd = fs.readFileSync(`/proc/${d}/cmdline`, 'utf8');
      const kind = (/--type=([\w-]+)/.exec(cmd) || [0, 'browser'])[1];
      info.set(Number(d), { ppid: Number(f[1]), kind, seconds: (Number(f[11]) + Number(f[12])) / 100 });
      if (!children.has(Number(f[1]))) children.set(Number(f[1]), []);
      children.get(Number(f[1])).push(Number(d));
    } catch {
      // the process has gone
    }
  }
  const out = {};
  const walk = (p) => {
    for (const c of children.get(p) || []) {
      const i = info.get(c);
      out[i.kind] = (out[i.kind] || 0) + i.seconds;
      walk(c);
    }
  };
  walk(pid);
  return out;
}

test('a still page without the focus costs under 2 % of a core', { timeout: 60000 }, async (t) => {
  const browser = await launch();
  try {
    const page = await openPage(browser, 'qd1', { seed: 1 });
    await settle(page);
    await page.evaluate(() => document.activeElement.blur());
    await page.waitForTimeout(1000);
    const seconds = 10, before = cpuByKind(process.pid);
    await page.waitForTimeout(seconds * 1000);
    const after = cpuByKind(process.pid);
    const share = (kind) => ((after[kind] || 0) - (before[kind] || 0)) / seconds * 100;
    const renderer = share('renderer'), gpu = share('gpu-process');
    t.diagnostic(`still menu: renderer ${renderer.toFixed(2)} %, GPU process ${gpu.toFixed(2)} % of a core`);
    assert.ok(renderer + gpu < 2, `${(renderer + gpu).toFixed(2)} % of a core`);
    assert.equal(await page.evaluate(() => Module.qd.state), 'running');
  } finally {
    await browser.close();
  }
});

// ---- phones and tablets, the pointer, screen readers

test('phones: three simulations by taps alone, a typed answer through the device keyboard, Esc to the menu', { timeout: 180000 }, async (t) => {
  const browser = await launch();
  try {
    for (const [width, height, deviceScaleFactor] of [[844, 390, 2], [390, 844, 1]]) {
      const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor });
      const open = async (program) => {
        const page = await context.newPage();
        page.errors = [];
        page.on('pageerror', (e) => page.errors.push(e.message));
        await page.goto(pageUrl(program, { seed: 1 }));
        await page.waitForFunction(() => Module.qd.state === 'running', null, { timeout: 20000 });
        await settle(page);
        return page;
      };
      const tapPixel = async (page, [x, y]) => page.touchscreen.tap(...await pointOf(page, x, y));
      const tapKey = async (page, name) => {
        await page.getByRole('button', { name, exact: true }).tap();
        await settle(page);
      };
      const where = `${width} x ${height}`;

      // The bar shows by itself on a touch screen; picture and bar share the
      // screen without scrolling, and nothing covers the picture.
      const page = await open('qd5');
      const layout = await page.evaluate(() => {
        const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
        const c = document.querySelector('#screen:not([hidden]), #view:not([hidden])');
        return { keys: !document.getElementById('keys').hidden, canvas: box(c),
                 buttons: [...document.querySelectorAll('#keys button, #bar button')].map(box),
                 scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight] };
      });
      assert.ok(layout.keys, `${where}: the key bar shows on a touch screen`);
      assert.deepEqual(layout.scroll, [width, height], `${where}: the page scrolls`);
      for (const b of layout.buttons) {
        assert.ok(b[0] >= 0 && b[1] >= 0 && b[2] <= width && b[3] <= height, `${where}: a button off the screen: ${b}`);
        const [l, tp, r, bt] = layout.canvas;
        assert.ok(b[2] <= l || b[0] >= r || b[3] <= tp || b[1] >= bt, `${where}: a button over the picture`);
      }
      t.diagnostic(`${where}: picture ${Math.round(layout.canvas[2] - layout.canvas[0])} x ${Math.round(layout.canvas[3] - layout.canvas[1])} CSS pixels`);

      // qd5, propagation modes (entry 4): its help, Enter, the cladding index up.
      await tapPixel(page, entry(103, 4));
      await settle(page);
      await tapKey(page, 'Enter');
      await tapKey(page, 'Seta para cima');
      assertSamePicture(await canvasRgb(page), headless('qd5', `click:${entry(103, 4)} wait:1 Enter wait:2 Up wait:2`), `${where}: qd5 by taps`);
      await page.close();

      // qd3, antenna pointing (entry 2): past its help, a parameter chosen and raised.
      const qd3 = await open('qd3');
      await tapPixel(qd3, entry(71, 2));
      await settle(qd3);
      for (const k of ['Enter', 'Seta para a esquerda', 'Seta para cima', 'Seta para cima', 'Page Up']) await tapKey(qd3, k);
      assertSamePicture(await canvasRgb(qd3), headless('qd3', `click:${entry(71, 2)} wait:1 Enter Left Up Up PgUp wait:2`), `${where}: qd3 by taps`);
      await qd3.close();

      // qd2, Shannon (entry 1): the two figures typed on the device's keyboard.
      const qd2 = await open('qd2');
      await tapPixel(qd2, entry(72, 1));
      await settle(qd2);
      await tapKey(qd2, 'Teclado do aparelho');
      assert.equal(await qd2.evaluate(() => document.activeElement.id), 'typing', `${where}: the device keyboard's field has the focus`);
      await qd2.keyboard.insertText('30');
      await tapKey(qd2, 'Enter');
      await qd2.keyboard.insertText('3000');
      await tapKey(qd2, 'Enter');
      const want = headless('qd2', `click:${entry(72, 1)} wait:1 '30' Enter '3000' Enter wait:1`);
      assertSamePicture(await canvasRgb(qd2), want, `${where}: qd2 by taps and typing`);
      assert.deepEqual(want.rgb.equals(headless('qd2', "Down Enter '30' Enter '3000' Enter wait:1").rgb), true, 'the tap is the arrows and Enter');
      await tapKey(qd2, 'Esc');
      assertSamePicture(await canvasRgb(qd2), headless('qd2', 'wait:1'), `${where}: Esc back to the menu`);
      for (const p of [page, qd3, qd2]) assert.deepEqual(p.errors, [], where);
      await qd2.close();
      await context.close();
    }
  } finally {
    await browser.close();
  }
});

// The rows the page's reader holds, as text.
const readerRows = (page) => page.evaluate(() => [...document.querySelectorAll('#reader p')].map((p) => p.textContent));
// The screen's text as --text writes it, its non-empty rows.
function headlessRows(program, keys) {
  const file = path.join(work, `text-${++shots}.txt`);
  execFileSync(path.join(build, program), ['--headless', '--seed', '1', '--keys', keys, '--text', file]);
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.trim());
}
async function until(page, what, predicate, arg) {
  await page.waitForFunction(predicate, arg, { timeout: 10000 }).catch(() => { throw new Error('never: ' + what); });
}

test('screen readers: the screen\'s text rows in the document, changed rows only, F2 reads it all', { timeout: 120000 }, async () => {
  const browser = await launch();
  try {
    // Shannon's result: the reader holds exactly the rows of the screen.
    const qd2 = await openPage(browser, 'qd2', { seed: 1 });
    for (const k of ['ArrowDown', 'Enter', '3', '0', 'Enter', '3', '0', '0', '0', 'Enter']) await qd2.keyboard.press(k);
    await until(qd2, 'the Shannon result', () => document.getElementById('reader').textContent.includes('29901.68'));
    await settle(qd2);
    await qd2.waitForTimeout(1100);  // (a second at most between two readings)
    assert.deepEqual(await readerRows(qd2), headlessRows('qd2', "Down Enter '30' Enter '3000' Enter wait:1"));
    assert.match(await qd2.locator('body').ariaSnapshot(), /C = 29901\.68 bps/);
    // F2: the whole screen into the assertive region, and to the program nothing.
    const before = await qd2.evaluate(() => Module.qd.presents);
    await qd2.keyboard.press('F2');
    await until(qd2, 'F2 read out', () => document.getElementById('readout').textContent.includes('29901.68'));
    assert.match(await qd2.textContent('#readout'), /Lei de SHANNON[^]*C = 29901\.68 bps/);
    assert.equal(await qd2.evaluate(() => Module.qd.presents), before, 'F2 reached the program');
    await qd2.close();

    // The orbit runs: its period row is there; back in the menu, none of its
    // rows is left, and the reader was not rewritten at every step.
    const qd3 = await openPage(browser, 'qd3', { seed: 1 });
    for (const k of ['ArrowDown', 'Enter', 'Enter']) await qd3.keyboard.press(k);
    await until(qd3, 'the period row', () => /Periodo = 4 h 57 mn 19 s/.test(document.getElementById('reader').textContent));
    assert.match(await qd3.locator('body').ariaSnapshot(), /Periodo = 4 h 57 mn 19 s/);
    const changes = await qd3.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const o = new MutationObserver((m) => { n += m.length; });
      o.observe(document.getElementById('reader'), { childList: true, subtree: true, characterData: true });
      setTimeout(() => { o.disconnect(); resolve(n); }, 3000);
    }));
    // (the speed row changes at every step: at most one rewrite a second)
    assert.ok(changes <= 4 * 2, `${changes} changes of the reader in 3 s of the orbit`);
    await qd3.keyboard.press('Escape');
    await until(qd3, 'the menu\'s rows', () => document.getElementById('reader').textContent.includes('Fim !'));
    await qd3.waitForTimeout(1100);
    assert.deepEqual(await readerRows(qd3), headlessRows('qd3', 'wait:1'));
    assert.doesNotMatch(await qd3.locator('body').ariaSnapshot(), /Periodo|Excentricidade/);
    await qd3.close();
  } finally {
    await browser.close();
  }
});

test('faults: a narrow page keeps the thin lines, bad options and file steps show their message', { timeout: 60000 }, async () => {
  const browser = await launch();
  try {
    // 500 x 900: the menu's frame (one pixel, at x = 2 and y = 2 of 640 x 480)
    // keeps its top and left edges on the page.
    const page = await browser.newPage({ viewport: { width: 500, height: 900 }, deviceScaleFactor: 1 });
    await page.goto(pageUrl('qd2', { seed: 1 }));
    await page.waitForFunction(() => Module.qd.state === 'running');
    await settle(page);
    const r = await shownCanvas(page);
    const file = path.join(work, 'narrow.png');
    await page.screenshot({ path: file });
    const shot = readPng(file);
    const lit = (x, y) => { const i = (y * shot.width + x) * 3; return shot.rgb[i] + shot.rgb[i + 1] + shot.rgb[i + 2] > 60; };
    const [x0, y0] = [Math.round(r.left), Math.round(r.top)], s = r.width / 640;
    const edge = (along) => along.some(([x, y]) => lit(x, y));
    for (const at of [0.25, 0.5, 0.75]) {
      const mid = Math.round(at * r.width), midY = Math.round(at * 378 * s);
      assert.ok(edge([0, 1, 2, 3, 4].map((d) => [x0 + mid, y0 + d])), `top edge of the frame lost at x ${mid}`);
      assert.ok(edge([0, 1, 2, 3, 4].map((d) => [x0 + d, y0 + midY])), `left edge of the frame lost at y ${midY}`);
    }
    await page.close();

    // Refused at the start: the command line's own message, on the page.
    for (const [query, named] of [[{ keys: 'Down Fly' }, /unknown key script token 'Fly'/],
                                  [{ seed: 'x' }, /bad value 'x' for --seed/],
                                  [{ keys: 'Down shot:a.png Enter' }, /step 'shot:a\.png'/],
                                  [{ keys: 'text:b.txt' }, /step 'text:b\.txt'/]]) {
      const p = await browser.newPage();
      await p.goto(pageUrl('qd3', query));
      await p.waitForFunction(() => Module.qd.state === 'failed', null, { timeout: 20000 });
      assert.match(await p.textContent('#printed'), named);
      assert.doesNotMatch(await p.innerText('body'), /Carregando/);  // (what shows, not the page's script)
      await p.close();
    }
  } finally {
    await browser.close();
  }
});

test('the page\'s own texts follow ?lang=: Portuguese by default, English with ?lang=en', { timeout: 60000 }, async () => {
  const browser = await launch();
  try {
    const portuguese = { lang: 'pt', keys: 'Teclas', buttons: ['Seta para cima', 'Espaço', 'Mais', 'Teclado do aparelho', 'Tela cheia', 'Salvar imagem'],
                         guide: ['Guia do professor', 'guide/pt/index.html'], again: 'Iniciar de novo' };
    const english = { lang: 'en', keys: 'Keys', buttons: ['Up arrow', 'Space', 'Plus', 'Device keyboard', 'Full screen', 'Save picture'],
                      guide: ['Teacher\'s guide', 'guide/en/index.html'], again: 'Start again' };
    // (a language the program refuses and the page has no texts for: the
    // program's message on a Portuguese page)
    for (const [query, want, fails] of [[{}, portuguese, false], [{ lang: 'en' }, english, false],
                                        [{ lang: 'en', seed: 'x' }, english, true], [{ lang: 'xx' }, portuguese, true]]) {
      const what = JSON.stringify(query);
      const page = await openPage(browser, 'qd3', query);
      assert.equal(await page.evaluate(() => document.documentElement.lang), want.lang, what);
      assert.equal(await page.evaluate(() => Module.qd.state), fails ? 'failed' : 'running', what);
      // The key bar, shown by its button, names its keys in the page's language.
      await page.getByRole('button', { name: want.keys, exact: true }).click();
      assert.ok(await page.getByRole('toolbar', { name: want.keys, exact: true }).isVisible(), what);
      for (const name of want.buttons) assert.equal(await page.getByRole('button', { name, exact: true }).count(), 1, `${what}: ${name}`);
      const guide = page.getByRole('link', { name: want.guide[0], exact: true });
      assert.equal(await guide.getAttribute('href'), want.guide[1], what);
      assert.equal(await page.getByRole('button', { name: want.again, exact: true }).isVisible(), fails, what);
      if (!fails) assert.match(await page.title(), want.lang === 'en' ? /TEACHING SIMULATOR/ : /SIMULADOR/, what);
      assert.deepEqual(page.errors, [], what);
      await page.close();
    }

    // The index: its links lead to the pages in its language, with their menus.
    const menus = {};
    for (const query of ['', '?lang=en']) {
      const page = await browser.newPage();
      await page.goto(pathToFileURL(path.join(web, 'index.html')).href + query);
      const en = query !== '';
      assert.equal(await page.evaluate(() => document.documentElement.lang), en ? 'en' : 'pt');
      const qd3 = page.getByRole('link', { name: en ? 'QD-3 menu QD-3: satellite links and radio propagation'
                                                      : 'Menu do QD-3 QD-3: enlaces de satélite e propagação', exact: true });
      assert.equal(await qd3.getAttribute('href'), en ? 'qd3.html?lang=en' : 'qd3.html');
      menus[query] = await qd3.locator('img').evaluate((img) => img.src);
      await page.close();
    }
    assert.notEqual(menus['?lang=en'], menus[''], 'the English index shows the Portuguese menu');
  } finally {
    await browser.close();
  }
});
