// Records that broke other Go viewers and editors (as their users reported them), read by
// the board page's reader and game (board/src/sgf-read.js, game.js, through navigation.js):
// what a careful reader must still see. Also territory (TB, TW), dimmed points (DD) and the
// result at the end of the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Navigation } from '../../board/src/navigation.js';
import { resultOf } from '../../board/src/view/record-texts.js';

const open = (record) => new Navigation(typeof record === 'string' ? new TextEncoder().encode(record) : Uint8Array.from(record));

// The stones at the position, as "xy" letters with the colour: "dd B".
function stones(nav) {
  const found = [];
  const letters = 'abcdefghijklmnopqrstuvwxyz';
  nav.board().signMap.forEach((row, y) => row.forEach((sign, x) => sign && found.push(`${letters[x]}${letters[y]} ${sign > 0 ? 'B' : 'W'}`)));
  return found.sort();
}

const nested = (moves) => '(;SZ[13]' + moves.map((m, i) => `(;${i % 2 ? 'W' : 'B'}[${m}]`).join('');

// record, and what the reader must see at the end of the line: { last, stones, info:
// {property: raw value}, moves: [what each move is], games, cutOff }.
const cases = [
  ['a "]" left unescaped in a value: the value ends there, the stray "]" is passed over',
    '(;GM[1]SZ[19]US[Matsuyama[3d]]PB[Kuro];B[pd];W[dp])',
    { last: 2, stones: ['dp W', 'pd B'], info: { US: 'Matsuyama[3d', PB: 'Kuro' } }],
  ['a line of dashes between the nodes, as a server wrote it',
    '(;GM[1]SZ[19]PB[x]\n---\n;B[pd]\n---\n;W[dp])',
    { last: 2, stones: ['dp W', 'pd B'] }],
  ['every move in a variation of its own, never closed (a server\'s export, cut off)',
    nested(['kd', 'dj', 'jk', 'cd']),
    { last: 4, stones: ['cd W', 'dj W', 'jk B', 'kd B'], cutOff: true }],
  ['a handicap in words, HA[对子]: shown as written, no stones added',
    '(;GM[1]SZ[19]HA[对子]PB[黑];B[pd])',
    { last: 1, stones: ['pd B'], info: { HA: '对子' } }],
  ['moves at points no program can name (W[dundefined]): off the board, the game goes on',
    '(;SZ[9];B[ee];W[dundefined];B[aundefined];W[cc])',
    { last: 4, stones: ['cc W', 'ee B'], moves: ['E5', 'off dundefined', 'off aundefined', 'C7'] }],
  ['a property with no value, (;A)', '(;A)', { last: 0, stones: [] }],
  ['an empty game tree before a game', '()(;SZ[9];B[ee])', { last: 1, stones: ['ee B'], games: 1 }],
  ['a property name longer than usual (MULTIGOGM), CA in lower case, AB values across lines',
    '(;CA[gb2312]AB[is][fs]\n[fq]AW[br]\n[bq]AP[MultiGo:4.4.4]SZ[19]MULTIGOGM[1]\n;B[er];W[ds])',
    { last: 2, stones: ['bq W', 'br W', 'ds W', 'er B', 'fq B', 'fs B', 'is B'] }],
  ['a result with no reason, RE[B+]', '(;SZ[9]RE[B+];B[ee])', { last: 1, info: { RE: 'B+' } }],
  ['passes written as B[], W[tt] and B[  ] on a 19 board', '(;SZ[19];B[];W[tt];B[  ];W[dd])',
    { last: 4, stones: ['dd W'], moves: ['pass', 'pass', 'pass', 'D16'] }],
  ['tt on a board larger than 19 is a point', '(;SZ[21];B[tt])', { last: 1, stones: ['tt B'], moves: ['U2'] }],
  ['ss as a pass on an 18 board (one editor writes it): off the board', '(;SZ[18];B[ss];W[aa])',
    { last: 2, stones: ['aa W'], moves: ['off ss', 'A18'] }],
  ['a pass written with backquotes, B[``]: off the board, not a stone', '(;SZ[19];B[``];W[aa])',
    { last: 2, stones: ['aa W'], moves: ['off ``', 'A19'] }],
  ['a move onto a stone replaces it, as editors show it', '(;SZ[9];B[aa];W[aa])', { last: 2, stones: ['aa W'] }],
  ['a suicide is played and its stones removed', '(;SZ[9]AW[ba][ab];B[aa])', { last: 1, stones: ['ab W', 'ba W'] }],
  ['a capture of several stones', '(;SZ[9]AB[aa][ba]AW[ca][ab];W[bb])', { last: 1, stones: ['ab W', 'bb W', 'ca W'] }],
  ['property names in old long form (AddBlack) and lower-case letters', '(;SZ[9]AddBlack[aa]AddWhite[bb];Black[cc])',
    { last: 1, stones: ['aa B', 'bb W', 'cc B'] }],
  ['an empty variation among others', '(;SZ[9];B[ee]()(;W[cc]))', { last: 2, stones: ['cc W', 'ee B'] }],
  ['Windows line breaks, an empty comment and spaces around values', '(;SZ[9]\r\nC[]\r\n;B [ee]\r\n;W\r\n[cc])',
    { last: 2, stones: ['cc W', 'ee B'] }],
  ['a node with setup and a move at once', '(;SZ[9];AB[aa]B[ee])', { last: 1, stones: ['aa B', 'ee B'] }],
  ['a rectangle of setup points, written backwards', '(;SZ[9]AB[cb:aa])', { last: 0, stones: ['aa B', 'ab B', 'ba B', 'bb B', 'ca B', 'cb B'] }],
  ['a setup rectangle running off the board stops at its edge', '(;SZ[3]AW[bb:zz])', { last: 0, stones: ['bb W', 'bc W', 'cb W', 'cc W'] }],
  ['a size of 0 and a move: shown on 19 with a note', '(;SZ[0];B[pd])', { last: 1, stones: ['pd B'], badSize: '0' }],
  ['a rectangular board, SZ[7:5]', '(;SZ[7:5];B[ge];W[aa])', { last: 2, stones: ['aa W', 'ge B'], width: 7, height: 5 }],
  ['text after the last game tree and a second game', '(;SZ[9];B[ee]) trailing words (;SZ[9];W[aa])', { last: 1, games: 2 }],
  ['a node written with no ";" after "("', '(SZ[9]PB[x](;B[ee]))', { last: 1, stones: ['ee B'], info: { PB: 'x' } }],
];

test('records that broke other viewers', () => {
  for (const [name, record, expected] of cases) {
    const nav = open(record);
    assert.ok(nav.game, `${name}: no game`);
    nav.goTo(Infinity);
    assert.equal(nav.index, expected.last, `${name}: last position`);
    if (expected.stones) assert.deepEqual(stones(nav), expected.stones, name);
    for (const [property, value] of Object.entries(expected.info ?? {})) assert.equal(nav.game.root.get(property)?.[0], value, `${name}: ${property}`);
    if (expected.moves) {
      const moves = [];
      for (let i = 1; i <= nav.last; i++) {
        nav.goTo(i);
        const move = nav.move();
        const letters = 'ABCDEFGHJKLMNOPQRSTUVWXYZ';
        moves.push(move.off !== undefined ? `off ${move.off}` : move.vertex ? `${letters[move.vertex[0]]}${nav.game.height - move.vertex[1]}` : 'pass');
      }
      assert.deepEqual(moves, expected.moves, name);
    }
    if (expected.games !== undefined) assert.equal(nav.record.games.length, expected.games, `${name}: games`);
    assert.equal(nav.record.cutOff, expected.cutOff ?? false, `${name}: cut off`);
    if (expected.badSize !== undefined) assert.equal(nav.game.badSize, expected.badSize, name);
    if (expected.width !== undefined) assert.deepEqual([nav.game.width, nav.game.height], [expected.width, expected.height], name);
  }
});

test('territory, dimmed points and other markup of a position', () => {
  const record = '(;SZ[5];B[cc]DD[aa][ba];W[dd]SL[ee];B[bb]TB[ae][be]TW[ea:eb]LB[cc:1];W[ed]DD[];B[ab]DD[cd])';
  // index, the marks ("xy type"), the dimmed points
  const expected = [
    [1, ['cc point'], ['aa', 'ba']],
    [2, ['dd point', 'ee selected'], ['aa', 'ba']],
    [3, ['ae territory B', 'bb point', 'be territory B', 'cc label 1', 'ea territory W', 'eb territory W'], ['aa', 'ba']],
    [4, ['ed point'], []],
    [5, ['ab point'], ['cd']],
  ];
  const nav = open(record);
  const letters = 'abcde';
  for (const [index, marks, dimmed] of expected) {
    nav.goTo(index);
    const found = [];
    nav.game.markers(index, nav.board(), false).forEach((row, y) => row.forEach((m, x) => {
      if (m) found.push(`${letters[x]}${letters[y]} ${m.type}${m.type === 'territory' ? (m.sign > 0 ? ' B' : ' W') : m.label ? ' ' + m.label : ''}`);
    }));
    assert.deepEqual(found.sort(), marks, `marks at ${index}`);
    assert.deepEqual(nav.game.dimmed(index).map(([x, y]) => letters[x] + letters[y]).sort(), dimmed, `dimmed at ${index}`);
  }
});

test('results as records write them', () => {
  const cases = [
    ['B+R', { winner: 1, by: 'R' }], ['W+Resign', { winner: -1, by: 'R' }], ['W+2.5', { winner: -1, by: 2.5 }],
    ['B+12', { winner: 1, by: 12 }], ['b+t', { winner: 1, by: 'T' }], ['W+F', { winner: -1, by: 'F' }],
    ['B+', { winner: 1, by: null }], ['0', { winner: 0 }], ['Draw', { winner: 0 }], ['Void', { winner: null }],
    ['?', { text: '?' }], ['黒中押し勝ち', { text: '黒中押し勝ち' }], [' W + 0.5 ', { winner: -1, by: 0.5 }],
  ];
  for (const [value, expected] of cases) assert.deepEqual(resultOf(value), expected, value);
});

test('the result belongs to the end of the game as played, not of a variation', () => {
  const nav = open('(;SZ[9]RE[W+1.5];B[ee](;W[cc];B[gg])(;W[gc]))');
  const atEnd = [];
  for (const choose of [null, 1]) {
    nav.goTo(1);
    if (choose !== null) nav.pickVariation(choose);
    nav.goTo(Infinity);
    atEnd.push(nav.game.mainLine(nav.index));
  }
  assert.deepEqual(atEnd, [true, false]);
});
