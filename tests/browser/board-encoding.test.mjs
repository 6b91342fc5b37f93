// How the board page's viewer finds a record's text encoding (board/src/encoding.js), run
// in Node.js, whose TextDecoder knows the same encodings as the browsers': the names
// records give in CA[], and the order of evidence when they give none.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canonical, detect } from '../../board/src/encoding.js';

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

test('the evidence, in its order: byte-order mark, CA[], UTF-8, Latin-1, Shift_JIS, others', () => {
  const cases = [
    ['UTF-8 byte-order mark', bytes([0xef, 0xbb, 0xbf], '(;CA[Shift_JIS]PB[x])'), 'utf-8', 'bom', 'x'],
    ['UTF-16LE byte-order mark', Uint8Array.from([0xff, 0xfe, ...Buffer.from('(;PB[x])', 'utf16le')]), 'utf-16le', 'bom', 'x'],
    ['CA[cp932] with Shift_JIS', bytes('(;CA[cp932]PB[', [0x8d, 0x95], '])'), 'shift_jis', 'declared', '黒'],
    ['CA[] with spaces before its value', bytes('(;CA [GB2312]PB[', [0xba, 0xda], '])'), 'gb18030', 'declared', '黑'],
    ['an unknown CA[] with UTF-8', bytes('(;CA[nonsense]PB[', [...Buffer.from('黒')], '])'), 'utf-8', 'guessed', '黒'],
    ['UTF-8 without CA[]', bytes('(;PB[', [...Buffer.from('黒')], '])'), 'utf-8', 'guessed', '黒'],
    ['Shift_JIS without CA[], a backslash as a trail byte', bytes('(;PB[', [0x83, 0x5c], '])'), 'shift_jis', 'guessed', 'ソ'],
    ['GB2312 without CA[]', bytes('(;PB[', [0xba, 0xda, 0xb0, 0xd7], '])'), 'gb18030', 'guessed', '黑白'],
    ['Latin-1 without CA[]', bytes('(;PB[caf', [0xe9], '])'), 'windows-1252', 'guessed', 'café'],
    // (Browsers read 0x93 and 0x94 as quotes; Node.js's decoder, as control characters.)
    ['windows-1252 quotes without CA[]', bytes('(;PB[', [0x93], 'Honinbo', [0x94], ' ', [0xc9], 'mile])'), 'windows-1252', 'guessed', null],
    ['Shift_JIS kanji with ASCII trail bytes', bytes('(;PB[', [0x90, 0x5c, 0x93, 0x63], '])'), 'shift_jis', 'guessed', '申田'],
  ];
  for (const [name, record, encoding, how, text] of cases) {
    const found = detect(record);
    assert.equal(found.encoding, encoding, name);
    assert.equal(found.how, how, name);
    if (text !== null) assert.ok(found.text.includes(`PB[${text}]`), `${name}: ${found.text}`);
  }
});
