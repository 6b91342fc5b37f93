// How fast the board page is, in Debian's Chromium, headless, against pages that need no
// script at all, measured in the same run (the machine's load changes the times, not the
// ratios):
//   1. navigation to the board drawn (first contentful paint) for a 300-move record, against
//      a static page of the same size holding one inline SVG board (runs interleaved A B A B,
//      ratio of the medians; goal: at most 1.5);
//   2. one step forward: the key, the viewer's work and the layout after it (median; goal:
//      one frame, 16 ms), against replacing the stones of the static page's SVG board;
//   3. a 10 MB record of a game with long comments: the board drawn, against a static page
//      of the same size, and a step; and 10 MB of nothing but moves (1.7 million): the board
//      drawn, and the time a jump to the end takes (worked out in slices, the page answering);
//      goal for both: the board drawn at most 3 times as late as the static page's;
//   4. the map of variations of a tree of 100,000 nodes laid out, against reading its
//      record (goal: at most 50 ms).
//
//   node board/bench.mjs [RUNS]       (default 15 runs of each page)
//
// KELVANE_EXPORT names the kelvane-export that writes the pages (default:
// build/cli/kelvane-export). Times never decide anything; this only reports.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { readGameTrees } from './src/sgf-read.js';
import { layoutTree } from './src/tree-layout.js';

const here = dirname(fileURLToPath(import.meta.url));
const exporter = resolve(process.env.KELVANE_EXPORT ?? join(here, '../build/cli/kelvane-export'));
const runs = Number(process.argv[2] ?? 15);
const game = readFileSync(resolve(here, '../tests/data/sgf/littlego_ear-reddening-game.sgf'));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// A page of exactly `size` bytes with one inline SVG board of 19 by 19 and the stones of a
// late position, as a hand-made page of a game would show it.
function staticPage(size) {
  const lines = [];
  for (let i = 0; i < 19; i++) {
    lines.push(`<line x1="${20 + i * 20}" y1="20" x2="${20 + i * 20}" y2="380"/>`, `<line x1="20" y1="${20 + i * 20}" x2="380" y2="${20 + i * 20}"/>`);
  }
  const stones = [];
  for (let i = 0; i < 250; i++) {
    const x = (i * 7) % 19;
    const y = (i * 11 + Math.floor(i / 19)) % 19;
    stones.push(`<circle class="s${i % 2}" cx="${20 + x * 20}" cy="${20 + y * 20}" r="9.5"/>`);
  }
  const head = '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>Static board</title></head><body>\n' +
    '<svg id="board" width="400" height="400" viewBox="0 0 400 400"><rect width="400" height="400" fill="#f1b458"/>' +
    `<g stroke="#3b1d06">${lines.join('')}</g><g id="stones">${stones.join('')}</g>` +
    '<style>.s0{fill:#111}.s1{fill:#eee;stroke:#333}</style></svg>\n<!-- ';
  const tail = ' -->\n</body></html>\n';
  return head + 'x'.repeat(Math.max(0, size - head.length - tail.length)) + tail;
}

async function firstPaint(browser, url) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    return await page.evaluate(() => new Promise((done) => {
      const seen = performance.getEntriesByName('first-contentful-paint')[0];
      if (seen) return done(seen.startTime);
      new PerformanceObserver((list) => {
        const entry = list.getEntriesByName('first-contentful-paint')[0];
        if (entry) done(entry.startTime);
      }).observe({ type: 'paint', buffered: true });
    }));
  } finally {
    await page.close();
  }
}

async function compareOpening(browser, boardUrl, staticUrl, count) {
  const board = [];
  const plain = [];
  await firstPaint(browser, boardUrl); // the first load of each warms the browser's caches
  await firstPaint(browser, staticUrl);
  for (let i = 0; i < count; i++) {
    board.push(await firstPaint(browser, boardUrl));
    plain.push(await firstPaint(browser, staticUrl));
  }
  return { board: median(board), plain: median(plain) };
}

// Median time of one step forward: the key event, the viewer's rendering (Preact renders in
// a microtask) and the layout that follows, from a position in the middle of the game.
async function stepTimes(browser, url, count) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => !document.querySelector('[aria-busy="true"]'), null, { timeout: 0, polling: 100 });
    await page.keyboard.press('End');
    await page.keyboard.press('Home');
    for (let i = 0; i < 10; i++) await page.keyboard.press('PageDown');
    return await page.evaluate(async (n) => {
      const times = [];
      for (let i = 0; i < n; i++) {
        const start = performance.now();
        document.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
        await Promise.resolve();
        document.body.getBoundingClientRect();
        times.push(performance.now() - start);
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      }
      return times;
    }, count);
  } finally {
    await page.close();
  }
}

// The baseline of a step: the static page's stones replaced by another position's, and
// the layout after it.
async function staticStepTimes(browser, url, count) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    return await page.evaluate(async (n) => {
      const stones = document.getElementById('stones');
      const positions = [stones.innerHTML, stones.innerHTML.replace(/class="s0"/g, 'class="t"').replace(/class="s1"/g, 'class="s0"').replace(/class="t"/g, 'class="s1"')];
      const times = [];
      for (let i = 0; i < n; i++) {
        const start = performance.now();
        stones.innerHTML = positions[(i + 1) % 2];
        document.body.getBoundingClientRect();
        times.push(performance.now() - start);
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      }
      return times;
    }, count);
  } finally {
    await page.close();
  }
}

const site = mkdtempSync(join(tmpdir(), 'kelvane-bench-'));
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  mkdirSync(join(site, 'HTML', 'Board'), { recursive: true });
  mkdirSync(join(site, 'HTML', 'TavlioEng'), { recursive: true });
  const write = (name, record) => {
    execFileSync(exporter, ['--name', name], { cwd: site, input: record, maxBuffer: 64 << 20 });
    const file = join(site, 'HTML', 'Board', `${name}.htm`);
    const plain = join(site, `${name}-static.htm`);
    writeFileSync(plain, staticPage(statSync(file).size));
    return [pathToFileURL(file).href, pathToFileURL(plain).href, statSync(file).size];
  };

  const [gameUrl, gameStatic, gameSize] = write('game', game);
  const opening = await compareOpening(browser, gameUrl, gameStatic, runs);
  console.log(`300-move record, page of ${(gameSize / 1024).toFixed(1)} KB: board drawn after ${opening.board.toFixed(0)} ms ` +
    `(median of ${runs}), static SVG page of the same size ${opening.plain.toFixed(0)} ms: ratio ${(opening.board / opening.plain).toFixed(2)} (goal at most 1.5)`);

  const steps = median(await stepTimes(browser, gameUrl, 60));
  const staticSteps = median(await staticStepTimes(browser, gameStatic, 60));
  console.log(`one step forward: median ${steps.toFixed(2)} ms (goal at most 16 ms, one frame); ` +
    `replacing the static page's stones ${staticSteps.toFixed(2)} ms: ratio ${(steps / staticSteps).toFixed(2)}`);

  // Ten megabytes: the same game, each move with a long comment, repeated as separate game trees.
  const text = game.toString('latin1').replace(/;([BW])\[/g, `;C[${'A long comment about this move. '.repeat(300)}]$1[`);
  const big = Buffer.from(text.repeat(Math.ceil(10e6 / text.length)), 'latin1');
  const [bigUrl, bigStatic, bigSize] = write('big', big);
  const bigOpening = await compareOpening(browser, bigUrl, bigStatic, Math.max(3, Math.floor(runs / 3)));
  const bigSteps = median(await stepTimes(browser, bigUrl, 20));
  console.log(`${(big.length / 1e6).toFixed(1)} MB record, page of ${(bigSize / 1e6).toFixed(1)} MB: board drawn after ${bigOpening.board.toFixed(0)} ms, ` +
    `static page of the same size ${bigOpening.plain.toFixed(0)} ms: ratio ${(bigOpening.board / bigOpening.plain).toFixed(2)} (goal at most 3); one step ${bigSteps.toFixed(2)} ms`);

  const letters = 'abcdefghijklmnopqrs';
  const moves = [];
  for (let i = 0; moves.length * 6 < 10e6; i++) moves.push(`;${i % 2 ? 'W' : 'B'}[${letters[(i * 7) % 19]}${letters[(i * 13 + Math.floor(i / 19)) % 19]}]`);
  const [movesUrl, movesStatic] = write('moves', Buffer.from(`(;SZ[19]${moves.join('')})`));
  const movesOpening = await compareOpening(browser, movesUrl, movesStatic, 3);
  const page = await browser.newPage();
  await page.goto(movesUrl);
  await page.waitForFunction(() => !document.querySelector('[aria-busy="true"]'), null, { timeout: 0, polling: 100 });
  const started = Date.now();
  await page.keyboard.press('End');
  await page.waitForFunction(() => {
    const slider = document.querySelector('.kv-slider input');
    return slider.value === slider.max;
  }, null, { timeout: 0, polling: 200 });
  const toEnd = Date.now() - started;
  await page.close();
  console.log(`10 MB of moves (${moves.length} moves): board drawn after ${movesOpening.board.toFixed(0)} ms, static page of the same size ` +
    `${movesOpening.plain.toFixed(0)} ms: ratio ${(movesOpening.board / movesOpening.plain).toFixed(2)} (goal at most 3); the jump to the end took ${(toEnd / 1000).toFixed(1)} s ` +
    `(${((toEnd * 1000) / moves.length).toFixed(1)} µs a move)`);

  // The map of variations: a tree of 100,000 nodes (100 variations of 1,000 moves, nested),
  // laid out, against reading its record, in Node.js.
  let tree = '(;SZ[19]';
  for (let k = 0; k < 100; k++) tree += `${';B[aa]'.repeat(10)}(;W[bb]${';B[cc]'.repeat(999)})(`;
  tree += `;B[dd]${')'.repeat(100)})`;
  const reads = [];
  const layouts = [];
  for (let k = 0; k < 9; k++) {
    let at = performance.now();
    const root = readGameTrees(tree).games[0];
    reads.push(performance.now() - at);
    at = performance.now();
    layoutTree(root);
    layouts.push(performance.now() - at);
  }
  console.log(`a tree of 100,000 nodes: laid out in ${median(layouts).toFixed(1)} ms (median of 9; goal at most 50 ms), ` +
    `reading its record ${median(reads).toFixed(1)} ms: ratio ${(median(layouts) / median(reads)).toFixed(2)}`);
} finally {
  await browser.close();
  rmSync(site, { recursive: true, force: true });
}
