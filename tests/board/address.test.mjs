// The board page's address (board/src/address.js), in Node.js alone: the items after "#",
// the form of a position ("move=N" and "move=N.K.M…") and the way from one to the other
// over real game trees.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { follow, hasFlag, itemValue, pathOf, readItems, readMove, walk, withItem, writeItems, writeMove } from '../../board/src/address.js';
import { Game } from '../../board/src/game.js';
import { readGameTrees } from '../../board/src/sgf-read.js';

test('items of an address and back', () => {
  const cases = [
    ['', []],
    ['#', []],
    ['#move=87', [['move', '87']]],
    ['move=87', [['move', '87']]],
    ['#embed', [['embed', null]]],
    ['#move=3.2.0&embed', [['move', '3.2.0'], ['embed', null]]],
    ['#embed&&move=1', [['embed', null], ['move', '1']]],
    ['#q=a%26b%3Dc&move=2', [['q', 'a&b=c'], ['move', '2']]],
    ['#q=%E7%A2%81', [['q', '碁']]],
    ['#q=100%', [['q', '100%']]],
    ['#a=b=c', [['a', 'b=c']]],
  ];
  for (const [hash, items] of cases) assert.deepEqual(readItems(hash), items, hash);
  // What is written reads back as the same items.
  for (const [, items] of cases) assert.deepEqual(readItems(writeItems(items)), items, JSON.stringify(items));
  assert.equal(writeItems([]), '');
  assert.equal(writeItems([['move', '3.2.0'], ['embed', null]]), '#move=3.2.0&embed');
});

test('setting an item keeps the others in their places', () => {
  const items = [['sort', 'date'], ['move', '4'], ['embed', null]];
  const cases = [
    ['move', '9', [['sort', 'date'], ['move', '9'], ['embed', null]]],
    ['game', '2', [['sort', 'date'], ['move', '4'], ['embed', null], ['game', '2']]],
    ['move', undefined, [['sort', 'date'], ['embed', null]]],
  ];
  for (const [key, value, expected] of cases) assert.deepEqual(withItem(items, key, value), expected, `${key}=${value}`);
  assert.deepEqual(withItem([['move', '1'], ['move', '2']], 'move', '3'), [['move', '3']]);
  assert.equal(itemValue(items, 'move'), '4');
  assert.equal(itemValue(items, 'game'), undefined);
  assert.equal(hasFlag(items, 'embed'), true);
  assert.equal(hasFlag([['embedded', null]], 'embed'), false);
});

test('the forms of a position', () => {
  const cases = [
    ['0', [0]],
    ['87', [87]],
    ['007', [7]],
    ['3.2.0', [3, 2, 0]],
    ['3.1.4.3.10', [3, 1, 4, 3, 10]],
    ['', null],
    ['-1', null],
    ['1.5', null],
    ['3.0.1', null],
    ['3.2.1.', null],
    ['1e3', null],
    ['87 ', null],
    ['१२', null],
    ['1234567890', null],
  ];
  for (const [value, path] of cases) assert.deepEqual(readMove(value), path, value);
  assert.equal(readMove(undefined), null);
  assert.equal(readMove(null), null);
  assert.equal(writeMove([3, 2, 0]), '3.2.0');
});

// Move 1 (E5) has two answers: C7 (the main line, on to move 5) and G3; G3 has two answers
// of its own, C3 and G7 (each ending there). In the main line a node with no move (index
// 5) sits between move 4 (index 4) and move 5 (index 6).
const record = '(;SZ[9];B[ee](;W[cc];B[gg];W[gc]C[a comment];C[no move here];B[cg])(;W[gg](;B[cg])(;B[gc])))';
const root = () => readGameTrees(record).games[0];

test('where a form leads in a tree, and where it leaves the record', () => {
  const cases = [
    [[0], { index: 0, choices: [] }],
    [[1], { index: 1, choices: [] }],
    [[4], { index: 4, choices: [] }],
    [[5], { index: 6, choices: [] }],
    [[6], null],
    [[4, 1, 0], { index: 5, choices: [[4, 0]] }],
    [[4, 1, 1], { index: 6, choices: [[4, 0]] }],
    [[1, 1, 0], { index: 2, choices: [[1, 0]] }],
    [[1, 2, 0], { index: 2, choices: [[1, 1]] }],
    [[1, 2, 0, 2, 0], { index: 3, choices: [[1, 1], [2, 1]] }],
    [[1, 2, 1], { index: 3, choices: [[1, 1]] }],
    [[1, 2, 2], null],
    [[1, 3, 0], null],
    [[0, 1, 0], { index: 1, choices: [[0, 0]] }],
    [[0, 2, 0], null],
    [[5, 1, 0], null],
    [[999999999], null],
  ];
  for (const [path, expected] of cases) assert.deepEqual(walk(root(), path), expected, writeMove(path));
});

test('a position and its address lead to each other', () => {
  // Every position of every line of each tree: its address opens it with the same line.
  // The second tree has nodes without moves everywhere: setup after the first position,
  // a comment node where the game branches, and after the last move of a variation.
  const setupAndBranches = '(;SZ[9]AB[aa];AW[bb];B[cc];C[x](;W[dd];C[y])(;W[ee]);C[z])';
  const trees = [
    [record, [[], [[1, 1]], [[1, 1], [2, 1]]]],
    [setupAndBranches, [[], [[3, 1]]]],
  ];
  for (const [text, lines] of trees) {
    const tree = () => readGameTrees(text).games[0];
    const game = new Game(tree());
    for (const choices of lines) {
      const walked = new Game(tree());
      for (const [at, child] of choices) walked.choose(at, child);
      for (let index = 0; index < walked.line.length; index++) {
        const path = pathOf(walked, index);
        const shown = follow(game, path);
        assert.equal(shown, index, writeMove(path));
        assert.deepEqual(game.line.slice(0, index + 1), walked.line.slice(0, index + 1), writeMove(path));
      }
    }
  }
  // The shortest forms, as the page writes them.
  const cases = [
    [record, [], 0, '0'],
    [record, [], 4, '4'],
    [record, [], 5, '4.1.0'],
    [record, [], 6, '5'],
    [record, [[1, 1]], 2, '1.2.0'],
    [record, [[1, 1]], 3, '1.2.1'],
    [record, [[1, 1], [2, 1]], 3, '1.2.0.2.0'],
    [setupAndBranches, [], 1, '0.1.0'],
    [setupAndBranches, [], 2, '1'],
    [setupAndBranches, [], 4, '2'],
    [setupAndBranches, [], 5, '2.1.0'],
    [setupAndBranches, [[3, 1]], 4, '1.1.0.2.0'],
  ];
  for (const [text, choices, index, expected] of cases) {
    const walked = new Game(readGameTrees(text).games[0]);
    for (const [at, child] of choices) walked.choose(at, child);
    assert.equal(writeMove(pathOf(walked, index)), expected, `${expected}`);
  }
});

test('an address the record does not have leaves the line as it was', () => {
  const game = new Game(root());
  game.choose(1, 1);
  const before = game.line.slice();
  for (const path of [[9], [1, 3, 0], [1, 2, 5]]) {
    assert.equal(follow(game, path), null, writeMove(path));
    assert.deepEqual(game.line, before);
  }
  // A form of the main line brings the reader back to it from a variation.
  assert.equal(follow(game, [4]), 4);
  assert.equal(game.line.length, 7);
});
