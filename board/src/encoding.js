// Which text encoding a record is in, and its text.
//
// The order of evidence: a byte-order mark; then the record's own CA[] property (under any
// of the names programs write for it); then valid UTF-8; then Latin-1 text (windows-1252)
// when its bytes cannot be double-byte text; then valid Shift_JIS (unless it reads as
// little but half-width katakana, the sign of Chinese or Korean bytes); then GB18030, Big5
// and EUC-KR when valid; windows-1252 last, which accepts any bytes.

// Names seen in CA[] that browsers do not know, mapped to the encodings they mean.
const aliases = {
  cp932: 'shift_jis', 'ms-932': 'shift_jis', 'shift-jis': 'shift_jis', mskanji: 'shift_jis',
  cp936: 'gbk', ms936: 'gbk', 'windows-936': 'gbk', cp949: 'euc-kr', uhc: 'euc-kr', 'euc-cn': 'gbk', eucgb2312: 'gbk', 'euc_cn': 'gbk', gb18030_2000: 'gb18030',
  cp950: 'big5', 'big-5': 'big5', eucjp: 'euc-jp', 'euc_jp': 'euc-jp', euckr: 'euc-kr', 'euc_kr': 'euc-kr',
  utf16: 'utf-16le', 'utf-16': 'utf-16le', utf16le: 'utf-16le', utf16be: 'utf-16be', latin1: 'windows-1252',
  'latin-1': 'windows-1252', iso88591: 'windows-1252', 'iso_8859_1': 'windows-1252', cp1252: 'windows-1252',
  'utf_8': 'utf-8',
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

// The browser's own name for an encoding label, or null when it does not know it.
export function canonical(label) {
  let name = String(label).trim().toLowerCase();
  name = aliases[name] ?? aliases[name.replace(/[\s_-]/g, '')] ?? name;
  try {
    const known = new TextDecoder(name).encoding;
    return known === 'gbk' ? 'gb18030' : known; // one decoder reads GB2312, GBK and GB18030
  } catch {
    return null;
  }
}

export function decode(bytes, encoding, fatal = false) {
  return new TextDecoder(encoding, { fatal, ignoreBOM: false }).decode(bytes);
}

function tryDecode(bytes, encoding) {
  try {
    return decode(bytes, encoding, true);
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

// Shift_JIS accepts most Chinese and Korean double-byte text too, but reads it as runs of
// half-width katakana, which Japanese records hardly use.
function plausibleJapanese(text) {
  let wide = 0;
  let halfWidthKana = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c < 0x80) continue;
    if (c >= 0xff61 && c <= 0xff9f) halfWidthKana++;
    else wide++;
  }
  return halfWidthKana <= wide;
}

// Latin-1 text (é, ü...) has its letters one at a time among ASCII ones; the double-byte
// encodings of Japanese, Chinese and Korean text put two bytes over 0x7F side by side
// (kana, and most kanji), or use 0x81-0x9F as lead bytes, where windows-1252 has only
// little punctuation: quotes, dashes, the ellipsis and the euro sign.
function singleByte(bytes) {
  let high = false;
  let previousHigh = false;
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i];
    if (b < 0x80) {
      previousHigh = false;
      continue;
    }
    if (previousHigh) return false;
    if (b >= 0x81 && b <= 0x9f && !(b >= 0x91 && b <= 0x97) && b !== 0x85) return false;
    high = previousHigh = true;
  }
  return high;
}

// { encoding, how, text }: how is 'bom', 'declared', or 'guessed'.
export function detect(bytes) {
  const bom = byteOrderMark(bytes);
  if (bom) return { encoding: bom, how: 'bom', text: decode(bytes, bom) };

  const label = declared(bytes);
  const named = label === null ? null : canonical(label);
  if (named) return { encoding: named, how: 'declared', text: decode(bytes, named) };

  const utf8 = tryDecode(bytes, 'utf-8');
  if (utf8 !== null) return { encoding: 'utf-8', how: 'guessed', text: utf8 };
  if (singleByte(bytes)) return { encoding: 'windows-1252', how: 'guessed', text: decode(bytes, 'windows-1252') };
  const japanese = tryDecode(bytes, 'shift_jis');
  if (japanese !== null && plausibleJapanese(japanese)) return { encoding: 'shift_jis', how: 'guessed', text: japanese };
  for (const encoding of ['gb18030', 'big5', 'euc-kr']) {
    const text = tryDecode(bytes, encoding);
    if (text !== null) return { encoding, how: 'guessed', text };
  }
  return { encoding: 'windows-1252', how: 'guessed', text: decode(bytes, 'windows-1252') };
}
