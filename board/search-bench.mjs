// How fast the index's position search is in Debian's Chromium, headless, in the site's
// own index page (from disk), against replaying every game of the site once in the same
// page (the plain way to search: each move played by the rules, on a board that changes
// in place):
//   e. a corner pattern (5 by 5, 4 to 10 stones, from a game's last position) searched
//      over every game / the replay;
//      a pattern of the whole board (a game's last position) / the replay;
//      the first search, the data loaded by its script element first / the replay;
//      the longest slice of a search, run as the page runs it / the 50 ms it may take;
//      the page's memory grown by the loaded data / the data file's size.
//
//   node board/search-bench.mjs INDEX.htm [RUNS]   (default 5)
//
// Times never decide anything; this only reports.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { build } from 'esbuild';
import { chromium } from 'playwright-core';
import { positionSigns, readRows } from './src/index/rows.js';
import { patternText } from './src/index/search-pattern.js';

const [indexFile] = process.argv.slice(2, 3);
const runs = Number(process.argv[3] ?? 5);
const here = dirname(fileURLToPath(import.meta.url));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The patterns, from the index's own pictures of the games' last positions.
function patterns() {
  const page = readFileSync(indexFile, 'utf8');
  const records = [];
  for (const id of ['kelvane-index-head', 'kelvane-index']) {
    const start = page.indexOf('>', page.indexOf(`id="${id}"`)) + 1;
    records.push(...JSON.parse(page.slice(start, page.indexOf('</script>', start))).records);
  }
  let corner = null;
  let whole = null;
  for (const row of readRows({ records: records.slice(0, 400) })) {
    if (row.problem || row.width !== 19 || row.height !== 19) continue;
    const signs = positionSigns(row);
    const cells = (n) => {
      let text = '';
      for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) text += '.xo'[(3 + signs[y * 19 + x]) % 3];
      return text;
    };
    const stones = cells(5).replace(/\./g, '').length;
    if (!corner && stones >= 4 && stones <= 10) corner = patternText({ width: 19, height: 19, left: 0, top: 0, columns: 5, rows: 5, cells: cells(5), swap: true });
    if (!whole && row.moves > 100) whole = patternText({ width: 19, height: 19, left: 0, top: 0, columns: 19, rows: 19, cells: cells(19), swap: false });
  }
  return { corner, whole };
}

// What runs in the page: the page's own search modules and the board page's rules.
const bench = await build({
  stdin: {
    contents: `
      import { loadSearchData } from './src/index/search-data.js';
      import { makeMatcher } from './src/index/search-match.js';
      import { parsePattern } from './src/index/search-pattern.js';
      import { runSearch } from './src/index/search-run.js';
      const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
      // Every game replayed once, move by move, with the rules played on a board of its
      // own that changes in place (captures found by looking at each move's neighbours'
      // liberties): the plain way, done plainly well.
      // A code with its repeats written out, for the replay, which reads it char by char.
      const unpacked = (code) => code.replace(/\\(([^()]+)\\)(\\d+)\\./g, (_, unit, count) => unit.repeat(Number(count)));
      // The data's games as [width, height, code].
      const gamesOf = (data) => data.codes.map((code, k) => [data.widths[k], data.heights[k], code]);
      function replay(games) {
        let moves = 0;
        const board = new Int8Array(52 * 52);
        const seen = new Int32Array(52 * 52);
        const stack = new Int32Array(52 * 52);
        let mark = 0;
        for (const [w, h, code] of games) {
          board.fill(0, 0, w * h);
          // Takes the chain at p off when it has no liberty.
          const takeIfDead = (p) => {
            const colour = board[p];
            mark++;
            let n = 0;
            stack[n++] = p;
            seen[p] = mark;
            for (let k = 0; k < n; k++) {
              const q = stack[k];
              const x = q % w;
              const around = [x > 0 ? q - 1 : -1, x < w - 1 ? q + 1 : -1, q >= w ? q - w : -1, q + w < w * h ? q + w : -1];
              for (const r of around) {
                if (r < 0) continue;
                if (board[r] === 0) return false;
                if (board[r] === colour && seen[r] !== mark) { seen[r] = mark; stack[n++] = r; }
              }
            }
            for (let k = 0; k < n; k++) board[stack[k]] = 0;
            return true;
          };
          let last = -1;
          for (let at = 0; at < code.length;) {
            const c = code[at];
            if (c === '[' || c === '{') { at = code.indexOf(']', at) + 1; continue; }
            let sign = -last;
            if (c === '!') { sign = last; at++; }
            last = sign;
            if (code[at] === '-') { at++; continue; }
            const x = letters.indexOf(code[at]);
            const p = letters.indexOf(code[at + 1]) * w + x;
            at += 2;
            while (code.charCodeAt(at) >= 48 && code.charCodeAt(at) <= 52) at++;
            board[p] = sign;
            let took = false;
            for (const r of [x > 0 ? p - 1 : -1, x < w - 1 ? p + 1 : -1, p >= w ? p - w : -1, p + w < w * h ? p + w : -1]) {
              if (r >= 0 && board[r] === -sign && takeIfDead(r)) took = true;
            }
            if (!took) takeIfDead(p);
            moves++;
          }
        }
        return moves;
      }
      function search(data, text) {
        const matcher = makeMatcher(parsePattern(text));
        let hits = 0;
        for (let k = 0; k < data.codes.length; k++) if (matcher.find(data.widths[k], data.heights[k], data.codes[k])) hits++;
        return hits;
      }
      window.kelvaneSearchBench = async ({ corner, whole, runs }) => {
        // The heap once the garbage is collected (the browser runs with --expose-gc).
        const heap = () => {
          window.gc?.();
          return performance.memory?.usedJSHeapSize ?? 0;
        };
        const before = heap();
        const loadStart = performance.now();
        const records = JSON.parse(document.getElementById('kelvane-index-head').textContent).records.length +
          JSON.parse(document.getElementById('kelvane-index').textContent).records.length;
        const data = await loadSearchData(records);
        search(data, corner);
        const first = performance.now() - loadStart;
        const grown = heap() - before;
        const plain = gamesOf(data).map(([w, h, code]) => [w, h, unpacked(code)]);
        // The slowest game of a search.
        let slowest = 0;
        const matcher = makeMatcher(parsePattern(corner));
        for (const [w, h, code] of gamesOf(data)) {
          const start = performance.now();
          matcher.find(w, h, code);
          slowest = Math.max(slowest, performance.now() - start);
        }
        const times = { replay: [], corner: [], whole: [] };
        const counts = {};
        for (let i = 0; i < runs; i++) {
          let start = performance.now();
          counts.moves = replay(plain);
          times.replay.push(performance.now() - start);
          start = performance.now();
          counts.corner = search(data, corner);
          times.corner.push(performance.now() - start);
          start = performance.now();
          counts.whole = search(data, whole);
          times.whole.push(performance.now() - start);
        }
        // A search as the page runs it: the longest slice between two tasks.
        const rows = [];
        for (let r = 0; r < data.records; r++) for (let k = data.first[r]; k < data.first[r + 1]; k++) rows.push([r, k - data.first[r]]);
        let longest = 0;
        await new Promise((done) => {
          let sliceStart = performance.now();
          runSearch({ pattern: parsePattern(corner), data, count: rows.length, recordOf: rows.map((x) => x[0]), gameOf: rows.map((x) => x[1]),
            later: (slice) => setTimeout(() => { sliceStart = performance.now(); slice(); longest = Math.max(longest, performance.now() - sliceStart); }, 0),
            onDone: done });
        });
        return { first, grown, times, counts, longest, slowest, games: rows.length };
      };`,
    resolveDir: here,
  },
  bundle: true,
  write: false,
  format: 'iife',
});
const script = bench.outputFiles[0].text;

const { corner, whole } = patterns();
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--enable-precise-memory-info', '--js-flags=--expose-gc'],
});
try {
  const results = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(indexFile).href);
    await page.waitForSelector('tbody tr.ix-row');
    await page.evaluate(script);
    results.push(await page.evaluate((options) => window.kelvaneSearchBench(options), { corner, whole, runs: 3 }));
    await page.close();
  }
  const dataBytes = readFileSync(join(dirname(indexFile), 'index-search.js')).length;
  const { counts, games } = results[0];
  const replay = median(results.map((r) => median(r.times.replay)));
  const line = (label, values) => {
    const sorted = [...values].sort((a, b) => a - b);
    console.log(`${label.padEnd(58)}${median(values).toFixed(2).padStart(6)} (${sorted[0].toFixed(2)}-${sorted.at(-1).toFixed(2)})`);
  };
  console.log(`e. position search over ${games} games (${counts.moves} moves), corner ${corner} (${counts.corner} found), whole board (${counts.whole} found)`);
  line('   a corner pattern / replaying every game once', results.map((r) => median(r.times.corner) / median(r.times.replay)));
  line('   the whole board / the same', results.map((r) => median(r.times.whole) / median(r.times.replay)));
  line('   the first search, data loaded / the same', results.map((r) => r.first / median(r.times.replay)));
  line('   the longest slice of a search / 50 ms', results.map((r) => r.longest / 50));
  line('   the slowest game of a search / 50 ms', results.map((r) => r.slowest / 50));
  line('   the page\'s memory grown by the data / its file\'s size', results.map((r) => r.grown / dataBytes));
  console.log(`${'   (a guide on this machine: the replay takes'.padEnd(58)}${replay.toFixed(0).padStart(6)} ms)`);
} finally {
  await browser.close();
}
