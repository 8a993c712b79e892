// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests share: where the builds are, Debian's chromium,
// the PNGs of the headless runs, the page's canvas, and a comparison of two
// pictures pixel by pixel.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const build = path.resolve(root, process.env.BUILD || 'build');
export const web = path.resolve(root, process.env.WEB || 'build-web');

export const launch = () =>
  chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true });

// A temporary folder, removed when the test process ends.
export function workFolder(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// An 8-bit RGB or RGBA PNG without interlace (the headless runs' and the
// page's downloads) as { width, height, rgb }.
export function readPng(file) {
  const buf = fs.readFileSync(file);
  let width = 0, height = 0, bpp = 3;
  const idat = [];
  for (let at = 8; at < buf.length;) {
    const len = buf.readUInt32BE(at), type = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.ok(data[8] === 8 && [2, 6].includes(data[9]) && data[12] === 0, file + ': not 8-bit RGB without interlace');
      bpp = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  if (bpp === 3) return { width, height, rgb: px };
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) px.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width, height, rgb };
}

// The picture a headless run ends on (--shot into `file`); the run goes on
// beside the browser's work.
const run = promisify(execFile);
export async function headlessShot(program, { keys, seed = 1, lang = 'pt' }, file) {
  await run(path.join(build, program), ['--lang', lang, '--headless', '--seed', String(seed), '--keys', keys, '--shot', file],
            { maxBuffer: 1 << 20 });
  return readPng(file);
}

// The page's canvas as { width, height, rgb }.
export async function canvasRgb(page) {
  const { width, height, rgba } = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, rgba: btoa(s) };
  });
  const bytes = Buffer.from(rgba, 'base64'), rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) bytes.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width, height, rgb };
}

// Fails, naming `what`, the count of differing pixels and the first one,
// unless both pictures are the same. Pixels in the text rows (of 16
// pixels) listed in `spared` may differ; returns how many did.
export function assertSamePicture(got, want, what, spared = []) {
  assert.deepEqual([got.width, got.height], [want.width, want.height], what + ': screen size');
  let differ = 0, first = -1, inSpared = 0;
  for (let i = 0; i < want.rgb.length; i += 3) {
    if (got.rgb[i] !== want.rgb[i] || got.rgb[i + 1] !== want.rgb[i + 1] || got.rgb[i + 2] !== want.rgb[i + 2]) {
      if (spared.includes(Math.floor(i / 3 / want.width / 16) + 1)) {
        ++inSpared;
        continue;
      }
      if (first < 0) first = i / 3;
      ++differ;
    }
  }
  const at = `(${first % want.width}, ${Math.floor(first / want.width)})`;
  assert.equal(differ, 0, `${what}: ${differ} pixels differ from the headless PNG, the first at ${at}`);
  return inSpared;
}

// Runs `job` on every item, `workers` at a time; returns the messages of
// the jobs that threw, in the items' order.
export async function eachInParallel(items, workers, job) {
  const failures = new Array(items.length).fill(null);
  let next = 0;
  await Promise.all(Array.from({ length: Math.max(1, workers) }, async (_, worker) => {
    for (let i; (i = next++) < items.length;) {
      try {
        await job(items[i], worker);
      } catch (e) {
        failures[i] = e.message;
      }
    }
  }));
  return failures.filter((f) => f !== null);
}

// Runs job(env) with a virtual X server of its own: env is this process's
// environment with DISPLAY naming that server, no sound device and no other
// video driver, for a program shown in a window there. The server ends with
// the job.
export async function onVirtualScreen(job) {
  const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    const display = ':' + (await new Promise((resolve) => x.stdout.once('data', (d) => resolve(String(d).trim()))));
    const env = { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy' };
    delete env.WAYLAND_DISPLAY;
    delete env.SDL_VIDEODRIVER;
    return await job(env);
  } finally {
    x.kill();
  }
}
