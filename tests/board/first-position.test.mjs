// The first position read from a record's root node alone (board/src/first-position.js),
// which the page draws before the viewer's script runs, in Node.js: it is the viewer's own
// first position whenever it answers, and it answers nothing where the viewer's first view
// would show more than that board.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { firstPosition } from '../../board/src/first-position.js';
import { Navigation } from '../../board/src/navigation.js';

const bytesOf = (record) => (typeof record === 'string' ? new TextEncoder().encode(record) : record);

// The stones as "x,y B|W", sorted.
const drawn = (position) => position.stones.map(([x, y, sign]) => `${x},${y} ${sign > 0 ? 'B' : 'W'}`).sort();

// The viewer's first position of the same bytes: size and stones.
function viewersFirst(bytes) {
  const nav = new Navigation(bytes);
  const board = nav.board();
  const stones = [];
  board.signMap.forEach((row, y) => row.forEach((sign, x) => sign && stones.push(`${x},${y} ${sign > 0 ? 'B' : 'W'}`)));
  return { width: nav.game.width, height: nav.game.height, stones: stones.sort() };
}

test('the board of the first position, as the viewer sets it up', () => {
  // record, width, height, stones
  const cases = [
    ['no size: 19 by 19', '(;GM[1]FF[4];B[pd])', 19, 19, []],
    ['a size', '(;SZ[9];B[ee])', 9, 9, []],
    ['a rectangle', '(;SZ[7:11])', 7, 11, []],
    ['handicap stones', '(;SZ[19]HA[2]AB[dp][pd];W[dd])', 19, 19, ['15,3 B', '3,15 B']],
    ['a rectangle of stones', '(;SZ[9]AB[aa:bb]AW[ii])', 9, 9, ['0,0 B', '0,1 B', '1,0 B', '1,1 B', '8,8 W']],
    ['white over black on the same point', '(;SZ[9]AB[cc]AW[cc])', 9, 9, ['2,2 W']],
    ['points off the board left out', '(;SZ[9]AB[aa][zz][tt])', 9, 9, ['0,0 B']],
    ['space and line breaks between values', '(\n ;SZ [9]\r\nAB [aa]\n [bb] )', 9, 9, ['0,0 B', '1,1 B']],
    ['escaped brackets in a comment', '(;SZ[9]C[a \\] b [c]AB[ee];B[aa])', 9, 9, ['4,4 B']],
    ['text before the game tree', 'Saved by hand\n(;SZ[13]AW[gg])', 13, 13, ['6,6 W']],
    ['a byte-order mark', '\uFEFF(;SZ[9]AB[ee])', 9, 9, ['4,4 B']],
  ];
  for (const [name, record, width, height, stones] of cases) {
    const position = firstPosition(bytesOf(record));
    assert.ok(position, name);
    assert.deepEqual([position.width, position.height, drawn(position)], [width, height, stones], name);
    assert.deepEqual(viewersFirst(bytesOf(record)), { width, height, stones }, `${name}: the viewer`);
  }
});

test('nothing where the viewer\'s first view shows more than the board, or the root cannot be read', () => {
  const cases = [
    ['a move in the root', '(;SZ[9]B[ee];W[cc])'],
    ['a mark in the root', '(;SZ[9]AB[ee]TR[ee])'],
    ['a label in the root', '(;SZ[9]LB[ee:A])'],
    ['territory in the root', '(;SZ[9]TB[aa])'],
    ['dimmed points in the root', '(;SZ[9]DD[aa])'],
    ['a size too large', '(;SZ[60])'],
    ['a size that is no number', '(;SZ[big])'],
    ['another game', '(;GM[3]SZ[8])'],
    ['no game tree', 'just some text'],
    ['a tree without a node', '((;SZ[9]))'],
    ['a value never closed', '(;SZ[9]C[no end'],
    ['a root that goes on past what is read', `(;SZ[9]C[${'x'.repeat(70000)}])`],
    ['a property without a value', '(;SZ[9]AB;B[aa])'],
    ['old long names', '(;Size[9]AddBlack[aa])'],
    ['UTF-16', new Uint8Array([0xff, 0xfe, 0x28, 0, 0x3b, 0, 0x53, 0, 0x5a, 0, 0x5b, 0, 0x39, 0, 0x5d, 0, 0x29, 0])],
  ];
  for (const [name, record] of cases) assert.equal(firstPosition(bytesOf(record)), null, name);
});

test('over every test record, the viewer\'s first position wherever it answers', () => {
  const folder = join(dirname(fileURLToPath(import.meta.url)), '../data/sgf');
  let answered = 0;
  for (const file of readdirSync(folder).filter((f) => f.endsWith('.sgf')).sort()) {
    const bytes = readFileSync(join(folder, file));
    const position = firstPosition(bytes);
    if (!position) continue;
    answered++;
    const viewer = viewersFirst(bytes);
    assert.deepEqual({ width: position.width, height: position.height, stones: drawn(position) }, viewer, file);
  }
  assert.ok(answered > 0);
});
