// Which text encoding a record is in, and its text: shared by every page that reads records.
//
// The order of evidence: a byte-order mark; then the record's own CA[] property (under any
// of the names programs write for it) when the bytes are valid in it; then valid UTF-8
// (unless it reads as a jumble no text would be, the sign of double-byte text that happens
// to be valid UTF-8); then, among Shift_JIS, GB18030, EUC-KR, Big5, EUC-JP and
// windows-1252, the one whose text is most plausible: the characters each language uses
// most, kana for Japanese, Latin letters among ASCII ones for windows-1252, and no
// characters a text would not hold (half-width katakana, control characters, bytes that
// are no character at all). ASCII reads the same in all of them, so moves and property
// names weigh nothing; the record's names, events and comments decide.
import { candidates, frequent, levels } from './encoding-languages.js';

// Names seen in CA[] that browsers do not know, mapped to the encodings they mean.
export const aliases = {
  cp932: 'shift_jis', 'ms-932': 'shift_jis', 'shift-jis': 'shift_jis', mskanji: 'shift_jis',
  cp936: 'gbk', ms936: 'gbk', 'windows-936': 'gbk', cp949: 'euc-kr', uhc: 'euc-kr', 'euc-cn': 'gbk', eucgb2312: 'gbk', 'euc_cn': 'gbk', gb18030_2000: 'gb18030',
  cp950: 'big5', 'big-5': 'big5', eucjp: 'euc-jp', 'euc_jp': 'euc-jp', euckr: 'euc-kr', 'euc_kr': 'euc-kr',
  utf16: 'utf-16le', 'utf-16': 'utf-16le', utf16le: 'utf-16le', utf16be: 'utf-16be', latin1: 'windows-1252',
  'latin-1': 'windows-1252', iso88591: 'windows-1252', 'iso_8859_1': 'windows-1252', cp1252: 'windows-1252',
  'utf_8': 'utf-8',
  // The same names without their "-" and "_", as some programs write them.
  xunicode20utf8: 'utf-8', shiftjis: 'shift_jis', windows31j: 'shift_jis', xsjis: 'shift_jis', xgbk: 'gbk',
  gb180302000: 'gb18030', euccn: 'gbk', windows936: 'gbk', big5hkscs: 'big5', cnbig5: 'big5', xxbig5: 'big5',
  windows949: 'euc-kr', ksc56011987: 'euc-kr', iso2022jp: 'iso-2022-jp', windows1252: 'windows-1252',
  usascii: 'windows-1252',
};

// The encodings the reader can choose from, in the order the page lists them.
export const choices = [
  ['utf-8', 'UTF-8'],
  ['shift_jis', 'Shift_JIS'],
  ['euc-jp', 'EUC-JP'],
  ['iso-2022-jp', 'ISO-2022-JP'],
  ['gb18030', 'GB18030 / GBK / GB2312'],
  ['big5', 'Big5'],
  ['euc-kr', 'EUC-KR'],
  ['utf-16le', 'UTF-16LE'],
  ['utf-16be', 'UTF-16BE'],
  ['windows-1252', 'Latin-1 (windows-1252)'],
];

const canonicalNames = new Map();

// The browser's own name for an encoding label, or null when it does not know it. Asking
// the browser makes a decoder, which costs more than reading most records' words, and an
// index reads the same few labels thousands of times: each label is asked once.
export function canonical(label) {
  const key = String(label);
  if (canonicalNames.has(key)) return canonicalNames.get(key);
  let name = key.trim().toLowerCase();
  name = aliases[name] ?? aliases[name.replace(/[\s_-]/g, '')] ?? name;
  let known = null; // a label the browser does not know
  try {
    known = new TextDecoder(name).encoding;
    if (known === 'gbk') known = 'gb18030'; // one decoder reads GB2312, GBK and GB18030
  } catch { /* known stays null */ }
  canonicalNames.set(key, known);
  return known;
}

// With `partial` (the bytes are a record's first part, which may end inside a character),
// a character cut off at the end is left out rather than read as an error.
export function decode(bytes, encoding, fatal = false, partial = false) {
  // A decoder that reads a whole text keeps nothing from one text to the next, so one of
  // each kind serves every call (a page that lists hundreds of records decodes each one
  // several ways); a partial read leaves the decoder holding the cut character, so it
  // gets a decoder of its own.
  if (partial) return new TextDecoder(encoding, { fatal, ignoreBOM: false }).decode(bytes, { stream: true });
  const key = fatal ? `!${encoding}` : encoding;
  let decoder = decoders.get(key);
  if (!decoder) decoders.set(key, (decoder = new TextDecoder(encoding, { fatal, ignoreBOM: false })));
  return decoder.decode(bytes);
}
const decoders = new Map();

function tryDecode(bytes, encoding, partial) {
  try {
    return decode(bytes, encoding, true, partial);
  } catch {
    return null;
  }
}

function byteOrderMark(bytes) {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return 'utf-8';
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return 'utf-16le';
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return 'utf-16be';
  return null;
}

// The value of the first CA[] in the bytes, read as ASCII (every encoding a record may be in
// without a byte-order mark keeps ASCII letters as they are), or null.
function declared(bytes) {
  const limit = bytes.length - 3;
  for (let i = 0; i < limit; i++) {
    if (bytes[i] !== 0x43 || bytes[i + 1] !== 0x41) continue; // "CA"
    const before = i > 0 ? bytes[i - 1] : 0x3b;
    if ((before >= 0x41 && before <= 0x5a) || (before >= 0x61 && before <= 0x7a)) continue;
    let j = i + 2;
    while (j < bytes.length && (bytes[j] === 0x20 || bytes[j] === 0x09 || bytes[j] === 0x0a || bytes[j] === 0x0d)) j++;
    if (bytes[j] !== 0x5b) continue; // "["
    const end = Math.min(bytes.length, j + 64);
    let value = '';
    for (let k = j + 1; k < end && bytes[k] !== 0x5d; k++) value += String.fromCharCode(bytes[k]);
    return value;
  }
  return null;
}

// Valid UTF-8 is taken as UTF-8, unless all its characters past ASCII are of two bytes and
// read as no text would: control characters, combining marks, or letters of two scripts
// at once (Latin and Greek, Cyrillic and Hebrew...). Double-byte text that is valid UTF-8
// by chance reads so.
function plausibleUtf8(text) {
  let scripts = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c < 0x80) continue;
    if (c >= 0x800) return true; // three bytes or more: no accident
    if (c < 0xa0 || (c >= 0x250 && c < 0x370) || c >= 0x700) return false;
    if ((c >= 0xc0 && c < 0x250 && c !== 0xd7 && c !== 0xf7)) scripts |= 1;
    else if (c >= 0x370 && c < 0x400) scripts |= 2;
    else if (c >= 0x400 && c < 0x530) scripts |= 4;
    else if (c >= 0x530 && c < 0x590) scripts |= 8;
    else if (c >= 0x590 && c < 0x600) scripts |= 16;
    else if (c >= 0x600) scripts |= 32;
  }
  return (scripts & (scripts - 1)) === 0;
}

// The part of the bytes the guess looks at: all of a small record; of a large one, the
// stretches around its bytes past ASCII (where its names and comments are) up to a limit.
// Each stretch starts and ends after two ASCII bytes in a row, where a character starts
// in every encoding guessed among.
const sampleLimit = 1 << 16;
const around = 256;

function sample(bytes) {
  if (bytes.length <= sampleLimit) return bytes;
  const safe = (i) => i <= 1 || i >= bytes.length || (bytes[i - 1] < 0x80 && bytes[i - 2] < 0x80);
  const parts = [];
  let size = 0;
  let i = 0;
  while (size < sampleLimit) {
    while (i < bytes.length && bytes[i] < 0x80) i++;
    if (i >= bytes.length) break;
    let start = Math.max(0, i - around);
    while (!safe(start)) start--;
    let end = Math.min(bytes.length, i + around);
    // A stretch goes on while bytes past ASCII keep coming.
    for (let k = i; k < end && end < bytes.length && size + (end - start) < sampleLimit; k++) if (bytes[k] >= 0x80) end = Math.min(bytes.length, k + around);
    while (!safe(end)) end++;
    parts.push(bytes.subarray(start, end));
    size += end - start + 1;
    i = end;
  }
  const joined = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    joined.set(part, at);
    joined[at + part.length] = 0x0a;
    at += part.length + 1;
  }
  return joined;
}

const codes = (text) => new Set(Array.from(text, (ch) => ch.charCodeAt(0)));

// The first and second levels of each language's characters, read once from its
// encoding's bytes.
const levelSets = new Map();
function levelsOf(language) {
  let sets = levelSets.get(language);
  if (sets) return sets;
  const { encoding, first, second, trails } = levels[language];
  // Every pair of bytes in the range, decoded at once; the characters kept are those that
  // are CJK (from U+3400) and not private use. Made with typed arrays in one pass: the
  // first record of a page to need them waits for all eight.
  const read = ([from, to]) => {
    let perLead = 0;
    for (const [a, b] of trails) perLead += b - a + 1;
    const bytes = new Uint8Array((to - from + 1) * perLead * 2);
    let at = 0;
    for (let lead = from; lead <= to; lead++) {
      for (const [a, b] of trails) {
        for (let trail = a; trail <= b; trail++) {
          bytes[at++] = lead;
          bytes[at++] = trail;
        }
      }
    }
    // One flag a UTF-16 unit: the costs ask only of characters of the basic plane.
    const flags = new Uint8Array(0x10000);
    const text = decode(bytes, encoding);
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (c >= 0x3400 && !(c >= 0xe000 && c <= 0xf8ff) && c !== 0xfffd) flags[c] = 1;
    }
    return { has: (c) => flags[c] === 1 };
  };
  levelSets.set(language, (sets = [read(first), read(second)]));
  return sets;
}

const frequentSets = new Map();
function frequentOf(language) {
  let set = frequentSets.get(language);
  if (!set) frequentSets.set(language, (set = codes(frequent[language])));
  return set;
}

// The cost of one character in a text of the language: how unlikely it is there, as a
// negative logarithm (roughly). The same for ASCII in every language.
const impossible = 20;
const latinPunctuation = new Set([0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2026, 0x2022, 0x20ac]);

// windows-1252's letters and signs at 0x80-0x9F, by byte (some decoders give these bytes
// as the control characters of the same number): quotes, dashes, the ellipsis and the euro
// sign are common (7), the letters Œ Š Ž Ÿ less so (9), the rest rare (a); five bytes are
// no character (x).
const latinHigh = '7xaa77aaaa9a9x9xx7777777aa9a9x99';
const latinHighCost = { 7: 7.5, 9: 9, a: 10, x: impossible };

function latinCost(c) {
  if (c >= 0x80 && c < 0xa0) return latinHighCost[latinHigh[c - 0x80]];
  if (c >= 0xc0 && c <= 0xff && c !== 0xd7 && c !== 0xf7) return 6.5; // à é ü ß ø...
  if (c === 0xa0 || c === 0xab || c === 0xbb || c === 0xb0 || c === 0xb7 || c === 0xa9 || c === 0xa1 || c === 0xbf) return 7.5;
  if (c > 0xa0 && c < 0xc0) return 10;
  if (latinPunctuation.has(c)) return 7.5;
  if (c === 0x152 || c === 0x153 || c === 0x160 || c === 0x161 || c === 0x17d || c === 0x17e || c === 0x178) return 9;
  if (c < 0x2200) return 10;
  return 14;
}

function cjkCost(c, language, common, [first, second]) {
  const ja = language === 'ja';
  const ko = language === 'ko';
  if (c >= 0x4e00 && c <= 0x9fff) return common.has(c) ? 5.5 : first.has(c) ? 8.5 : second.has(c) ? 11 : 13.5;
  if (c >= 0xac00 && c <= 0xd7a3) return !ko ? 14 : common.has(c) ? 5.5 : first.has(c) ? 8.5 : 13.5;
  if (c >= 0x3040 && c <= 0x309f) return ja ? 5.5 : 12; // hiragana
  if (c >= 0x30a0 && c <= 0x30ff) return ja ? 7 : 12; // katakana
  if (c >= 0x3000 && c <= 0x303f) return 6.5; // 、。「」
  if (c >= 0xff01 && c <= 0xff5e) return ja ? 7 : 8; // full-width Latin letters, digits, signs
  if (c >= 0xff61 && c <= 0xff9f) return 13; // half-width katakana
  if (c >= 0x2010 && c <= 0x206f) return 7.5; // dashes, quotes, ellipses
  if (c >= 0x2150 && c <= 0x21ff) return 9; // Roman numerals, arrows
  if (c >= 0x2460 && c <= 0x27bf) return 9; // ①, box drawing, ● ○ △ ★
  if (c >= 0x3130 && c <= 0x318f) return ko ? 11 : 14; // separate Hangul letters
  if ((c >= 0x391 && c <= 0x3c9) || (c >= 0x401 && c <= 0x451)) return 11; // Greek and Cyrillic of the character sets
  if (c >= 0xe000 && c <= 0xf8ff) return 18; // private use
  if (c >= 0x3400 && c <= 0x4dbf) return 13;
  if (c >= 0xf900 && c <= 0xfaff) return 13;
  if (c >= 0xa0 && c <= 0x24f) return 12;
  return 14;
}

// How implausible `text` is as a text of `language` (lower is likelier).
function cost(text, language) {
  const latin = language === 'latin';
  const common = latin ? null : frequentOf(language);
  const level = latin ? null : levelsOf(language);
  let total = 0;
  const length = text.length;
  for (let i = 0; i < length; i++) {
    const c = text.charCodeAt(i);
    if (c < 0x80) total += c >= 0x20 || c === 9 || c === 10 || c === 13 ? 3 : impossible;
    else if (c === 0xfffd || (c < 0xa0 && !latin)) total += impossible;
    else total += latin ? latinCost(c) : cjkCost(c, language, common, level);
  }
  return total;
}

// Two readings whose costs differ by less than this are a guess, not a finding.
const closeMargin = 12;

// Every candidate encoding with the cost of its reading, likeliest first.
export function rank(bytes, partial = false) {
  const part = sample(bytes);
  return candidates
    .map(([encoding, language, rarity], order) => ({ encoding, cost: rarity + cost(decode(part, encoding, false, partial), language), order }))
    .sort((a, b) => a.cost - b.cost || a.order - b.order)
    .map(({ encoding, cost: c }) => ({ encoding, cost: Math.round(c * 10) / 10 }));
}

// What the record's bytes are read as:
//   { encoding, how, guessed, text, ranking, runnerUp }
// how is 'bom', 'declared', 'likely' (the text leaves little doubt) or 'guessed' (the two
// likeliest readings were close); guessed is true for both of the last two; ranking holds
// the candidates with their costs, likeliest first, when the text was weighed (else []);
// runnerUp is the second likeliest when the guess was close, else null. With `partial`,
// the bytes are the record's first part (decode()).
export function detect(bytes, partial = false) {
  const found = (encoding, how, text, ranking = [], runnerUp = null) =>
    ({ encoding, how, guessed: how === 'likely' || how === 'guessed', text, ranking, runnerUp });

  const bom = byteOrderMark(bytes);
  if (bom) return found(bom, 'bom', decode(bytes, bom, false, partial));

  const label = declared(bytes);
  const named = label === null ? null : canonical(label);
  if (named) {
    // A record that declares one encoding and is not valid in it is weighed like one
    // without a declaration (some programs write CA[UTF-8] over any bytes).
    const text = tryDecode(bytes, named, partial);
    if (text !== null) return found(named, 'declared', text);
  }

  const utf8 = tryDecode(bytes, 'utf-8', partial);
  if (utf8 !== null && plausibleUtf8(utf8)) return found('utf-8', 'likely', utf8);

  const ranking = rank(bytes, partial);
  const [best, second] = ranking;
  const close = second.cost - best.cost < closeMargin;
  return found(best.encoding, close ? 'guessed' : 'likely', decode(bytes, best.encoding, false, partial), ranking, close ? second.encoding : null);
}
