// The index page's rows: read from the JSON that kelvane writes into the page (see
// export/index/IndexEntry.h), their words decoded as the board page decodes its record,
// and the keys that sorting and filtering use.
import { decode, detect } from '../encoding.js';
import { simpleText } from '../sgf-values.js';

export const infoFields = ['PB', 'BR', 'PW', 'WR', 'DT', 'EV', 'RO', 'RE', 'KM', 'HA', 'PC'];

// A string of one character a byte as the bytes.
function bytesOf(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// One decoder an encoding, made once (making one costs more than most words' decoding),
// with the options the board page decodes with (encoding.js: not fatal, a byte-order mark
// taken off).
const decoders = new Map();
function decodeWord(raw, encoding) {
  // ASCII reads the same in every encoding a record's words are read in, but for those
  // that give ASCII bytes other meanings.
  // eslint-disable-next-line no-control-regex -- ESC is what it looks for
  if (!/[^\x00-\x7f]|\x1b/.test(raw) && !/^utf-16|^iso-2022/.test(encoding)) return raw;
  let decoder = decoders.get(encoding);
  if (!decoder) {
    try {
      decoder = new TextDecoder(encoding, { fatal: false, ignoreBOM: false });
    } catch {
      decoder = { decode: (bytes) => decode(bytes, encoding) };
    }
    decoders.set(encoding, decoder);
  }
  return decoder.decode(scratchBytesOf(raw));
}

// The same, in one buffer used again and again: a new buffer for every word of tens of
// thousands of rows costs more than decoding them.
let scratch = new Uint8Array(256);
function scratchBytesOf(text) {
  if (scratch.length < text.length) scratch = new Uint8Array(Math.max(text.length, scratch.length * 2));
  for (let i = 0; i < text.length; i++) scratch[i] = text.charCodeAt(i);
  return scratch.subarray(0, text.length);
}

// Words as the board page shows them (escapes resolved, runs of white space one space),
// worked out only where that changes anything: most words hold none of it.
const needsReading = /\\|[^\S ]| {2}|^ | $/;
function word(raw) {
  return needsReading.test(raw) ? simpleText(raw) : raw;
}

// The rows of the page's JSON, one a game, each made when first asked for: the rows in
// view first, the rest when sorting or filtering needs them. A row is { name, href,
// boardPage, game, games, problem, cutOff, PB ... PC, moves, width, height, position };
// problem is null, 'unreadable' or 'nogame'.
export class Rows {
  constructor(data) {
    this.records = [];
    this.length = 0;
    this.recordOf = new Int32Array(0);
    this.gameOf = new Int32Array(0);
    this.made = [];
    this.encodings = new Map(); // evidence -> encoding
    this.add(data);
  }

  // More records (the page's second block), after those there are.
  add(data) {
    const records = Array.isArray(data?.records) ? data.records : [];
    let count = this.length;
    for (const entry of records) count += gamesOf(entry).length || 1;
    const recordOf = new Int32Array(count);
    const gameOf = new Int32Array(count);
    recordOf.set(this.recordOf);
    gameOf.set(this.gameOf);
    let i = this.length;
    for (const entry of records) {
      const r = this.records.length;
      this.records.push(entry);
      const games = gamesOf(entry).length || 1;
      for (let g = 0; g < games; g++, i++) {
        recordOf[i] = r;
        gameOf[i] = g;
      }
    }
    Object.assign(this, { recordOf, gameOf, length: count });
    this.made.length = count;
  }

  get(i) {
    return (this.made[i] ??= this.make(this.recordOf[i], this.gameOf[i]));
  }

  // Every row, made.
  all() {
    const rows = new Array(this.length);
    for (let i = 0; i < this.length; i++) rows[i] = this.get(i);
    return rows;
  }

  make(r, g) {
    const [name, href, boardPage, part, cutOff] = this.records[r];
    const games = gamesOf(this.records[r]);
    const base = { name: String(name), href: String(href), boardPage: boardPage === 1 };
    if (typeof part === 'string' && part.startsWith('!')) return emptyRow(base, part.slice(1));
    let encoding = null;
    if (part !== '') {
      encoding = this.encodings.get(part);
      if (encoding === undefined) this.encodings.set(part, (encoding = detect(bytesOf(String(part))).encoding));
    }
    const game = games[g] ?? [];
    const row = { ...base, game: g + 1, games: games.length, problem: null, cutOff: cutOff === 1 };
    infoFields.forEach((field, k) => {
      const raw = String(game[k] ?? '');
      row[field] = word(encoding === null ? raw : decodeWord(raw, encoding));
    });
    row.moves = Number(game[11]) || 0;
    row.width = Number(game[12]) || 19;
    row.height = Number(game[13]) || 19;
    row.position = String(game[14] ?? '');
    row.atStart = game[15] === 1; // a problem: its first position, since its last is the answer
    return row;
  }
}

function gamesOf(entry) {
  return Array.isArray(entry?.[5]) ? entry[5] : [];
}

// Every row, made (for tests and small sites).
export function readRows(data) {
  return new Rows(data).all();
}

function emptyRow(base, problem) {
  const row = { ...base, game: 1, games: 1, problem, cutOff: false, moves: 0, width: 0, height: 0, position: '' };
  for (const field of infoFields) row[field] = '';
  return row;
}

const base64Url = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

// The position as signs row by row: 1 black, -1 white, 0 empty.
export function positionSigns(row) {
  const count = row.width * row.height;
  const signs = new Int8Array(count);
  const code = row.position;
  for (let g = 0; g * 3 + 2 < code.length; g++) {
    let value = (base64Url.indexOf(code[g * 3]) << 12) | (base64Url.indexOf(code[g * 3 + 1]) << 6) | base64Url.indexOf(code[g * 3 + 2]);
    for (let k = 0; k < 11 && g * 11 + k < count; k++) {
      const digit = value % 3;
      value = (value - digit) / 3;
      signs[g * 11 + k] = digit === 1 ? 1 : digit === 2 ? -1 : 0;
    }
  }
  return signs;
}

// The address of the game's board page at its last (or first) position, or of the record.
export function gameHref(row, first) {
  if (!row.boardPage) return `../../SGF/${row.href}.sgf`;
  const items = [];
  if (row.games > 1 && row.game > 1) items.push(`game=${row.game}`);
  items.push(`move=${first ? 0 : row.moves}`);
  return `${row.href}.htm#${items.join('&')}`;
}

const kanjiDigits = { 一: 1, 二: 2, 三: 3, 四: 4, 五: 5, 六: 6, 七: 7, 八: 8, 九: 9 };

// 一 to 九, 十, 十一 to 三十.
function kanjiNumber(text) {
  const ten = text.indexOf('十');
  if (ten < 0) return text.length === 1 ? kanjiDigits[text] ?? 0 : 0;
  const tens = ten === 0 ? 1 : kanjiDigits[text.slice(0, ten)] ?? 0;
  const ones = ten === text.length - 1 ? 0 : kanjiDigits[text.slice(ten + 1)] ?? 0;
  return tens * 10 + ones;
}

// A rank as a number that sorts as ranks do, or null when the text is none: professional
// dan (9p, 9 pro, プロ九段) above amateur dan (9d, 9 dan, 六段) above kyu (1k, 30 kyu, 5級),
// 30k lowest. 1p is 201, 1d 101, 1k 99.
export function rankKey(text) {
  const t = text.normalize('NFKC').toLowerCase();
  const m = /(\d{1,2}|[一二三四五六七八九十]{1,3})\s*(p|pro|d|dan|k|kyu|段|級)(?![a-z])/u.exec(t);
  if (!m) return null;
  const n = /\d/.test(m[1]) ? Number(m[1]) : kanjiNumber(m[1]);
  if (!n) return null;
  const kind = m[2];
  if (kind === 'k' || kind === 'kyu' || kind === '級') return 100 - n;
  if (kind === 'p' || kind === 'pro' || /プロ|pro/u.test(t)) return 200 + n;
  return 100 + n;
}

// A date as a number that sorts as dates do: the first date of DT, year, month and day,
// a missing month or day as 0 (so "2023" comes before "2023-05"); null when there is none.
export function dateKey(text) {
  const t = text.normalize('NFKC');
  const m = /(\d{4})(?:\s*[-./年]\s*(\d{1,2})(?:\s*[-./月]\s*(\d{1,2}))?)?/u.exec(t);
  if (!m) return null;
  const month = m[2] ? Math.min(Number(m[2]), 99) : 0;
  const day = m[3] ? Math.min(Number(m[3]), 99) : 0;
  return Number(m[1]) * 10000 + month * 100 + day;
}

// A number in the text (komi 6.5, handicap 2), or null.
export function numberKey(text) {
  const m = /-?\d+(?:\.\d+)?/.exec(text.normalize('NFKC'));
  return m ? Number(m[0]) : null;
}

// The columns: what each shows and sorts by.
export const columns = [
  { key: 'picture', sortable: false },
  { key: 'name', sort: 'text', value: (r) => r.name },
  { key: 'PB', sort: 'text', value: (r) => r.PB },
  { key: 'BR', sort: 'rank', value: (r) => r.BR },
  { key: 'PW', sort: 'text', value: (r) => r.PW },
  { key: 'WR', sort: 'rank', value: (r) => r.WR },
  { key: 'DT', sort: 'date', value: (r) => r.DT },
  { key: 'EV', sort: 'text', value: (r) => r.EV },
  { key: 'RO', sort: 'text', value: (r) => r.RO },
  { key: 'PC', sort: 'text', value: (r) => r.PC },
  { key: 'RE', sort: 'text', value: (r) => r.RE },
  { key: 'KM', sort: 'number', value: (r) => r.KM },
  { key: 'HA', sort: 'number', value: (r) => r.HA },
  { key: 'size', sort: 'size', value: (r) => (r.width ? `${r.width}×${r.height}` : '') },
  { key: 'moves', sort: 'moves', value: (r) => (r.problem ? '' : String(r.moves)) },
];

// The rows' order by `key` (a column's), `descending` or not, as indices into `rows`.
// Rows without a value come last either way; equal ones keep the file order.
export function sortOrder(rows, key, descending, collator) {
  const column = columns.find((c) => c.key === key && c.sort);
  const order = rows.map((_, i) => i);
  if (!column) return order;
  const keyOf = {
    text: (r) => (column.value(r) === '' ? null : column.value(r)),
    rank: (r) => rankKey(column.value(r)),
    date: (r) => dateKey(column.value(r)),
    number: (r) => numberKey(column.value(r)),
    size: (r) => (r.width ? r.width * 1000 + r.height : null),
    moves: (r) => (r.problem ? null : r.moves),
  }[column.sort];
  const keys = rows.map(keyOf);
  const compare = column.sort === 'text' ? collator.compare : (a, b) => a - b;
  const sign = descending ? -1 : 1;
  order.sort((a, b) => {
    const ka = keys[a];
    const kb = keys[b];
    if (ka === null || kb === null) return ka === kb ? a - b : ka === null ? 1 : -1;
    return sign * compare(ka, kb) || a - b;
  });
  return order;
}

// Text as the filter compares it: compatibility forms folded (full-width Latin, half-width
// kana), accents off Latin letters, lower case.
export function foldText(text) {
  return text.normalize('NFKD').replace(/[\u0300-\u036f]/g, '').normalize('NFC').toLowerCase();
}

// What the filter looks in: names, ranks, events, round, places, dates and results.
export function haystack(row) {
  return foldText([row.name, row.PB, row.BR, row.PW, row.WR, row.EV, row.RO, row.PC, row.DT, row.RE].join('\u0001'));
}

// The filter's texts of every row, also joined into one text with where each row's
// starts: a word is looked for in one pass through it, not row by row.
export class Haystacks {
  constructor(texts = []) {
    this.texts = [];
    this.joined = null;
    this.starts = null;
    for (const text of texts) this.push(text);
  }

  get length() {
    return this.texts.length;
  }

  push(text) {
    this.texts.push(text);
    this.joined = null;
  }

  // One mark a row, 1 where its text holds `word` (which holds no line break).
  rowsHolding(word) {
    if (this.joined === null) {
      this.joined = this.texts.join('\n');
      this.starts = new Int32Array(this.texts.length + 1);
      for (let i = 0, at = 0; i < this.texts.length; i++) {
        this.starts[i] = at;
        at += this.texts[i].length + 1;
      }
      this.starts[this.texts.length] = this.joined.length + 1;
    }
    const marks = new Uint8Array(this.texts.length);
    const { joined, starts } = this;
    let row = 0;
    for (let at = joined.indexOf(word); at >= 0; at = joined.indexOf(word, starts[row + 1])) {
      while (starts[row + 1] <= at) row++; // found in order: the row only moves on
      marks[row] = 1;
    }
    return marks;
  }
}

// The indices (of `order`) whose rows hold every word of `query`; `haystacks` the rows'
// texts, an array or Haystacks.
export function filterOrder(order, haystacks, query) {
  const words = foldText(query).split(/\s+/u).filter(Boolean);
  if (words.length === 0) return order;
  if (!(haystacks instanceof Haystacks)) return order.filter((i) => words.every((w) => haystacks[i].includes(w)));
  // The longest word in one pass through all texts; the others only in the rows it finds.
  words.sort((a, b) => b.length - a.length);
  const marks = haystacks.rowsHolding(words[0]);
  const rest = words.slice(1);
  const { texts } = haystacks;
  return order.filter((i) => marks[i] === 1 && rest.every((w) => texts[i].includes(w)));
}
