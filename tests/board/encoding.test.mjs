// How the pages that read records find a record's text encoding (board/src/encoding.js),
// run in Node.js, whose TextDecoder knows the same encodings as the browsers': the names
// records give in CA[], the order of evidence, and the guess by likelihood over a corpus
// of records in each encoding (encoding-corpus/, made by its make-corpus.py).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { canonical, detect } from '../../board/src/encoding.js';

const corpus = join(dirname(fileURLToPath(import.meta.url)), 'encoding-corpus');

test('names of encodings in CA[] and the encodings they mean', () => {
  const names = [
    ['cp932', 'shift_jis'], ['SJIS', 'shift_jis'], ['Shift_JIS', 'shift_jis'], ['shift-jis', 'shift_jis'],
    ['MS_Kanji', 'shift_jis'], ['Windows-31J', 'shift_jis'], ['GB2312', 'gb18030'], ['GBK', 'gb18030'],
    ['CP936', 'gb18030'], ['EUC-CN', 'gb18030'], ['GB18030', 'gb18030'], ['Big5', 'big5'], ['cp950', 'big5'],
    ['EUC-KR', 'euc-kr'], ['cp949', 'euc-kr'], ['KS_C_5601-1987', 'euc-kr'], ['EUC-JP', 'euc-jp'],
    ['UTF-8', 'utf-8'], ['utf8', 'utf-8'], [' utf-8 ', 'utf-8'], ['ISO-8859-1', 'windows-1252'], ['latin1', 'windows-1252'],
    ['UTF-16LE', 'utf-16le'], ['UTF-16BE', 'utf-16be'], ['UTF-16', 'utf-16le'], ['no such encoding', null], ['', null],
  ];
  for (const [name, encoding] of names) assert.equal(canonical(name), encoding, name);
});

const bytes = (...parts) => Uint8Array.from(parts.flatMap((p) => (typeof p === 'string' ? [...Buffer.from(p, 'latin1')] : p)));

test('the evidence, in its order: byte-order mark, CA[] when valid, UTF-8, then the likeliest reading', () => {
  const cases = [
    ['UTF-8 byte-order mark', bytes([0xef, 0xbb, 0xbf], '(;CA[Shift_JIS]PB[x])'), 'utf-8', 'bom', 'x'],
    ['UTF-16LE byte-order mark', Uint8Array.from([0xff, 0xfe, ...Buffer.from('(;PB[x])', 'utf16le')]), 'utf-16le', 'bom', 'x'],
    ['CA[cp932] with Shift_JIS', bytes('(;CA[cp932]PB[', [0x8d, 0x95], '])'), 'shift_jis', 'declared', '黒'],
    ['CA[] with spaces before its value', bytes('(;CA [GB2312]PB[', [0xba, 0xda], '])'), 'gb18030', 'declared', '黑'],
    ['an unknown CA[] with UTF-8', bytes('(;CA[nonsense]PB[', [...Buffer.from('黒')], '])'), 'utf-8', 'likely', '黒'],
    ['CA[UTF-8] over GB2312 bytes, which are not UTF-8', bytes('(;CA[UTF-8]PB[', [0xba, 0xda, 0xb7, 0xbd, 0xca, 0xa4], '])'), 'gb18030', null, '黑方胜'],
    ['UTF-8 without CA[]', bytes('(;PB[', [...Buffer.from('黒')], '])'), 'utf-8', 'likely', '黒'],
    ['UTF-8 Latin letters', bytes('(;PB[', [...Buffer.from('Jürgen Müller, Conceição')], '])'), 'utf-8', 'likely', 'Jürgen Müller, Conceição'],
    ['UTF-8 Cyrillic', bytes('(;PB[', [...Buffer.from('Александр')], '])'), 'utf-8', 'likely', 'Александр'],
    // 小毛 in GB2312 is valid UTF-8 too, but reads as a Cyrillic and a Latin letter side by side.
    ['GB2312 that is valid UTF-8 by chance', bytes('(;PB[', [0xd0, 0xa1, 0xc3, 0xab], '])'), 'gb18030', null, '小毛'],
    ['Shift_JIS without CA[], a backslash as a trail byte', bytes('(;PB[', [0x83, 0x5c, 0x83, 0x4e], '])'), 'shift_jis', null, 'ソク'],
    ['GB2312 without CA[]', bytes('(;PB[', [0xba, 0xda, 0xb0, 0xd7], '])'), 'gb18030', null, '黑白'],
    ['Latin-1 without CA[]', bytes('(;PB[caf', [0xe9], '])'), 'windows-1252', null, 'café'],
    // (Browsers read 0x93 and 0x94 as quotes; Node.js's decoder, as control characters.)
    ['windows-1252 quotes without CA[]', bytes('(;PB[', [0x93], 'Honinbo', [0x94], ' ', [0xc9], 'mile])'), 'windows-1252', null, null],
    ['Shift_JIS kanji with ASCII trail bytes', bytes('(;PB[', [0x90, 0x5c, 0x93, 0x63], '])'), 'shift_jis', null, '申田'],
    ['ASCII only', bytes('(;PB[Honinbo Shusaku];B[pd])'), 'utf-8', 'likely', 'Honinbo Shusaku'],
  ];
  for (const [name, record, encoding, how, text] of cases) {
    const found = detect(record);
    assert.equal(found.encoding, encoding, name);
    if (how !== null) assert.equal(found.how, how, name);
    assert.equal(found.guessed, found.how === 'likely' || found.how === 'guessed', name);
    if (text !== null) assert.ok(found.text.includes(`PB[${text}]`), `${name}: ${found.text}`);
  }
});

test('a close guess names the runner-up; a clear one does not', () => {
  for (const file of ['big5/zh-Hant-names-00.sgf', 'shift_jis/ja-game-00.sgf', 'euc-kr/ko-game-01.sgf', 'windows-1252/latin-names-03.sgf', 'gb18030/zh-Hans-names-00.sgf']) {
    const found = detect(readFileSync(join(corpus, file)));
    const [best, second] = found.ranking;
    assert.equal(best.encoding, found.encoding, file);
    assert.ok(found.ranking.every((r, i) => i === 0 || r.cost >= found.ranking[i - 1].cost), `${file}: ranked by cost`);
    assert.equal(found.runnerUp, found.how === 'guessed' ? second.encoding : null, file);
  }
});

test('a large record is weighed by its texts wherever they are, not by its length', () => {
  const name = readFileSync(join(corpus, 'euc-kr/ko-names-03.sgf'));
  const comment = readFileSync(join(corpus, 'euc-kr/ko-game-02.sgf'));
  const moves = Buffer.from(';B[aa];W[bb]'.repeat(200000));
  // The names at the start, 2.4 MB of moves, then a game with comments.
  const record = Buffer.concat([name.subarray(0, name.length - 1), moves, Buffer.from(')'), comment]);
  const found = detect(record);
  assert.equal(found.encoding, 'euc-kr');
  assert.equal(found.how, 'likely');
  assert.ok(found.text.endsWith(new TextDecoder('euc-kr').decode(comment)));
});

// How often the guess is right, by encoding and kind of record: reported, and required for
// every record with a few words of text; of names alone (a few characters, some of which
// read as names in another language too), nine in ten.
test('the guess over the corpus, by encoding', (t) => {
  for (const encoding of readdirSync(corpus).filter((f) => !f.includes('.')).sort()) {
    const kinds = {};
    const wrong = [];
    for (const file of readdirSync(join(corpus, encoding)).sort()) {
      const kind = /-(names|game|mixed)-/.exec(file)[1];
      const found = detect(readFileSync(join(corpus, encoding, file)));
      kinds[kind] ??= { right: 0, all: 0, close: 0 };
      kinds[kind].all++;
      if (found.encoding === encoding) kinds[kind].right++;
      else wrong.push(`${file} read as ${found.encoding}`);
      if (found.how === 'guessed') kinds[kind].close++;
    }
    t.diagnostic(`${encoding}: ${Object.entries(kinds).map(([k, v]) => `${k} ${v.right}/${v.all} (${v.close} close)`).join(', ')}${wrong.length ? '; wrong: ' + wrong.join(', ') : ''}`);
    for (const [kind, { right, all }] of Object.entries(kinds)) {
      if (kind === 'names') assert.ok(right >= 0.9 * all, `${encoding} names: ${wrong.join(', ')}`);
      else assert.equal(right, all, `${encoding} ${kind}: ${wrong.join(', ')}`);
    }
  }
});
