// Problems on the board page, in Node.js alone: the verdict of every line's end under
// each convention collections mark their answers by (board/src/problem/answers.js,
// verdicts.js), telling a problem from a game, the part of the board a problem uses, and
// the reader's attempt (attempt.js): replies, moves outside the tree, ko, passes, set-up
// stones mid-tree, hints, a step back, and hostile trees.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Answers } from '../../board/src/problem/answers.js';
import { Attempt } from '../../board/src/problem/attempt.js';
import { cropOf, looksLikeProblem } from '../../board/src/problem/detect.js';
import { commentVerdict, shownComment } from '../../board/src/problem/verdicts.js';
import { readGameTrees } from '../../board/src/sgf-read.js';

const data = join(dirname(fileURLToPath(import.meta.url)), '..', 'data', 'problems');
const rootOf = (text) => readGameTrees(text).games[0];
const read = (file) => rootOf(readFileSync(join(data, file), 'utf8'));

// A line's end named by its moves: the point, '-' for a pass, '+' for a node without a move.
function named(answers, end) {
  return answers.path(end).map((n) => n.get('B')?.[0] ?? n.get('W')?.[0] ?? '+').map((v) => (v === '' ? '-' : v)).join(' ');
}
function verdicts(answers) {
  return Object.fromEntries(answers.ends.map((_, i) => [named(answers, i), answers.verdicts[i]]));
}

test('every line end under each convention', () => {
  const cases = [
    ['token.sgf', 1, ['token'], { 'bb ba ab': 'right', 'bb ab ba': 'right', 'bb aa ab': 'wrong', ba: 'wrong', 'ab bb': 'wrong' }],
    // "Also correct" on the opponent's move; "not the best" after "Correct"; "upper right"
    // is no verdict.
    ['comment-en.sgf', 1, ['comment'], {
      bb: 'right', 'ba bb': 'right', 'ab bb ba': 'right', 'cb bb': 'wrong', 'da bb': 'wrong', 'ea bb': 'wrong', 'fa bb': 'wrong', 'aa bb': 'wrong',
    }],
    ['comment-ja.sgf', 1, ['comment'], { 'bb ba ab': 'right', 'ba bb': 'wrong', 'ab bb': 'wrong', 'aa bb': 'wrong' }],
    ['comment-zh.sgf', 1, ['comment'], { bb: 'right', 'ba bb': 'wrong', 'ab bb': 'wrong', 'aa bb': 'wrong', 'ca bb ab': 'right' }],
    ['comment-ko.sgf', 1, ['comment'], { 'bb ba ab': 'right', 'ba bb': 'wrong', 'ab bb': 'wrong' }],
    // TE on the opponent's refutation is the solver's failure; IT says nothing.
    ['move-marks.sgf', 1, ['move'], { 'bb ba ab': 'right', 'ba bb': 'wrong', 'ab bb': 'wrong', 'aa bb': 'wrong', 'ca bb': 'wrong' }],
    // White to play (PL): GW is good for the solver; the nearest mark decides (BM after GW).
    ['position-marks.sgf', -1, ['move', 'position'], { 'bb ba ab': 'right', 'ba bb': 'wrong', 'ab bb ba': 'wrong' }],
    ['wrong-variations.sgf', 1, ['wv'], { 'bb ba ab': 'right', 'ba bb': 'wrong', 'ab bb ba aa': 'wrong' }],
    // No marks: the main line, which ends on the opponent's move, is the answer.
    ['main-line.sgf', 1, ['main-line'], { 'bb ba ab aa': 'right', 'bb ab ba': 'wrong' }],
    ['only-wrong.sgf', 1, ['comment'], { 'bb ba': 'right', 'ba bb': 'wrong', 'ab bb': 'unknown' }],
    ['setup-mid-tree.sgf', 1, ['comment'], { 'bb + ab': 'right', 'bb ab ba': 'right' }],
    ['ko.sgf', 1, ['comment'], { 'cb gg hh bb gh': 'right', 'cb gg hh bb hg cb': 'wrong' }],
    ['pass-tenuki.sgf', 1, ['comment'], { 'bb - ba': 'right', 'bb ab ba aa': 'right' }],
    // Moves on stones, off the board, suicide; an empty branch passed over.
    ['hostile.sgf', 1, ['comment'], { cc: 'wrong', 'ee cc': 'wrong', zz: 'wrong', 'aa bb': 'wrong', bb: 'right' }],
  ];
  for (const [file, solver, conventions, expected] of cases) {
    const answers = Answers.of(read(file));
    assert.equal(answers.solver, solver, `${file}: the solver`);
    assert.deepEqual(answers.conventions, conventions, `${file}: the conventions`);
    assert.deepEqual(verdicts(answers), expected, file);
  }
});

test('what a comment says', () => {
  const cases = [
    ['Correct!', 'right'], ['Right. Black lives.', 'right'], ['This is also correct.', 'right'],
    ['Correct, but not the best.', 'right'], ['Not the best: correct would be B2.', 'wrong'],
    ["That's not correct.", 'wrong'], ["It isn't correct.", 'wrong'], ['Incorrect.', 'wrong'], ['Almost correct.', 'wrong'],
    ['Black can do better.', 'wrong'], ['Failure.', 'wrong'], ['White fails to live.', null],
    ['Black takes the upper right corner.', null], ['White lives.', null], ['', null],
    ['正解', 'right'], ['不正解', 'wrong'], ['正解ではない', 'wrong'], ['失敗', 'wrong'], ['黒の正解です', 'right'],
    ['正确', 'right'], ['不正确', 'wrong'], ['错误', 'wrong'], ['失败', 'wrong'], ['正確', 'right'], ['錯誤', 'wrong'], ['成功', 'right'],
    ['정답입니다', 'right'], ['오답', 'wrong'], ['정답이 아닙니다', 'wrong'], ['실패', 'wrong'],
  ];
  for (const [text, verdict] of cases) assert.equal(commentVerdict(text), verdict, text);
  assert.equal(shownComment('RIGHT Black lives.'), 'Black lives.');
  assert.equal(shownComment('<img src=x onerror=alert(1)> Correct'), '<img src=x onerror=alert(1)> Correct', 'markup stays text');
});

test('a problem or a game', () => {
  const cases = [
    ['(;GM[1]SZ[19];B[pd];W[dp];B[pp];W[dd])', false],
    ['(;GM[1]SZ[19]HA[2]AB[pd][dp]PL[W];W[dd];B[pp])', false],
    ['(;GM[1]SZ[19]C[Black to play];B[pd])', true],
    ['(;GM[1]SZ[19]GN[黒先白死];B[pd])', true],
    ['(;GM[1]SZ[19]C[흑선];B[pd])', true],
    ['(;GM[1]SZ[19]C[黑先];B[pd])', true],
    ['(;GM[1]SZ[19]PL[W]AB[pd])', true],
    ['(;GM[1]SZ[19](;B[pd])(;B[dd]))', true],
    ['(;GM[1]SZ[19];B[pd]C[Correct])', true],
    ['(;GM[1]SZ[19]AB[cc]AW[dd];B[ee];W[ff])', true],
    ['(;GM[1]SZ[19]AB[cc];B[ee];W[ff])', false],
    ['(;GM[2]SZ[8]C[Black to play])', false],
  ];
  for (const [record, expected] of cases) assert.equal(looksLikeProblem(rootOf(record)), expected, record);
  for (const file of ['token.sgf', 'comment-ja.sgf', 'wrong-variations.sgf', 'hostile.sgf']) assert.ok(looksLikeProblem(read(file)), file);
});

test('the part of the board a problem uses', () => {
  const cases = [
    // The corner: the moves in the tree count, the margin runs to the edges near them.
    ['(;SZ[19]AB[cc]AW[dd];B[bb](;W[ba])(;W[gc]))', { x0: 0, y0: 0, x1: 7, y1: 4 }],
    // Stones added mid-tree count.
    ['(;SZ[19]AB[cc]AW[dd];B[bb];AW[ci])', { x0: 0, y0: 0, x1: 4, y1: 9 }],
    // The middle: a margin of one line.
    ['(;SZ[19]AB[jj]AW[kk];B[ij])', { x0: 7, y0: 8, x1: 11, y1: 11 }],
    // VW as written.
    ['(;SZ[19]VW[aa:ff]AB[cc]AW[dd];B[ss])', { x0: 0, y0: 0, x1: 5, y1: 5 }],
    // All of it: no crop.
    ['(;SZ[9]AB[cc]AW[gg])', null],
    ['(;SZ[19])', null],
  ];
  for (const [record, expected] of cases) {
    const root = rootOf(record);
    const size = Number(root.get('SZ')[0]);
    assert.deepEqual(cropOf(root, size, size, Answers.of(root, size, size).box), expected, record);
  }
});

const attemptOf = (file) => {
  const answers = Answers.of(read(file), 9, 9);
  return new Attempt(answers, 9, 9);
};
const v = (s) => [s.charCodeAt(0) - 97, s.charCodeAt(1) - 97];
const first = () => 0;

test('the reader plays: replies, outside moves, outlawed moves, back and again', () => {
  const a = attemptOf('token.sgf');
  assert.equal(a.state, 'play');
  assert.deepEqual(a.play(v('ba')), { kind: 'refused' }, 'NOTTHIS is taken back');
  assert.deepEqual(a.play(v('cc')), { kind: 'illegal', why: 'occupied' });
  assert.deepEqual(a.hint(), [v('bb')]);
  assert.deepEqual(a.play(v('bb')), { kind: 'move' });
  assert.equal(a.state, 'reply');
  // CHOICE: only the marked replies, never W[aa].
  const picked = new Set();
  for (const r of [0, 0.99]) {
    a.reply(() => r);
    picked.add(a.node.get('W')[0]);
    assert.ok(a.back());
    a.play(v('bb'));
  }
  assert.deepEqual([...picked].sort(), ['ab', 'ba']);
  a.reply(first); // W[ba], which is marked FORCE: only the tree's moves count
  assert.deepEqual(a.play(v('ff')), { kind: 'refused' });
  a.play(v('ab'));
  assert.equal(a.state, 'right');
  a.restart();
  assert.deepEqual(a.play(v('gg')), { kind: 'outside' });
  assert.equal(a.state, 'wrong', 'a move outside the tree is wrong at once');
  assert.equal(a.board.get(v('gg')), 1);
  assert.ok(a.back());
  assert.equal(a.state, 'play');
  assert.equal(a.board.get(v('gg')), 0);
});

test('every right line in turn: the replies go where a right end is left to find', () => {
  const a = attemptOf('token.sgf');
  const ends = [];
  for (let round = 0; round < 2; round++) {
    a.restart();
    a.play(v('bb'));
    a.reply(first);
    const [hint] = a.hint();
    a.play(hint);
    assert.equal(a.state, 'right');
    ends.push(a.node.get('B')[0]);
  }
  assert.equal(a.found.size, 2);
  assert.deepEqual(ends.sort(), ['ab', 'ba']);
  assert.deepEqual(a.answer().map((n) => n.get('B')?.[0] ?? n.get('W')?.[0]), ['bb', 'ba', 'ab']);
});

test('ko, passes, play elsewhere and stones added mid-tree', () => {
  const ko = attemptOf('ko.sgf');
  ko.play(v('cb'));
  assert.equal(ko.board.get(v('bb')), 0, 'the ko is taken');
  ko.reply(first);
  ko.play(v('hh'));
  ko.reply(first);
  assert.equal(ko.board.get(v('cb')), 0, 'and taken back');
  assert.deepEqual(ko.play(v('cb')), { kind: 'illegal', why: 'ko' });
  ko.play(v('gh'));
  assert.equal(ko.state, 'right');

  const pass = attemptOf('pass-tenuki.sgf');
  pass.play(v('bb'));
  pass.reply(first); // White passes
  assert.equal(pass.last.vertex, null);
  assert.equal(pass.state, 'play');
  pass.play(v('ba'));
  assert.equal(pass.state, 'right');
  pass.restart();
  pass.play(v('bb'));
  pass.reply(() => 0.99); // White plays elsewhere in the tree: Black plays twice
  pass.play(v('ba'));
  assert.equal(pass.state, 'play');
  pass.play(v('aa'));
  assert.equal(pass.state, 'right');

  const setup = attemptOf('setup-mid-tree.sgf');
  setup.play(v('bb'));
  setup.reply(first);
  assert.equal(setup.board.get(v('ba')), -1, 'the stones added as the answer');
  assert.equal(setup.state, 'play', 'and Black to play again');
  setup.play(v('ab'));
  assert.equal(setup.state, 'right');
});

test('hostile trees stay inert', () => {
  const a = attemptOf('hostile.sgf');
  assert.deepEqual(a.play(v('aa')), { kind: 'illegal', why: 'suicide' });
  assert.deepEqual(a.play(null), { kind: 'outside' }, 'a pass is no move of the tree (B[zz] is off the board)');
  a.restart();
  a.play(v('bb'));
  assert.equal(a.state, 'right');

  // A line a thousand moves deep, and a tree of a hundred thousand nodes.
  const letter = (n) => String.fromCharCode(n < 26 ? 97 + n : 39 + n);
  let deep = '(;GM[1]SZ[52]AB[zZ]C[Black to play]';
  for (let i = 0; i < 1000; i++) {
    const p = letter(i % 52) + letter(Math.floor(i / 52));
    deep += `;${i % 2 ? 'W' : 'B'}[${p}]`;
  }
  deep += 'C[Correct])';
  const answers = Answers.of(rootOf(deep), 52, 52);
  assert.deepEqual(answers.verdicts, ['right']);
  const long = new Attempt(answers, 52, 52);
  for (let i = 0; i < 500; i++) {
    long.play(long.hint()[0]);
    if (long.state === 'reply') long.reply(first);
  }
  assert.equal(long.state, 'right');

  let wide = '(;GM[1]SZ[19]AB[aa]';
  for (let i = 0; i < 20000; i++) wide += `(;B[${'bcdefghij'[i % 9]}${'bcdefghij'[(i >> 3) % 9]}];W[pp];B[qq];W[rr]${i === 19999 ? 'C[Correct]' : ''})`;
  const big = Answers.of(rootOf(wide + ')'));
  assert.equal(big.ends.length, 20000);
  assert.equal(big.rightEnds.length, 1);
});
