// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's guide as `make guide` renders it, read in a real browser
// (Debian's chromium, driven by playwright-core) from disk with no network:
// its index leads to every page of every language, and every exercise's
// demonstration link opens the program's page on the very pixels the
// headless run of that exercise ends on.
//   BUILD=build WEB=build-web node --test tests/web/guide_test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { web, root, launch, workFolder, headlessShot, canvasRgb, assertSamePicture, eachInParallel } from './helpers.mjs';

const work = workFolder('qd-guide-');
const sources = path.join(root, 'docs/guide');
const rendered = path.join(web, 'guide');

// ---- the guide's sources: a folder per language, a page per Markdown file

const languages = fs.readdirSync(sources, { withFileTypes: true })
  .filter((d) => d.isDirectory() && fs.existsSync(path.join(sources, d.name, 'index.md'))).map((d) => d.name).sort();

// The exercise blocks of a page, in order, as { program, keys, seed }.
function exercisesOf(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n'), out = [];
  for (let i = 0; i < lines.length; ++i) {
    if (!lines[i].startsWith('```') || lines[i].trim() !== '```exercise') continue;
    const e = { seed: 1 };
    for (++i; i < lines.length && lines[i].trim() !== '```'; ++i) {
      const m = /^\s*(program|keys|seed)\s*:\s*(.*?)\s*$/.exec(lines[i]);
      if (m) e[m[1]] = m[1] === 'seed' ? Number(m[2]) : m[2];
    }
    out.push(e);
  }
  return out;
}

// Every page of the guide, as 'LANG/NAME.html', with its exercises.
const pages = new Map(languages.flatMap((lang) => fs.readdirSync(path.join(sources, lang))
  .filter((f) => f.endsWith('.md')).sort()
  .map((f) => [`${lang}/${f.slice(0, -3)}.html`, { lang, exercises: exercisesOf(path.join(sources, lang, f)) }])));

// ---- the browser, offline

// Requests that would leave the disk (anything but file:, data: and blob:
// addresses), with the page that made them; they are refused.
const outside = [];
const local = (url) => /^(file|data|blob):/.test(url);
async function newPage(browser) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 800 } });
  const page = await context.newPage();
  context.on('request', (r) => { if (!local(r.url())) outside.push(`${page.url()} asked for ${r.url()}`); });
  await context.route((url) => !local(url.href), (route) => route.abort('internetdisconnected'));
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

const relative = (url) => path.relative(rendered, fileURLToPath(url));

// From the guide's index, every guide page its links reach, each with the
// demonstration links it holds (in the order of the page). A link into the
// program's pages beside the guide (qdN.html with a key script) is a
// demonstration; another link to a guide page is followed.
let browser, crawled;
before(async () => { browser = await launch(); });
after(() => browser?.close());
function crawl() {
  crawled ??= (async () => {
    const page = await newPage(browser), reached = new Map(), queue = [pathToFileURL(path.join(rendered, 'index.html')).href];
    try {
      for (let url; (url = queue.shift());) {
        const name = relative(url);
        if (reached.has(name)) continue;
        const response = await page.goto(url);
        assert.ok(response === null || response.ok(), `${name} does not open`);
        const demos = [];
        reached.set(name, demos);
        for (const href of await page.$$eval('a[href]', (as) => as.map((a) => a.href))) {
          const target = new URL(href);
          if (target.protocol !== 'file:') continue;
          const file = fileURLToPath(target);
          if (path.dirname(file) === web && /^qd\d\.html$/.test(path.basename(file))) demos.push(target);
          else if (file.startsWith(rendered + path.sep) && file.endsWith('.html')) queue.push(target.href.replace(/[?#].*$/, ''));
        }
      }
      assert.deepEqual(page.errors, [], 'the guide pages');
    } finally {
      await page.context().close();
    }
    return reached;
  })();
  return crawled;
}

test('the guide opens from disk and its index leads to every page of every language', { timeout: 120000 }, async () => {
  const reached = await crawl();
  const missing = [...pages.keys()].filter((name) => !reached.has(name));
  assert.deepEqual(missing, [], 'pages that no link of the guide reaches from its index');
  for (const lang of languages)
    assert.ok([...pages.keys()].some((name) => name.startsWith(lang + '/qd') && name.includes('-')), `no simulation page in ${lang}`);
  assert.deepEqual(outside, [], 'requests that left the disk');
});

// How many pages play their scripts at the same time (GUIDE_PAGES=N to
// change it): one after another they take several minutes, most of it the
// real time of the scripts' waits, which a page spends idle.
const inParallel = Number(process.env.GUIDE_PAGES) || Math.min(8, Math.max(2, Math.floor(os.availableParallelism() / 2)));

test('every demonstration link opens its exercise on the headless pixels', { timeout: 1800000 }, async (t) => {
  const reached = await crawl();
  // The links of each page are its exercises, in order, in its language;
  // those that are play their scripts.
  const demos = [], wrong = [];
  for (const [name, { lang, exercises }] of pages) {
    const links = reached.get(name) || [];
    if (links.length !== exercises.length) wrong.push(`${name}: ${links.length} demonstration links for ${exercises.length} exercises`);
    links.forEach((url, i) => {
      const e = exercises[i], what = `${name}, exercise ${i + 1}`, q = url.searchParams;
      const got = { program: path.basename(url.pathname, '.html'), keys: q.get('keys'), seed: q.get('seed'), lang: q.get('lang') };
      const want = e && { program: e.program, keys: e.keys, seed: String(e.seed), lang };
      if (JSON.stringify(got) !== JSON.stringify(want)) wrong.push(`${what}: the link opens ${JSON.stringify(got)}, the exercise is ${JSON.stringify(want)}`);
      else demos.push({ what, url: url.href, ...e, lang });
    });
  }

  // Each link opened as it is, with &end: the page then plays the script
  // and ends with it, its last picture left on show, as a headless run ends.
  const start = performance.now(), took = [];
  const failures = await eachInParallel(demos, inParallel, async (d, worker) => {
    const t0 = performance.now();
    const what = `${d.what} (${d.program} --seed ${d.seed} --lang ${d.lang} --keys "${d.keys}")`;
    const [want, page] = await Promise.all([headlessShot(d.program, d, path.join(work, `shot-${worker}.png`)), newPage(browser)]);
    try {
      await page.goto(d.url + '&end');
      await page.waitForFunction(() => window.Module?.qd?.state === 'ended', null, { timeout: 600000, polling: 200 });
      assert.deepEqual(page.errors, [], what);
      assertSamePicture(await canvasRgb(page), want, what);
    } finally {
      await page.context().close();
      took.push([(performance.now() - t0) / 1000, d.what]);
    }
  });
  const seconds = (performance.now() - start) / 1000;
  took.sort((a, b) => b[0] - a[0]);
  t.diagnostic(`${demos.length} demonstration links in ${seconds.toFixed(1)} s, ${inParallel} pages at a time; ` +
               `the longest: ${took.slice(0, 3).map(([s, w]) => `${w} ${s.toFixed(1)} s`).join(', ')}`);
  assert.deepEqual([...wrong, ...failures], []);
  assert.deepEqual(outside, [], 'requests that left the disk');
});
