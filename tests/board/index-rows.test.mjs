// The index page's rows in Node.js alone (board/src/index/rows.js): the words decoded as
// the board page decodes them, the position's code, the addresses, and the keys that
// sorting and filtering use.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { columns, dateKey, filterOrder, foldText, gameHref, haystack, positionSigns, rankKey, readRows, sortOrder } from '../../board/src/index/rows.js';

// A byte string as the page's JSON holds bytes: one character a byte.
const bytes = (...values) => String.fromCharCode(...values);
const game = (words, moves = 0, width = 19, height = 19, position = '') => [...words, ...Array(11 - words.length).fill(''), moves, width, height, position];

test('words are decoded with the encoding the record\'s evidence gives, then read as the board page reads them', () => {
  const cases = [
    { name: 'UTF-8 text as it stands', part: '', words: ['Honinbo Shusaku'], black: 'Honinbo Shusaku' },
    { name: 'escapes and line breaks resolved', part: '', words: ['a\\]b  c\\\nd\r\n e'], black: 'a]b cd e' },
    { name: 'Shift-JIS declared, with a backslash as second byte', part: 'CA[Shift_JIS]', words: [bytes(0x90, 0x5c, 0x90, 0x5e, 0x83, 0x5c)], black: '申真ソ' },
    { name: 'Shift-JIS guessed from the sample', part: bytes(0x88, 0xe4, 0x8e, 0x52), words: [bytes(0x88, 0xe4, 0x8e, 0x52)], black: '井山' },
    { name: 'EUC-KR declared', part: 'CA[EUC-KR]', words: [bytes(0xc0, 0xcc, 0xbc, 0xbc, 0xb5, 0xb9)], black: '이세돌' },
    { name: 'a UTF-8 byte-order mark before bytes that are no UTF-8', part: bytes(0xef, 0xbb, 0xbf), words: [bytes(0x41, 0xff)], black: 'A\ufffd' },
    { name: 'markup stays text', part: '', words: ['<img src=x onerror=alert(1)>'], black: '<img src=x onerror=alert(1)>' },
  ];
  for (const c of cases) {
    const [row] = readRows({ records: [['n', 'n', 1, c.part, 0, [game(c.words)]]] });
    assert.equal(row.PB, c.black, c.name);
  }
});

test('records without a game, and the games of a collection, each a row', () => {
  const rows = readRows({ records: [
    ['gone', 'gone', 0, '!unreadable'],
    ['junk', 'junk', 1, '!nogame'],
    ['two', 'two', 1, '', 1, [game(['A'], 3), game(['B'], 5)]],
  ] });
  assert.deepEqual(rows.map((r) => [r.name, r.problem, r.game, r.games, r.PB, r.moves, r.cutOff]), [
    ['gone', 'unreadable', 1, 1, '', 0, false],
    ['junk', 'nogame', 1, 1, '', 0, false],
    ['two', null, 1, 2, 'A', 3, true],
    ['two', null, 2, 2, 'B', 5, true],
  ]);
});

test('the position\'s code gives the stones back', () => {
  const cases = [
    { code: '', width: 2, height: 2, signs: [0, 0, 0, 0] },
    { code: 'AAH', width: 2, height: 2, signs: [1, -1, 0, 0] },
    { code: 'rP6', width: 11, height: 1, signs: Array(11).fill(-1) },
    { code: 'AAAAAB', width: 4, height: 3, signs: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1] },
  ];
  for (const c of cases) assert.deepEqual([...positionSigns({ position: c.code, width: c.width, height: c.height })], c.signs, c.code);
});

test('addresses: the board page at the last or first position, the game of a collection, or the record', () => {
  const row = { href: 'a%20b%23c', boardPage: true, moves: 212, game: 1, games: 1 };
  assert.equal(gameHref(row, false), 'a%20b%23c.htm#move=212');
  assert.equal(gameHref(row, true), 'a%20b%23c.htm#move=0');
  assert.equal(gameHref({ ...row, game: 3, games: 4 }, false), 'a%20b%23c.htm#game=3&move=212');
  assert.equal(gameHref({ ...row, boardPage: false }, false), '../../SGF/a%20b%23c.sgf');
});

test('ranks sort as ranks, dates as dates, whatever their spelling', () => {
  const ranks = ['30k', '10 kyu', '5級', '1k', '1d', '三段', '6 dan', '9d', '1p', 'プロ八段', '9p'];
  for (let i = 1; i < ranks.length; i++) assert.ok(rankKey(ranks[i]) > rankKey(ranks[i - 1]), `${ranks[i]} above ${ranks[i - 1]}`);
  for (const none of ['', 'strong', 'amateur']) assert.equal(rankKey(none), null, none);
  const dates = ['1846', '1846-09', '1846-09-11,12', '1999-12-31', '2001年5月3日', '2023-05-01'];
  for (let i = 1; i < dates.length; i++) assert.ok(dateKey(dates[i]) > dateKey(dates[i - 1]), `${dates[i]} after ${dates[i - 1]}`);
  assert.equal(dateKey('unknown'), null);
});

test('sorting keeps rows without a value last, either way, and equal ones in file order', () => {
  const rows = readRows({ records: ['9p', '', '1d', '30k', '1d'].map((rank, i) => [`r${i}`, `r${i}`, 1, '', 0, [game(['x', rank])]]) });
  const collator = new Intl.Collator('en');
  assert.deepEqual(sortOrder(rows, 'BR', false, collator), [3, 2, 4, 0, 1]);
  assert.deepEqual(sortOrder(rows, 'BR', true, collator), [0, 2, 4, 3, 1]);
  assert.deepEqual(sortOrder(rows, 'picture', false, collator), [0, 1, 2, 3, 4], 'a column that does not sort');
  assert.ok(columns.every((c) => c.key === 'picture' || c.sort));
});

test('the filter finds words in any script, without accents, in any case and width', () => {
  const rows = readRows({ records: [
    ['a', 'a', 1, '', 0, [game(['Émile Durand', '', 'Zoë'], 0)]],
    ['b', 'b', 1, '', 0, [game(['井山裕太', '', '', '', '', '名人戦'])]],
    ['c', 'c', 1, '', 0, [game(['신진서', '', '', '', '', '', '', 'W+R', '', '', 'ＳＥＯＵＬ'])]],
  ] });
  const haystacks = rows.map(haystack);
  const order = [0, 1, 2];
  const cases = [['emile', [0]], ['ZOE durand', [0]], ['名人', [1]], ['진서', [2]], ['seoul', [2]], ['w+r', [2]], ['', [0, 1, 2]], ['nobody', []]];
  for (const [query, found] of cases) assert.deepEqual(filterOrder(order, haystacks, query), found, query);
  assert.equal(foldText('Ｍüller'), 'muller');
});
