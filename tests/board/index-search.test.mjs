// The position search (board/src/index/search-*.js) in Node.js alone, on the data that
// kelvane-export writes with the index, against records made by hand for each rule, and
// against `kelvane-export --find` on the same sites: the page and the command line give
// the same hits.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { parsePattern, patternText, turnedPoint } from '../../board/src/index/search-pattern.js';
import { ELSEWHERE, makeMatcher, NONE, PASS } from '../../board/src/index/search-match.js';
import { positionSigns, readRows } from '../../board/src/index/rows.js';
import { readSearchData } from '../../board/src/index/search-data.js';
import { nextMoves, runSearch } from '../../board/src/index/search-run.js';
import { positionPattern } from '../../board/src/view/find-position.js';

const exporter = process.env.KELVANE_EXPORT;
const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
const testRecords = join(dirname(fileURLToPath(import.meta.url)), '..', 'data', 'sgf');

// A site of these records ({ name: text }), its index written: its folder.
function site(records) {
  const dir = mkdtempSync(join(tmpdir(), 'kelvane-search-'));
  mkdirSync(join(dir, 'SGF'));
  mkdirSync(join(dir, 'HTML', 'Board'), { recursive: true });
  for (const [name, text] of Object.entries(records)) writeFileSync(join(dir, 'SGF', `${name}.sgf`), text);
  execFileSync(exporter, ['--index'], { cwd: dir });
  return dir;
}

// The data file as the page reads it.
function searchData(dir) {
  let data = null;
  vm.runInNewContext(readFileSync(join(dir, 'HTML', 'Board', 'index-search.js'), 'utf8'), {
    kelvaneIndexSearch: (d) => { data = d; },
  });
  return readSearchData(data);
}

// The page's hits: "FILE\tGAME\tMOVE" lines, as --find prints them, and the hits themselves.
function pageHits(dir, text) {
  const pattern = parsePattern(text);
  assert.equal(pattern.error, undefined, text);
  const matcher = makeMatcher(pattern);
  const names = readdirSync(join(dir, 'SGF')).filter((n) => /\.sgf$/i.test(n)).sort((a, b) => (a.slice(0, -4) < b.slice(0, -4) ? -1 : 1));
  const data = searchData(dir);
  assert.equal(data.records, names.length);
  const lines = [];
  const hits = {};
  for (let r = 0; r < data.records; r++) {
    for (let k = data.first[r]; k < data.first[r + 1]; k++) {
      const hit = matcher.find(data.widths[k], data.heights[k], data.codes[k]);
      if (!hit) continue;
      const g = k - data.first[r];
      lines.push(`${names[r]}\t${g + 1}\t${hit.move}`);
      hits[`${names[r].slice(0, -4)}/${g + 1}`] = hit;
    }
  }
  return { lines, hits };
}

const findLines = (dir, text) => execFileSync(exporter, ['--find', text], { cwd: dir, encoding: 'utf8' }).split('\n').filter(Boolean);

// A record of moves ([colour, point] pairs; a point '' is a pass), on a board of `size`
// ("9" or "19:13"), with root properties `root`.
function record(size, moves, root = '') {
  return `(;GM[1]FF[4]SZ[${size}]${root}${moves.map(([c, p]) => `;${c}[${p}]`).join('')})`;
}

// The same record turned by `symmetry` on a board of width w and height h.
function turned(moves, symmetry, w, h) {
  return moves.map(([c, p]) => {
    if (p === '') return [c, p];
    const [x, y] = turnedPoint(symmetry, letters.indexOf(p[0]), letters.indexOf(p[1]), w, h);
    return [c, letters[x] + letters[y]];
  });
}

const swapped = (moves) => moves.map(([c, p]) => [c === 'B' ? 'W' : 'B', p]);

const skip = exporter ? false : 'KELVANE_EXPORT names no kelvane-export';

test('a corner shape found in each of its turnings, and with its colours swapped only when asked', { skip }, (t) => {
  // Black's 3-3 point answered by White's shoulder hit, then elsewhere.
  const moves = [['B', 'cc'], ['W', 'gg'], ['B', 'dc'], ['W', 'dd'], ['B', 'ge'], ['W', 'ee']];
  const records = {};
  for (let s = 0; s < 8; s++) records[`turn${s}`] = record(9, turned(moves, s, 9, 9));
  for (let s = 0; s < 4; s++) records[`wide${s}`] = record('13:9', turned(moves, s, 13, 9));
  records.swapped = record(9, swapped(moves));
  const dir = site(records);
  t.after(() => rmSync(dir, { recursive: true }));
  const shape = '9:0,0:..../..../..xx/...o';
  const { hits } = pageHits(dir, shape);
  const found = Object.keys(hits).sort();
  assert.deepEqual(found, [0, 1, 2, 3, 4, 5, 6, 7].map((s) => `turn${s}/1`), 'each turning of a square board, not the colours swapped');
  for (const key of found) {
    assert.equal(hits[key].move, 4, key);
    // The next move (ee) falls outside the corner's four by four.
    assert.equal(hits[key].next, ELSEWHERE, key);
  }
  const withSwap = pageHits(dir, `${shape}:swap`).hits;
  assert.deepEqual(Object.keys(withSwap).sort(), [...found, 'swapped/1'].sort());
  assert.equal(withSwap['swapped/1'].move, 4);
  const wide = Object.keys(pageHits(dir, '13x9:0,0:..../..../..xx/...o').hits).sort();
  assert.deepEqual(wide, [0, 1, 2, 3].map((s) => `wide${s}/1`), 'the four turnings of a board that is not square');
  for (const text of [shape, `${shape}:swap`, '13x9:0,0:..../..../..xx/...o'])
    assert.deepEqual(findLines(dir, text), pageHits(dir, text).lines, `--find ${text}`);
});

test('captures, setup, passes, empty and any points, sizes and a collection\'s second game', { skip }, (t) => {
  const dir = site({
    // White's corner stone is taken at move 3: the shape stands only then.
    capture: record(9, [['B', 'ba'], ['W', 'aa'], ['B', 'ab'], ['W', 'ii']]),
    // The shape stands at move 3, is broken at move 4 and stands again at move 6.
    broken: record(9, [['B', 'ba'], ['W', 'ii'], ['B', 'ab'], ['W', 'aa'], ['B', 'hh'], ['W', 'ac'], ['B', 'gg']]),
    // Set up in the root, and a stone taken away by setup after move 1.
    setup: '(;GM[1]FF[4]SZ[9]AB[ba][ab][gg]AW[ee];W[ii];AE[gg];B[hh])',
    // A pass between, and a pass as the next move.
    passes: record(9, [['B', 'ba'], ['W', ''], ['B', 'ab'], ['W', 'tt'], ['B', 'ii']]),
    // A 13 and a 19 board with the same moves.
    thirteen: record(13, [['B', 'ba'], ['W', 'mm'], ['B', 'ab']]),
    nineteen: record(19, [['B', 'ba'], ['W', 'ss'], ['B', 'ab']]),
    // Forty passes, written once as a repeat, before the shape.
    repeats: `(;GM[1]SZ[9]${';B[];W[]'.repeat(20)};B[ba];W[ii];B[ab])`,
    // Two games: only the second plays the shape.
    two: '(;GM[1]SZ[9];B[ee];W[ff])(;GM[1]SZ[9];B[ba];W[ii];B[ab];W[ef])',
  });
  t.after(() => rmSync(dir, { recursive: true }));
  // [pattern, { 'record/game': [move, next, nextSign] }]
  const cases = [
    ['9:0,0:.x./x../...', { 'capture/1': [3, ELSEWHERE, 2], 'broken/1': [3, 0, 2], 'setup/1': [0, ELSEWHERE, 2], 'passes/1': [3, PASS, 2], 'two/2': [3, ELSEWHERE, 2], 'repeats/1': [43, NONE, 0] }],
    // "any" in the corner point: a white stone there is no hindrance.
    ['9:0,0:-x/x-', { 'capture/1': [3, ELSEWHERE, 2], 'broken/1': [3, 0, 2], 'setup/1': [0, ELSEWHERE, 2], 'passes/1': [3, PASS, 2], 'two/2': [3, ELSEWHERE, 2], 'repeats/1': [43, NONE, 0] }],
    // All of it must be empty but for the two stones and White's third: after move 6 alone.
    ['9:0,0:.x./x../o..', { 'broken/1': [6, ELSEWHERE, 1] }],
    // The whole board, as it stands once setup took a stone away after move 1.
    ['9:0,0:.x......./x......../........./........./....o..../........./........./........./........o', { 'setup/1': [1, 70, 1] }],
    ['13:0,0:.x./x../...', { 'thirteen/1': [3, NONE, 0] }],
    ['19:0,0:.x./x../...', { 'nineteen/1': [3, NONE, 0] }],
  ];
  for (const [text, expected] of cases) {
    const { lines, hits } = pageHits(dir, text);
    const got = Object.fromEntries(Object.entries(hits).map(([k, h]) => [k, [h.move, h.next, h.nextSign]]));
    assert.deepEqual(got, expected, text);
    assert.deepEqual(findLines(dir, text), lines, `--find ${text}`);
  }
});

test('patterns are read as --find reads them, and bad ones are refused by both', { skip }, (t) => {
  const dir = site({ a: record(9, [['B', 'cc']]) });
  t.after(() => rmSync(dir, { recursive: true }));
  for (const text of ['19:0,0:x', '19x13:3,0:x.-o/....:swap', '9:6,6:.../.../...'])
    assert.equal(patternText(parsePattern(text)), text);
  for (const text of ['', '19', '19:0,0:', '19:0,0:xa', '19:0,0:xx/x', '19:17,0:xxx', '53:0,0:x', '9:0,0:x:sw']) {
    assert.ok(parsePattern(text).error, text);
    assert.throws(() => execFileSync(exporter, ['--find', text], { cwd: dir, stdio: 'pipe' }), (e) => e.status === 2, text);
  }
});

// The index's rows, as the page reads them from its two JSON blocks.
function indexRows(dir) {
  const page = readFileSync(join(dir, 'HTML', 'Board', 'index.htm'), 'utf8');
  const records = [];
  for (const id of ['kelvane-index-head', 'kelvane-index']) {
    const start = page.indexOf('>', page.indexOf(`id="${id}"`)) + 1;
    records.push(...JSON.parse(page.slice(start, page.indexOf('</script>', start))).records);
  }
  return readRows({ records });
}

// Corners of each test game's last position as the index pictures it, at their full size
// and thinned out to a few stones, each also as "swap": [pattern, the game it came from].
function patternsFrom(dir) {
  const patterns = new Map();
  for (const row of indexRows(dir)) {
    const { width, height } = row;
    if (row.problem || width < 5 || height < 5) continue;
    const signs = positionSigns(row);
    const corner = (n, keep) => {
      let cells = '';
      for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) cells += keep(x, y) ? '.xo'[(3 + signs[y * width + x]) % 3] : '-';
      return patternText({ width, height, left: 0, top: 0, columns: n, rows: n, cells, swap: false });
    };
    for (const n of [4, 5, 7]) {
      if (n > width || n > height) continue;
      for (const text of [corner(n, () => true), corner(n, (x, y) => (x + y) % 3 !== 0)]) {
        patterns.set(text, `${row.name}/${row.game}`);
        patterns.set(`${text}:swap`, `${row.name}/${row.game}`);
      }
    }
  }
  return patterns;
}

test('the page and --find give the same hits on every test record', { skip }, (t) => {
  const records = {};
  for (const name of readdirSync(testRecords).filter((n) => n.endsWith('.sgf'))) records[name.slice(0, -4)] = readFileSync(join(testRecords, name));
  const dir = site(records);
  t.after(() => rmSync(dir, { recursive: true }));
  const patterns = patternsFrom(dir);
  assert.ok(patterns.size >= 20, `${patterns.size} patterns`);
  let hits = 0;
  for (const [text, game] of patterns) {
    const page = pageHits(dir, text);
    hits += page.lines.length;
    assert.ok(page.hits[game], `${text}: the last position of ${game} holds it`);
    assert.deepEqual(findLines(dir, text), page.lines, `--find ${text}`);
  }
  t.diagnostic(`${patterns.size} patterns, ${hits} hits`);
});

test('the search runs in slices, can be cancelled, and sums up the next moves', async () => {
  // 96 games, a third each: the shape with Black, with White, never; each answered by the
  // other colour's stone beside it.
  const games = [[[9, 9, 'ccdcgg']], [[9, 9, '!ccdcgg']], [[9, 9, 'eeff']]];
  const data = readSearchData({ records: 96, games: Array.from({ length: 96 }, (_, i) => games[i % 3]) });
  const rows = { count: 96, recordOf: Array.from({ length: 96 }, (_, i) => i), gameOf: Array(96).fill(0) };
  const pattern = parsePattern('9:0,0:..../..../..x./....:swap');
  const slices = [];
  const hits = await new Promise((resolve) => {
    runSearch({ pattern, data, ...rows, budget: -1, later: (slice) => slices.push(setTimeout(slice, 0)), onDone: resolve });
  });
  assert.ok(slices.length >= 3, 'a slice a task once the budget is spent');
  assert.equal(hits.size, 64);
  assert.ok([...hits.keys()].every((row) => row % 3 !== 2));
  const results = ['B+R', 'W+1.5', ''];
  // The games with the colours swapped were won by White: in the pattern's colours, by Black.
  assert.deepEqual(nextMoves(hits, (row) => results[row % 3], (hit) => hit.variant % 2 === 1), [
    { place: 11, count: 64, black: 64, white: 0 },
  ]);
  assert.ok([...hits.values()].every((hit) => hit.nextSign === 2));
  let ran = false;
  const cancel = runSearch({ pattern, data, ...rows, budget: -1, later: (slice) => setTimeout(slice, 0), onDone: () => { ran = true; } });
  await new Promise((resolve) => setTimeout(resolve, 0));
  cancel();
  await new Promise((resolve) => setTimeout(resolve, 50));
  assert.equal(ran, false, 'a cancelled search reports nothing');
});

test('the board page\'s "Find this position" draws the corner of the last move, or the whole board', () => {
  const signMap = Array.from({ length: 19 }, () => Array(19).fill(0));
  signMap[15][15] = 1;
  signMap[16][16] = -1;
  signMap[3][3] = 1;
  const corner = parsePattern(positionPattern(signMap, 19, 19, [16, 16]));
  assert.deepEqual([corner.left, corner.top, corner.columns, corner.rows], [10, 10, 9, 9]);
  assert.equal(corner.cells.replace(/\./g, ''), 'xo');
  const whole = parsePattern(positionPattern(signMap, 19, 19, null));
  assert.deepEqual([whole.columns, whole.rows, whole.cells.replace(/\./g, '')], [19, 19, 'xxo']);
});
