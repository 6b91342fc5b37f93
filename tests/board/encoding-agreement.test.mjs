// The index (C++, export/index/RecordBytes.cpp) reads a record's bytes before any browser
// does: it pairs them as the record's encoding would and writes its words as text only
// when they are UTF-8. The pages (board/src/encoding.js) decode the same record in the
// browser. Each holds a table of the names CA[] may give an encoding and a rule for when
// valid UTF-8 is taken as UTF-8; this holds the two against each other: every name of
// either table, and every test record, through both, with the same answer required.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { aliases, canonical, choices, detect } from '../../board/src/encoding.js';

const here = dirname(fileURLToPath(import.meta.url));
const program = process.env.KELVANE_RECORD_BYTES;

// The index's answers, one line a question (see tests/export/index/RecordBytesAnswers.cpp).
function ask(questions) {
  const out = execFileSync(program, { input: questions.map((q) => `${q}\n`).join('') });
  return out.toString('utf8').split('\n').slice(0, questions.length);
}

// How the index would have to read a record in the page's encoding: utf8, shiftjis,
// double (two-byte characters), single (every byte alone), utf16, or unknown.
function pageAnswer(encoding) {
  if (encoding === null) return 'unknown';
  if (encoding === 'utf-8') return 'utf8';
  if (encoding === 'shift_jis') return 'shiftjis';
  if (['gb18030', 'big5', 'euc-kr'].includes(encoding)) return 'double';
  if (encoding.startsWith('utf-16')) return 'utf16';
  return 'single';
}

test('every encoding name of either table means the same to the index and to the pages', { skip: !program }, () => {
  const [indexLabels] = ask(['labels']);
  const labels = [...new Set([...indexLabels.split('\t'), ...Object.keys(aliases), ...choices.map(([name]) => name)])];
  const answers = ask(labels.map((label) => `label ${label}`));
  const disagreements = [];
  labels.forEach((label, i) => {
    const page = pageAnswer(canonical(label));
    // UTF-16 without a byte-order mark: the index does not pair its bytes, and leaves the
    // name to the page (it goes with the record's words).
    const agree = page === answers[i] || (page === 'utf16' && answers[i] === 'unknown');
    if (!agree) disagreements.push(`${label}: index ${answers[i]}, page ${page} (${canonical(label)})`);
  });
  assert.deepEqual(disagreements, []);
});

// Records whose bytes alone cannot tell: the index pairs bytes by their structure, the
// pages weigh the text each reading gives. œ (0x9C) in windows-1252 is a lead byte in
// Shift_JIS and GBK, which the index takes it for; its pairing hides no ASCII as long as
// no "]" or "\\" follows the letter.
const undecidable = ['latin-game-02.sgf', 'latin-mixed-02.sgf', 'latin-names-02.sgf'].map((name) => join('windows-1252', name));

function recordsUnder(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return recordsUnder(path);
    return name.endsWith('.sgf') ? [path] : [];
  });
}

test('every test record is read in the same encoding by the index and by the pages', { skip: !program }, () => {
  const records = [...recordsUnder(join(here, '../data/sgf')), ...recordsUnder(join(here, 'encoding-corpus'))];
  assert.ok(records.length > 100, 'the test records are there');
  const answers = ask(records.map((path) => `file ${path}`));
  const disagreements = [];
  records.forEach((path, i) => {
    const { encoding } = detect(new Uint8Array(readFileSync(path)));
    const page = pageAnswer(encoding);
    const index = answers[i];
    // The index writes a record's words as text only when they are UTF-8 for certain; else
    // it writes their bytes and the page decodes them, so what must agree is how the bytes
    // pair (UTF-8 pairs none).
    const pairing = (answer) => (answer === 'utf8' || answer === 'utf16' ? 'single' : answer);
    // EUC-JP's characters are all bytes over 0x7F, so pairing them as two-byte characters
    // reads its structure as well as leaving them single.
    const eucJp = encoding === 'euc-jp' && index === 'double';
    const agree = index === 'utf8' ? page === 'utf8' || page === 'utf16' : pairing(page) === index || eucJp;
    if (!agree && !undecidable.some((name) => path.endsWith(name))) disagreements.push(`${path.slice(here.length - 11)}: index ${index}, page ${page}`);
  });
  assert.deepEqual(disagreements, []);
});
