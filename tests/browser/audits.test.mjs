// The board pages and the site's index page under the audits web developers run on every
// page: axe-core with the WCAG 2.2 A and AA rules and its best practices (no violation, in
// Chromium and Firefox, English and Japanese, at desktop and phone width; a board page also
// with move numbers on and a variation shown), and Lighthouse's accessibility,
// best-practice and SEO categories over loopback HTTP in Chromium (100, 100 and at least 90).
//
// KELVANE_EXPORT names the kelvane-export to run (default: build/cli/kelvane-export).
// BOARD_ENGINES limits the engines for axe (e.g. "chromium"); both run by default.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { copyFileSync, mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { chosen, chromiumFlags, engines, exporter, records, urlOf, whole } from './harness.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The pages audited: real records and one with variations and markup, in both languages.
const variations = '(;GM[1]FF[4]SZ[19]PB[Kuro]PW[Shiro]EV[Club league]DT[2024-05-01]RE[B+R];B[pd]C[Black starts in the corner.]' +
  '(;W[dp]TR[pd]LB[dd:a];B[pq]C[A quiet move.];W[dd])(;W[dd]CR[pd];B[dp]))';
const pages = [
  { name: 'ear-reddening', file: 'littlego_ear-reddening-game.sgf', language: 'english' },
  { name: 'nihon-kiin', file: 'sabakisgf_nihon-kiin_shiftjis-noCA.sgf', language: 'japanese' },
  { name: 'variations', record: Buffer.from(variations), language: 'english' },
  { name: 'variations-ja', record: Buffer.from(variations), language: 'japanese' },
];

// The site's index of those records, in each language (index-en.htm, index-ja.htm).
const indexLanguages = [['index-en', 'english'], ['index-ja', 'japanese']];

let site;
const exported = new Map();

function exportPage({ name, file, record, language }) {
  const bytes = record ?? readFileSync(join(records, file));
  execFileSync(exporter, ['--name', name, '--colour', 'f8f0e0', '--language', language], { cwd: site, input: bytes });
  return join(site, 'HTML', 'Board', `${name}.htm`);
}

before(() => {
  site = mkdtempSync(join(tmpdir(), 'kelvane-audit-'));
  for (const folder of ['Board', 'TavlioEng', 'TavlioJpn']) mkdirSync(join(site, 'HTML', folder), { recursive: true });
  for (const page of pages) exported.set(page.name, exportPage(page));
  for (const [name, language] of indexLanguages) {
    execFileSync(exporter, ['--index', '--language', language], { cwd: site });
    const file = join(site, 'HTML', 'Board', `${name}.htm`);
    copyFileSync(join(site, 'HTML', 'Board', 'index.htm'), file);
    exported.set(name, file);
  }
});

after(() => {
  if (site) rmSync(site, { recursive: true, force: true });
});

// Brings the page to a position with variations, a variation chosen and move numbers on.
async function showVariation(page) {
  await page.evaluate(() => {
    const slider = document.querySelector('.kv-slider input');
    slider.value = '1';
    slider.dispatchEvent(new Event('input', { bubbles: true }));
    document.querySelector('.kv-check input').click();
  });
  await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
  await page.evaluate(() => document.querySelectorAll('.kv-variation')[1]?.click());
  await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
}

// axe-core's violations on the page as it is, one line each.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      resultTypes: ['violations'],
    });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join('; ')})`);
  });
  return violations;
}

for (const engine of chosen) {
  describe(`axe-core in ${engine}`, () => {
    let browser;
    before(async () => { browser = await engines[engine](); });
    after(async () => { await browser?.close(); });

    // Opens the page `name` at each size in turn, drawn whole, for `check`.
    async function atSizes(name, sizes, check) {
      for (const [width, height] of sizes) {
        const page = await browser.newPage();
        try {
          await (page.setViewportSize ? page.setViewportSize({ width, height }) : page.setViewport({ width, height }));
          await page.goto(urlOf(exported.get(name)));
          await whole(page);
          await check(page, width);
        } finally {
          await page.close();
        }
      }
    }

    for (const { name } of pages) {
      test(`${name}: no violation at desktop and phone width`, () => atSizes(name, [[1280, 800], [360, 740]], async (page, width) => {
        assert.deepEqual(await axeViolations(page), [], `${width} wide, first position`);
        await showVariation(page);
        assert.deepEqual(await axeViolations(page), [], `${width} wide, a variation shown with move numbers`);
      }));
    }

    for (const [name] of indexLanguages) {
      test(`${name}: no violation at desktop and phone width`, () => atSizes(name, [[1280, 800], [390, 844]], async (page, width) => {
        assert.deepEqual(await axeViolations(page), [], `${width} wide`);
      }));
    }

    // A problem being solved: at its start, with a hint and the keyboard's cursor shown,
    // and at a line's end with its verdict and comment.
    test('a problem: no violation at desktop and phone width', async () => {
      const file = exportPage({ name: 'problem', record: readFileSync(join(records, '../problems/comment-en.sgf')), language: 'english' });
      for (const [width, height] of [[1280, 800], [360, 740]]) {
        const page = await browser.newPage();
        try {
          await (page.setViewportSize ? page.setViewportSize({ width, height }) : page.setViewport({ width, height }));
          await page.goto(urlOf(file));
          await whole(page);
          await page.waitForFunction(() => document.querySelector('.kv-read-by'));
          assert.deepEqual(await axeViolations(page), [], `${width} wide, the problem's start`);
          await page.evaluate(() => [...document.querySelectorAll('.kv-problem button')].find((b) => b.textContent === 'Hint').click());
          await page.keyboard.press('ArrowLeft');
          assert.deepEqual(await axeViolations(page), [], `${width} wide, a hint and the cursor`);
          await page.keyboard.press('ArrowUp');
          await page.keyboard.press('ArrowUp');
          await page.keyboard.press('ArrowLeft');
          await page.keyboard.press('ArrowLeft');
          await page.keyboard.press('Enter');
          await page.evaluate(() => new Promise((done) => setTimeout(done, 800)));
          assert.deepEqual(await axeViolations(page), [], `${width} wide, a line's end`);
        } finally {
          await page.close();
        }
      }
    });
  });
}

describe('Lighthouse in Chromium over loopback HTTP', () => {
  let server;
  let chrome;
  let origin;
  before(async () => {
    server = createServer((request, response) => {
      if (request.url === '/robots.txt') {
        response.writeHead(200, { 'content-type': 'text/plain' }).end('User-agent: *\nAllow: /\n');
        return;
      }
      const file = [...exported.values()].find((f) => request.url === `/${encodeURIComponent(f.split('/').pop())}`);
      if (!file) {
        response.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
        return;
      }
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(readFileSync(file));
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    origin = `http://127.0.0.1:${server.address().port}`;
    chrome = await chromeLauncher.launch({ chromePath: '/usr/bin/chromium', chromeFlags: chromiumFlags });
  });
  after(async () => {
    await chrome?.kill();
    await new Promise((done) => (server ? server.close(done) : done()));
  });

  for (const name of [...pages.filter((p) => p.name !== 'variations').map((p) => p.name), ...indexLanguages.map(([n]) => n)]) {
    test(`${name}: accessibility 100, best practices 100, SEO at least 90`, async (t) => {
      const url = `${origin}/${encodeURIComponent(`${name}.htm`)}`;
      const result = await lighthouse(url, { port: chrome.port, logLevel: 'error', output: 'json' }, {
        extends: 'lighthouse:default',
        settings: { onlyCategories: ['accessibility', 'best-practices', 'seo'], formFactor: 'desktop', screenEmulation: { disabled: true }, throttlingMethod: 'provided' },
      });
      const { categories, audits } = result.lhr;
      const failing = (category) => categories[category].auditRefs
        .filter((ref) => ref.weight > 0 && audits[ref.id].score !== null && audits[ref.id].score < 1)
        .map((ref) => `${ref.id}: ${audits[ref.id].title}`);
      const scores = Object.fromEntries(Object.entries(categories).map(([id, c]) => [id, Math.round(c.score * 100)]));
      t.diagnostic(`${name}: ${JSON.stringify(scores)}${failing("seo").length ? `; SEO audits not passed: ${failing("seo").join("; ")}` : ""}`);
      assert.equal(scores.accessibility, 100, failing('accessibility').join('; '));
      assert.equal(scores['best-practices'], 100, failing('best-practices').join('; '));
      assert.ok(scores.seo >= 90, `SEO ${scores.seo}: ${failing('seo').join('; ')}`);
    });
  }
});
