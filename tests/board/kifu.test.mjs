// Kifu figures of the board page (board/src/kifu.js), in Node.js alone: which moves go in
// which figure, the numbered and the plain stones, the notes for moves on used points (ko
// marked) and passes, the comments and the variations of each figure; and over the real
// records of tests/data/sgf, that every move is either numbered on its point or noted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { detect } from '../../board/src/encoding.js';
import { figureRange, kifuFigures } from '../../board/src/kifu.js';
import { readGameTrees } from '../../board/src/sgf-read.js';

const records = resolve(dirname(fileURLToPath(import.meta.url)), '../data/sgf');
const rootOf = (text) => readGameTrees(text).games[0];

// The points of a diagram that hold something, as "x,y": sign or sign#number.
function drawn(diagram) {
  const out = {};
  diagram.forEach((row, y) => row.forEach((cell, x) => {
    if (cell) out[`${x},${y}`] = cell.number === undefined ? cell.sign : `${cell.sign}#${cell.number}`;
  }));
  return out;
}

// A ko on a 9 by 9 board: Black takes at 1 (c8), White takes back at 4 (b8) and Black
// again at 7, on the point of 1; White passes at 8. The setup stones around the ko are plain.
const ko = '(;SZ[9]AB[ba][ab][bc]AW[ca][bb][db][cc];B[cb];W[ff];B[gg];W[bb];B[hh];W[ii];B[cb];W[])';
const setupStones = { '1,0': 1, '0,1': 1, '1,2': 1, '2,0': -1, '3,1': -1, '2,2': -1 };

test('figures of N moves: numbered stones, plain stones and notes', () => {
  const cases = [
    ['the whole ko fight in one figure', ko, Infinity, [
      { range: '1–8', drawn: { ...setupStones, '2,1': '1#1', '5,5': '-1#2', '6,6': '1#3', '1,1': '-1#4', '7,7': '1#5', '8,8': '-1#6' },
        notes: [{ number: 7, sign: 1, at: 1, ko: true }, { number: 8, sign: -1, pass: true }] },
    ]],
    // The second figure starts from the position after move 4: move 7 is the first on its
    // point there, so it is numbered and needs no note.
    ['the ko fight in figures of 4', ko, 4, [
      { range: '1–4', drawn: { ...setupStones, '2,1': '1#1', '5,5': '-1#2', '6,6': '1#3', '1,1': '-1#4' }, notes: [] },
      { range: '5–8', drawn: { ...setupStones, '5,5': -1, '6,6': 1, '1,1': -1, '7,7': '1#5', '8,8': '-1#6', '2,1': '1#7' },
        notes: [{ number: 8, sign: -1, pass: true }] },
    ]],
    // Black takes the corner stone at 4 and fills its point at 6: a used point, not a ko.
    ['a point used again after a capture', '(;SZ[9];W[aa];B[ba];W[ee];B[ab];W[ff];B[aa])', 100, [
      { range: '1–6', drawn: { '1,0': '1#2', '4,4': '-1#3', '0,1': '1#4', '5,5': '-1#5', '0,0': '-1#1' },
        notes: [{ number: 6, sign: 1, at: 1, ko: false }] },
    ]],
    ['figures of 2 over 5 moves', '(;SZ[9];B[aa];W[bb];B[cc];W[dd];B[ee])', 2, [
      { range: '1–2', drawn: { '0,0': '1#1', '1,1': '-1#2' }, notes: [] },
      { range: '3–4', drawn: { '0,0': 1, '1,1': -1, '2,2': '1#3', '3,3': '-1#4' }, notes: [] },
      { range: '5', drawn: { '0,0': 1, '1,1': -1, '2,2': 1, '3,3': -1, '4,4': '1#5' }, notes: [] },
    ]],
    ['no moves at all: the setup alone', '(;SZ[9]AB[aa]AW[bb])', 100, [
      { range: '', drawn: { '0,0': 1, '1,1': -1 }, notes: [] },
    ]],
    // A move off a 9 by 9 board (and tt, a pass on small boards) is noted as a pass.
    ['passes in every spelling', '(;SZ[9];B[];W[tt];B[zz];W[aa])', 100, [
      { range: '1–4', drawn: { '0,0': '-1#4' },
        notes: [{ number: 1, sign: 1, pass: true }, { number: 2, sign: -1, pass: true }, { number: 3, sign: 1, pass: true }] },
    ]],
    // Stones set up between moves show plain where no move of the figure is numbered.
    ['setup in the middle of a figure', '(;SZ[9];B[aa];AW[cc]AE[aa];W[dd];AB[dd])', 100, [
      { range: '1–2', drawn: { '0,0': '1#1', '2,2': -1, '3,3': '-1#2' }, notes: [] },
    ]],
  ];
  for (const [name, record, perFigure, expected] of cases) {
    const figures = kifuFigures(rootOf(record), perFigure);
    assert.deepEqual(figures.map((f) => ({ range: figureRange(f), drawn: drawn(f.diagram), notes: f.notes })), expected, name);
  }
});

test('comments go with the figure of their move, variations are counted where they branch', () => {
  const record = '(;SZ[9]C[before the game];B[aa]C[one];W[bb](;B[cc]C[three];C[after three, no move];W[dd];B[ee]C[five])(;B[gg])(;B[hh](;W[ii])(;W[ia])))';
  const cases = [
    [2, [
      { comments: [{ number: 0, raw: 'before the game' }, { number: 1, raw: 'one' }], variations: 2 },
      { comments: [{ number: 3, raw: 'three' }, { number: 3, raw: 'after three, no move' }], variations: 0 },
      { comments: [{ number: 5, raw: 'five' }], variations: 0 },
    ]],
    [Infinity, [
      { comments: [{ number: 0, raw: 'before the game' }, { number: 1, raw: 'one' }, { number: 3, raw: 'three' },
        { number: 3, raw: 'after three, no move' }, { number: 5, raw: 'five' }], variations: 2 },
    ]],
  ];
  for (const [perFigure, expected] of cases) {
    const figures = kifuFigures(rootOf(record), perFigure);
    assert.deepEqual(figures.map(({ comments, variations }) => ({ comments, variations })), expected, String(perFigure));
  }
});

test('every move of a real record is numbered on its point or noted, in figures of 50, 100 and the whole game', () => {
  for (const file of readdirSync(records).filter((f) => f.endsWith('.sgf')).sort()) {
    const root = rootOf(detect(readFileSync(join(records, file))).text);
    if (!root) continue;
    let moves = 0;
    for (let node = root.first; node; node = node.first) if (node.has('B') || node.has('W')) moves++;
    for (const perFigure of [50, 100, Infinity]) {
      const figures = kifuFigures(root, perFigure);
      const what = `${file} in figures of ${perFigure}`;
      assert.equal(figures.length, Math.max(1, Math.ceil(moves / perFigure)), what);
      const seen = [];
      for (const f of figures) {
        const inFigure = [];
        for (const row of f.diagram) for (const cell of row) if (cell?.number !== undefined) inFigure.push(cell.number);
        for (const note of f.notes) {
          inFigure.push(note.number);
          if (!note.pass) assert.ok(note.at >= f.first && note.at < note.number, `${what}: ${note.number} at ${note.at}`);
        }
        inFigure.sort((a, b) => a - b);
        assert.deepEqual(inFigure, Array.from({ length: f.last - f.first + 1 }, (_, i) => f.first + i), `${what}: figure ${figureRange(f)}`);
        seen.push(...inFigure);
      }
      assert.equal(seen.length, moves, what);
    }
  }
});
