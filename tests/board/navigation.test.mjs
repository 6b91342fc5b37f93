// The board page's navigation (board/src/navigation.js) in Node.js: where steps, jumps,
// variations, games and encodings take the reader, and the stones there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Navigation, playAtOnce } from '../../board/src/navigation.js';

const open = (record) => new Navigation(typeof record === 'string' ? new TextEncoder().encode(record) : record);

// The stones of the board at the position, as "x,y colour" sorted.
function stones(nav) {
  const found = [];
  nav.board().signMap.forEach((row, y) => row.forEach((sign, x) => sign && found.push(`${x},${y} ${sign > 0 ? 'B' : 'W'}`)));
  return found.sort();
}

const branching = '(;SZ[9];B[ee](;W[cc];B[gg])(;W[gc]C[second])(;W[tt]))';

test('steps and jumps along the line', () => {
  // record, actions ([name, ...arguments]), index after, stones after
  const cases = [
    ['a step forward', '(;SZ[9];B[ee];W[cc])', [['step', 1]], 1, ['4,4 B']],
    ['steps stop at the end', '(;SZ[9];B[ee];W[cc])', [['step', 5]], 2, ['2,2 W', '4,4 B']],
    ['steps stop at the start', '(;SZ[9];B[ee];W[cc])', [['step', 1], ['step', -4]], 0, []],
    ['to the end and back', '(;SZ[9];B[ee];W[cc])', [['goTo', Infinity], ['step', -1]], 1, ['4,4 B']],
    ['a capture', '(;SZ[9];B[ba];W[aa];B[ab])', [['goTo', 3]], 3, ['0,1 B', '1,0 B']],
    ['setup, then a move', '(;SZ[9]AB[aa][bb]AW[cc:cd];W[ee])', [['goTo', 1]], 1, ['0,0 B', '1,1 B', '2,2 W', '2,3 W', '4,4 W']],
    ['AE removes a stone', '(;SZ[9]AB[aa][bb];AE[aa])', [['goTo', 1]], 1, ['1,1 B']],
    ['a pass leaves the board', '(;SZ[9];B[ee];W[tt])', [['goTo', 2]], 2, ['4,4 B']],
    ['the first variation by default', branching, [['goTo', Infinity]], 3, ['2,2 W', '4,4 B', '6,6 B']],
    ['Down chooses the second variation', branching, [['step', 1], ['chooseVariation', 1], ['step', 1]], 2, ['4,4 B', '6,2 W']],
    ['Up wraps to the last variation', branching, [['step', 1], ['chooseVariation', -1], ['goTo', Infinity]], 2, ['4,4 B']],
    ['picking a variation steps onto it', branching, [['step', 1], ['pickVariation', 1]], 2, ['4,4 B', '6,2 W']],
    ['no variations: Down does nothing', '(;SZ[9];B[ee];W[cc])', [['chooseVariation', 1], ['goTo', Infinity]], 2, ['2,2 W', '4,4 B']],
    ['a choice is kept after stepping back', branching, [['step', 1], ['pickVariation', 1], ['goTo', 0], ['goTo', Infinity]], 2, ['4,4 B', '6,2 W']],
  ];
  for (const [name, record, actions, index, expected] of cases) {
    const nav = open(record);
    for (const [action, ...args] of actions) nav[action](...args);
    assert.equal(nav.index, index, name);
    assert.deepEqual(stones(nav), expected, name);
  }
});

test('what the position says: its move, move number and next moves', () => {
  const nav = open(branching);
  assert.deepEqual([nav.move(), nav.moveNumber, nav.last], [null, 0, 3]);
  nav.step(1);
  assert.deepEqual(nav.move(), { sign: 1, vertex: [4, 4] });
  assert.deepEqual(nav.nextMoves().map(({ letter, move, chosen }) => [letter, move, chosen]), [
    ['A', { sign: -1, vertex: [2, 2] }, true],
    ['B', { sign: -1, vertex: [6, 2] }, false],
    ['C', { sign: -1, vertex: null }, false],
  ]);
  nav.pickVariation(2);
  assert.deepEqual([nav.move(), nav.moveNumber, nav.last], [{ sign: -1, vertex: null }, 2, 2]);
  assert.deepEqual(nav.nextMoves(), []);
});

test('of very many next moves, those around the chosen one are listed', () => {
  const letters = 'abcdefghijklmnopqrs';
  const record = `(;SZ[19]${Array.from({ length: 100 }, (_, i) => `(;B[${letters[i % 19]}${letters[Math.floor(i / 19)]}])`).join('')})`;
  const cases = [[0, 0, 51], [60, 34, 85], [99, 48, 99]]; // chosen, first listed, last listed
  for (const [chosen, first, last] of cases) {
    const nav = open(record);
    for (let i = 0; i < chosen; i++) nav.chooseVariation(1);
    const listed = nav.nextMoves(52);
    assert.deepEqual([listed[0].child, listed.at(-1).child, listed.find((m) => m.chosen).child], [first, last, chosen], `chosen ${chosen}`);
  }
});

test('games of a collection', () => {
  const nav = open('(;SZ[9]PB[one];B[aa];W[bb])(;SZ[13]PB[two];B[cc])(;SZ[9];B[dd])');
  nav.goTo(2);
  const cases = [
    // game asked for, accepted, game then, width, index after
    [1, true, 1, 13, 0],
    [5, false, 1, 13, 0],
    [-1, false, 1, 13, 0],
    [2, true, 2, 9, 0],
  ];
  for (const [asked, accepted, game, width, index] of cases) {
    assert.equal(nav.chooseGame(asked), accepted, `game ${asked}`);
    assert.deepEqual([nav.gameIndex, nav.game.width, nav.index], [game, width, index], `game ${asked}`);
  }
});

test('another encoding keeps the game and the position where they still exist', () => {
  // 黒 in Shift_JIS (8D 95), read first as whatever the bytes suggest.
  const bytes = Uint8Array.from([...Buffer.from('(;SZ[9]PB['), 0x8d, 0x95, ...Buffer.from('];B[aa];W[bb];B[cc])')]);
  const nav = open(bytes);
  nav.goTo(2);
  nav.chooseEncoding('gb18030');
  assert.deepEqual([nav.record.encoding, nav.record.how, nav.index], ['gb18030', 'chosen', 2]);
  nav.chooseEncoding('shift_jis');
  assert.equal(nav.game.root.get('PB')[0], '黒');
  assert.deepEqual(stones(nav), ['0,0 B', '1,1 W']);
});

test('a text without a game', () => {
  const cases = ['', 'just some words', '((()))', 'SZ[19];B[aa]'];
  for (const record of cases) {
    const nav = open(record);
    assert.equal(nav.game, null, JSON.stringify(record));
    assert.deepEqual([nav.goTo(3), nav.step(1), nav.chooseVariation(1), nav.pickVariation(0), nav.move(), nav.moveNumber], [false, false, false, false, null, 0]);
  }
});

test('a far jump is worked out in slices, shows how far it has got, and stops when asked', () => {
  const letters = 'abcdefghijklmnopqrs';
  const moves = Array.from({ length: 3 * playAtOnce }, (_, i) => `;${i % 2 ? 'W' : 'B'}[${letters[i % 19]}${letters[Math.floor(i / 19) % 19]}]`);
  const nav = open(`(;SZ[19]${moves.join('')})`);
  assert.equal(nav.goTo(Infinity), false);
  assert.equal(nav.busy, true);
  assert.equal(nav.index, 0, 'the position stays until the jump is worked out');
  // It shows how far it has got; a step during it stops it there and steps from there.
  assert.deepEqual(nav.progress(), { reached: 0, target: 3 * playAtOnce });
  assert.equal(nav.work(-Infinity) || nav.work(-Infinity), false);
  const { reached } = nav.progress();
  assert.ok(reached > 0 && reached < 3 * playAtOnce, `reached ${reached}`);
  assert.equal(nav.step(-1), true);
  assert.deepEqual([nav.index, nav.busy, nav.progress()], [reached - 1, false, null]);
  // Stopped (as Escape does), it stays where it has got to.
  nav.goTo(Infinity);
  nav.work(-Infinity);
  nav.work(-Infinity);
  const stoppedAt = nav.progress().reached;
  assert.deepEqual([nav.cancel(), nav.index, nav.busy, nav.cancel()], [true, stoppedAt, false, false]);
  nav.goTo(Infinity);
  let slices = 0;
  while (!nav.work(-Infinity)) slices++;
  assert.ok(slices > 0, 'a deadline already past still leaves work for later slices');
  assert.deepEqual([nav.index, nav.busy], [3 * playAtOnce, false]);
  // A near jump while a far one is pending cancels it.
  nav.goTo(0);
  nav.goTo(Infinity);
  assert.equal(nav.goTo(1), true);
  assert.deepEqual([nav.work(-Infinity), nav.index], [true, 1]);
});
