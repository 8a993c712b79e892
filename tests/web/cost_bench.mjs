// SPDX-License-Identifier: GPL-3.0-or-later
// What an animation costs in the page against the window, side by side in
// one run: the processor time of the page's renderer process (and of
// Chromium's GPU process beside it) and of the window's program on a
// virtual X server, both showing the same screen at 640 x 480, over the same
// interval; and what a still page costs. Not a test: the figures go to
// docs/performance.md.
//   BUILD=build WEB=build-web node tests/web/cost_bench.mjs [seconds]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { build, launch, onVirtualScreen, web } from './helpers.mjs';

const seconds = Number(process.argv[2] || 10);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// User and system seconds of one process.
function cpu(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(f[11]) + Number(f[12])) / 100;
}

// The processes below pid, by Chromium's kind (--type=renderer and so on).
function byKind(pid) {
  const out = {};
  const walk = (p) => {
    for (const d of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
      try {
        const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
        if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) !== p) continue;
        const kind = (/--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${d}/cmdline`, 'utf8')) || [0, 'browser'])[1];
        (out[kind] ||= []).push(Number(d));
        walk(Number(d));
      } catch {
        // gone
      }
    }
  };
  walk(pid);
  return out;
}

// Shares of a core that each group of processes used over one interval.
async function shares(...groups) {
  const before = groups.map((g) => g.map(cpu)), t0 = performance.now();
  await sleep(seconds * 1000);
  const t = (performance.now() - t0) / 1000;
  return groups.map((g, k) => (100 * g.map(cpu).reduce((s, v, i) => s + v - before[k][i], 0)) / t);
}

const scenes = [
  { what: 'orbit at its entry pace', program: 'qd3', keys: ['Down', 'Return', 'Return'] },
  { what: 'QAM principle', program: 'qd1', keys: ['Up', 'Up', 'Up', 'Up', 'Up', 'Return'] },
];
const browserKey = { Return: 'Enter', Up: 'ArrowUp', Down: 'ArrowDown' };
const title = (p) => `^SIMULADOR  DIDATICO  QD-${p.slice(2)}$`;

async function inWindow(scene) {
  return onVirtualScreen(async (env) => {
    const p = spawn(path.join(build, scene.program), ['--lang', 'pt'], { env, stdio: 'ignore' });
    try {
      const w = execFileSync('xdotool', ['search', '--sync', '--name', title(scene.program)], { env, encoding: 'utf8', timeout: 15000 }).split('\n')[0];
      for (const k of scene.keys) {
        execFileSync('xdotool', ['key', '--window', w, k], { env });
        await sleep(300);
      }
      await sleep(1000);
      return (await shares([p.pid]))[0];
    } finally {
      p.kill();
    }
  });
}

async function inPage(browser, scene, still = false) {
  // The canvas at 640 x 480 CSS pixels, one device pixel each, as the window.
  const page = await browser.newPage({ viewport: { width: 640, height: 480 + 36 }, deviceScaleFactor: 1 });
  try {
    await page.goto(pathToFileURL(path.join(web, scene.program + '.html')).href + '?seed=1');
    await page.waitForFunction(() => Module.qd.state === 'running');
    if (!still) for (const k of scene.keys) {
      await page.keyboard.press(browserKey[k] || k);
      await sleep(300);
    }
    await sleep(1000);
    const kinds = byKind(process.pid);
    const [renderer, gpu] = await shares(kinds.renderer, kinds['gpu-process'] || []);
    return { renderer, gpu };
  } finally {
    await page.close();
  }
}

const browser = await launch();
try {
  for (const scene of scenes) {
    const page = await inPage(browser, scene);
    const window = await inWindow(scene);
    console.log(`${scene.what}: page renderer ${page.renderer.toFixed(1)} % (GPU process ${page.gpu.toFixed(1)} %), ` +
                `window ${window.toFixed(1)} % of a core: page/window ${(page.renderer / window).toFixed(2)}`);
  }
  const still = await inPage(browser, { program: 'qd1', keys: [] }, true);
  console.log(`still menu: page renderer ${still.renderer.toFixed(2)} % (GPU process ${still.gpu.toFixed(2)} %) of a core`);
} finally {
  await browser.close();
}
