// Watching a game on the board page, in Node.js alone: move numbers on the stones of the
// last N moves (board/src/game.js), and playing by itself (board/src/autoplay.js) with a
// clock of the test's own, stopping at the end and where the game branches.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Autoplay, stopAt } from '../../board/src/autoplay.js';
import { Game } from '../../board/src/game.js';
import { readGameTrees } from '../../board/src/sgf-read.js';

const gameOf = (record) => new Game(readGameTrees(record).games[0]);

// The labels of the marks at a position, as "x,y label".
function labels(game, index, numbers) {
  const map = game.markers(index, game.boardAt(index), numbers);
  const out = [];
  map.forEach((row, y) => row.forEach((mark, x) => { if (mark?.type === 'label') out.push(`${x},${y} ${mark.label}`); }));
  return out.sort();
}

test('move numbers on the stones of the last N moves', () => {
  // Move 3 is taken by move 4 (a corner capture); a node without a move follows move 5.
  const game = gameOf('(;SZ[9];B[ee];W[ba];B[aa];W[ab];B[gg];C[no move];W[cc])');
  const cases = [
    [6, 0, []],
    [6, Infinity, ['0,1 4', '1,0 2', '4,4 1', '6,6 5']],
    [6, 2, ['0,1 4', '6,6 5']],
    [6, 1, ['6,6 5']],
    [7, 1, ['2,2 6']],
    [7, 3, ['0,1 4', '2,2 6', '6,6 5']],
    [4, 2, ['0,1 4']],
    [0, Infinity, []],
  ];
  for (const [index, numbers, expected] of cases) assert.deepEqual(labels(game, index, numbers), expected, `position ${index}, last ${numbers}`);
});

// A clock that runs only when told.
function clock() {
  let now = 0;
  const timers = new Map();
  let next = 1;
  return {
    setTimeout: (f, delay) => { timers.set(next, [now + delay, f]); return next++; },
    clearTimeout: (id) => timers.delete(id),
    run(ms) {
      const end = now + ms;
      for (;;) {
        const due = [...timers.entries()].filter(([, [at]]) => at <= end).sort((a, b) => a[1][0] - b[1][0])[0];
        if (!due) break;
        timers.delete(due[0]);
        now = due[1][0];
        due[1][1]();
      }
      now = end;
    },
  };
}

function player(record, from) {
  const game = gameOf(record);
  const timers = clock();
  const seen = { index: from, stops: [] };
  const autoplay = new Autoplay({
    game: () => game,
    step: () => ++seen.index,
    onStop: (reason) => seen.stops.push([seen.index, reason]),
    timers,
  });
  return { game, timers, seen, autoplay };
}

test('playing by itself stops at the end and where the game branches', () => {
  // Moves 1 to 3, then two answers to move 3; the main line goes on to move 6.
  const record = '(;SZ[9];B[aa];W[bb];B[cc](;W[dd];B[ee];W[ff])(;W[gg]))';
  const cases = [
    ['from the start, to the branch after move 3', 0, 2000, 10000, 3, [[3, 'branch']]],
    ['from the branch on, to the end', 3, 1000, 10000, 6, [[6, 'end']]],
    ['slowly: not there yet', 0, 4000, 9000, 2, []],
    ['at the end already', 6, 1000, 5000, 6, [[6, 'end']]],
  ];
  for (const [name, from, delay, run, index, stops] of cases) {
    const { timers, seen, autoplay } = player(record, from);
    autoplay.start(from, delay);
    timers.run(run);
    assert.deepEqual({ index: seen.index, stops: seen.stops }, { index, stops }, name);
  }
  assert.equal(stopAt(gameOf(record), 3), 'branch');
  assert.equal(stopAt(gameOf(record), 1), null);
});

test('pausing stops the steps, a new speed counts from the next step', () => {
  const record = '(;SZ[9];B[aa];W[bb];B[cc];W[dd];B[ee];W[ff])';
  const { timers, seen, autoplay } = player(record, 0);
  autoplay.start(0, 1000);
  timers.run(2500);
  assert.equal(seen.index, 2);
  assert.equal(autoplay.playing, true);
  autoplay.stop();
  timers.run(5000);
  assert.deepEqual({ index: seen.index, stops: seen.stops, playing: autoplay.playing }, { index: 2, stops: [[2, 'paused']], playing: false });
  autoplay.start(2, 1000);
  timers.run(1000);
  autoplay.setDelay(200);
  timers.run(1400); // the step already waiting takes its second; then 200 each
  assert.deepEqual({ index: seen.index, stops: seen.stops }, { index: 6, stops: [[2, 'paused'], [6, 'end']] });
});
