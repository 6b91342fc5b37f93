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
//   4. a problem: its first paint against a static page, its reply after the pause, and
//      the longest task of a 100,000-node problem opened to be solved against replayed.
//   5. the map of variations of a tree of 100,000 nodes laid out, against reading its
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
import { chromiumOptions, firstPaint, median, movesRecord, staticBoardPage, stepTimes } from './bench-page.mjs';
import { readGameTrees } from './src/sgf-read.js';
import { layoutTree } from './src/tree-layout.js';

const here = dirname(fileURLToPath(import.meta.url));
const exporter = resolve(process.env.KELVANE_EXPORT ?? join(here, '../build/cli/kelvane-export'));
const runs = Number(process.argv[2] ?? 15);
const game = readFileSync(resolve(here, '../tests/data/sgf/littlego_ear-reddening-game.sgf'));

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
const browser = await chromium.launch(chromiumOptions);
try {
  mkdirSync(join(site, 'HTML', 'Board'), { recursive: true });
  mkdirSync(join(site, 'HTML', 'TavlioEng'), { recursive: true });
  const write = (name, record) => {
    execFileSync(exporter, ['--name', name], { cwd: site, input: record, maxBuffer: 64 << 20 });
    const file = join(site, 'HTML', 'Board', `${name}.htm`);
    const plain = join(site, `${name}-static.htm`);
    writeFileSync(plain, staticBoardPage(statSync(file).size));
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

  const moves = movesRecord();
  const [movesUrl, movesStatic] = write('moves', moves.record);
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
  console.log(`10 MB of moves (${moves.count} moves): board drawn after ${movesOpening.board.toFixed(0)} ms, static page of the same size ` +
    `${movesOpening.plain.toFixed(0)} ms: ratio ${(movesOpening.board / movesOpening.plain).toFixed(2)} (goal at most 3); the jump to the end took ${(toEnd / 1000).toFixed(1)} s ` +
    `(${((toEnd * 1000) / moves.count).toFixed(1)} µs a move)`);

  // A problem: its first paint against a static page of the same size (the board page's
  // own ratio above is the spread it should stay within), the reply after its pause, and
  // a tree of a hundred thousand nodes: the longest task while it opens to be solved,
  // against the same record opened to be replayed.
  const [problemUrl, problemStatic] = write('problem', readFileSync(resolve(here, '../tests/data/problems/comment-en.sgf')));
  const problemOpening = await compareOpening(browser, problemUrl, problemStatic, runs);
  console.log(`a problem: board drawn after ${problemOpening.board.toFixed(0)} ms, static page of the same size ${problemOpening.plain.toFixed(0)} ms: ` +
    `ratio ${(problemOpening.board / problemOpening.plain).toFixed(2)} (the 300-move record's: ${(opening.board / opening.plain).toFixed(2)})`);
  const solving = await browser.newPage();
  await solving.goto(problemUrl);
  await solving.waitForFunction(() => document.querySelector('.kv-read-by'), null, { timeout: 0, polling: 50 });
  const late = await solving.evaluate(() => new Promise((done) => {
    const message = document.querySelector('.kv-problem-message');
    const svg = document.querySelector('.kv-board');
    const r = svg.getBoundingClientRect();
    const b = svg.viewBox.baseVal;
    let played = 0;
    new MutationObserver(() => {
      if (message.textContent.startsWith('White')) requestAnimationFrame(() => done(performance.now() - played));
    }).observe(message, { childList: true, characterData: true, subtree: true });
    played = performance.now();
    svg.dispatchEvent(new MouseEvent('click', { bubbles: true, clientX: r.left + ((24 * 1.8 - b.x) / b.width) * r.width, clientY: r.top + ((24 * 2.8 - b.y) / b.height) * r.height }));
  }));
  await solving.close();
  console.log(`the reply shown ${(late - 450).toFixed(1)} ms after its pause of 450 ms (goal: within a frame, 16 ms)`);
  let tree = '(;GM[1]SZ[19]AB[aa]AW[ba]C[Black to play]';
  for (let i = 0; i < 25000; i++) tree += `(;B[${'cdefghijk'[i % 9]}${'cdefghijk'[Math.floor(i / 9) % 9]}];W[pp];B[qq];W[rr])`;
  const [treeUrl] = write('tree', Buffer.from(tree + ')'));
  const longest = async (hash) => {
    const p = await browser.newPage();
    await p.addInitScript(() => {
      window.longest = 0;
      new PerformanceObserver((list) => { for (const e of list.getEntries()) window.longest = Math.max(window.longest, e.duration); }).observe({ type: 'longtask', buffered: true });
    });
    await p.goto(treeUrl + hash);
    await p.waitForFunction(() => !document.querySelector('[aria-busy="true"]') && (location.hash === '#replay' || document.querySelector('.kv-read-by')), null, { timeout: 0, polling: 50 });
    await new Promise((done) => setTimeout(done, 500));
    const value = await p.evaluate(() => window.longest);
    await p.close();
    return value;
  };
  const replayed = await longest('#replay');
  const solved = await longest('');
  console.log(`a problem tree of 100,000 nodes: longest task ${solved.toFixed(0)} ms opened to be solved, ${replayed.toFixed(0)} ms replayed ` +
    `(ratio ${(solved / Math.max(1, replayed)).toFixed(2)}; the record's reading is the page's own)`);

  // The map of variations: a tree of 100,000 nodes (100 variations of 1,000 moves, nested),
  // laid out, against reading its record, in Node.js.
  let mapTree = '(;SZ[19]';
  for (let k = 0; k < 100; k++) mapTree += `${';B[aa]'.repeat(10)}(;W[bb]${';B[cc]'.repeat(999)})(`;
  mapTree += `;B[dd]${')'.repeat(100)})`;
  const reads = [];
  const layouts = [];
  for (let k = 0; k < 9; k++) {
    let at = performance.now();
    const root = readGameTrees(mapTree).games[0];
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
