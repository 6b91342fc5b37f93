// What in a comment points at the board (board/src/comment-links.js): points, moves and
// labels that are linked, and the look-alikes in prose that are not.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { commentLinks, labelsOf, moveIndex } from '../../board/src/comment-links.js';
import { point } from '../../board/src/sgf-values.js';
import { textLanguage } from '../../board/src/text-language.js';

// The links of a comment as 'text=x,y' for points and 'text#n' for moves.
function links(text, options = {}) {
  const pieces = commentLinks(text, { width: 19, height: 19, lastMove: 200, ...options });
  assert.equal(pieces.map((p) => p.text).join(''), text, 'the pieces make up the comment');
  return pieces.filter((p) => p.point || p.move).map((p) => (p.move ? `${p.text}#${p.move}` : `${p.text}=${p.point}`));
}

test('points, moves and labels in comments, and what only looks like them', () => {
  const labels = [['A', [3, 3]], ['B', [4, 4]], ['1', [5, 5]]];
  // comment, expected links, options
  const cases = [
    ['Q16 was the vital point; after move 87 White is ahead', ['Q16=15,3', 'move 87#87']],
    ['q16, D-4 and d4.', ['q16=15,3', 'D-4=3,15', 'd4=3,15']],
    ['Black at A1 takes the corner', ['A1=0,18']],
    ['T19 is the corner', ['T19=18,0']],
    ['Q16は急所。R16이 좋다', ['Q16=15,3', 'R16=16,3']],
    ['Move 3 and moves 4', ['Move 3#3', 'moves 4#4']],
    ['87手目が悪い。第87手は失着', ['87手目#87', '第87手#87']],
    ['87수가 좋다', ['87수#87']],
    ['87 at 52', ['87#87', '52#52']],
    ['4-十六の急所、16-四も', ['4-十六=3,15', '16-四=15,3']],
    // Not links: "I" is no column; points off the board; prose; moves the line lacks.
    ['I5 is no point, nor is i5.', []],
    ['Z30 and A20 are off the board', []],
    ['A1 sauce', []],
    ['the 4-4 point and the 3-3 invasion', []],
    ['B-52 bombers', []],
    ['move 201 is past the end; move 0 is none', []],
    ['3 at 5 is no kifu note', []],
    ['COVID19 and MP3 and X1Y2', []],
    ['AQ16', []],
    // A 9 by 9 board has no Q16, a 26-wide board names AA.
    ['Q16 is far away; E5 is the centre', ['E5=4,4'], { width: 9, height: 9 }],
    ['AA1 is the corner', ['AA1=25,25'], { width: 26, height: 26 }],
    // Labels drawn by the node, where what follows reads as commentary.
    ['A is the vital point; B is gote. Play at A or B.', ['A=3,3', 'B=4,4', 'A=3,3', 'B=4,4'], { labels }],
    ['A stone here, and a B2 bomber. 1 is sente, 1 stone is not', ['1=5,5'], { labels }],
    ['C is no label here', [], { labels }],
  ];
  for (const [comment, expected, options] of cases) assert.deepEqual(links(comment, options), expected, comment);
});

test('a comment of many look-alikes is read in one pass', () => {
  const long = 'A1 sauce and Q16. move 3 and 87 at 52 '.repeat(20000);
  const pieces = commentLinks(long, { width: 19, height: 19, lastMove: 100, labels: [['A', [0, 0]]] });
  assert.equal(pieces.map((p) => p.text).join(''), long);
  assert.deepEqual([pieces.filter((p) => p.point).length, pieces.filter((p) => p.move).length], [20000, 60000]);
});

test('labels a comment can name, and where a move lies on the line', () => {
  assert.deepEqual(labelsOf(['dd:A', 'ee:12', 'ff:long label', 'zz:B', 'bad'], 19, 19, point), [['A', [3, 3]], ['12', [4, 4]]]);
  // Move counts along a line with setup nodes and a pass: the first node reaching n.
  const numbers = [0, 1, 2, 2, 3, 4];
  assert.deepEqual([0, 1, 2, 3, 4, 5].map((n) => moveIndex(numbers, n)), [0, 1, 2, 4, 5, -1]);
});

test('the language of a text from the record', () => {
  const cases = [
    ['Black is thick', 'en'],
    ['白の4-十四が急所', 'ja'],
    ['흑 R9가 좋은 수', 'ko'],
    ['黑棋这一手太薄，应该补一手', 'zh-Hans'],
    ['黑棋這一手太薄，應該補一手', 'zh-Hant'],
    ['黑棋K4太薄。第6手很好。', 'zh'],
    ['Très bien joué', ''],
    ['12345', ''],
  ];
  for (const [text, lang] of cases) assert.equal(textLanguage(text), lang, text);
});
