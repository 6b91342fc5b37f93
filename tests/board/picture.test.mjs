// The picture of a position (board/src/picture.js), in Node.js alone: the SVG file's
// stones where the position has them, its marks and numbers as the board shows them, its
// coordinates in both languages, and text from a record kept as text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { naming } from '../../board/src/coords.js';
import { boardScene, styles, svgText } from '../../board/src/picture.js';
import { wood } from '../../board/src/wood.js';

const empty = (w, h, value = 0) => Array.from({ length: h }, () => Array(w).fill(value));

function position(w, h, stones = [], marks = []) {
  const signMap = empty(w, h);
  const markerMap = empty(w, h, null);
  for (const [x, y, sign] of stones) signMap[y][x] = sign;
  for (const [x, y, mark] of marks) markerMap[y][x] = mark;
  return { signMap, markerMap };
}

// The elements of an SVG text: [name, attributes, text].
function elements(svg) {
  const out = [];
  for (const m of svg.matchAll(/<(\w+)((?:\s[\w-]+="[^"]*")*)\s*(?:\/>|>([^<]*)<\/\1>)/g)) {
    out.push([m[1], Object.fromEntries([...m[2].matchAll(/([\w-]+)="([^"]*)"/g)].map((a) => [a[1], a[2]])), m[3] ?? null]);
  }
  return out;
}

// The stones of an SVG as "x,y colour", from their centres (24 units between lines, the
// first line 43.2 units in).
function stonesOf(svg, style) {
  return elements(svg).filter(([name, a]) => name === 'circle' && Number(a.r) > 10)
    .map(([, a]) => `${Math.round((a.cx - 43.2) / 24)},${Math.round((a.cy - 43.2) / 24)} ${a.fill === style.black ? 'black' : a.fill === style.white ? 'white' : a.fill}`)
    .sort();
}

test('the SVG holds the stones of the position, in the board\'s colours or in black and white', () => {
  const cases = [
    ['an empty 9 by 9 board', 9, 9, [], styles.board],
    ['stones in the corners and the middle of 19 by 19', 19, 19, [[0, 0, 1], [18, 18, -1], [9, 9, 1], [18, 0, -1]], styles.board],
    ['a rectangular board in print', 7, 9, [[0, 6, 1], [5, 8, -1]], styles.print],
  ];
  for (const [name, w, h, stones, style] of cases) {
    const svg = svgText(boardScene({ ...position(w, h, stones), naming: naming.en, style }));
    assert.deepEqual(stonesOf(svg, style), stones.map(([x, y, s]) => `${x},${y} ${s > 0 ? 'black' : 'white'}`).sort(), name);
    assert.match(svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg xmlns="http:\/\/www.w3.org\/2000\/svg" /, name);
    assert.equal(elements(svg)[0][1].fill, style.background, name);
  }
});

test('coordinates in both languages, numbers and marks as the board shows them', () => {
  const { signMap, markerMap } = position(19, 19, [[3, 15, 1], [15, 3, -1]], [
    [3, 15, { type: 'label', label: '1' }], [15, 3, { type: 'label', label: '2' }], [10, 10, { type: 'label', label: 'A' }],
    [2, 2, { type: 'triangle' }], [4, 4, { type: 'point' }],
  ]);
  const cases = [
    ['en', ['A', 'T', '19', '1'], ['I', '一']],
    ['ja', ['1', '19', '一', '十九'], ['T', 'S']],
  ];
  for (const [lang, present, absent] of cases) {
    const texts = elements(svgText(boardScene({ signMap, markerMap, naming: naming[lang] }))).filter(([name]) => name === 'text');
    const labels = texts.map(([, , text]) => text);
    for (const text of present) assert.ok(labels.includes(text), `${lang}: ${text}`);
    for (const text of absent) assert.ok(!labels.includes(text), `${lang}: no ${text}`);
    // A number on a black stone is white, on a white stone black; a letter on the board black.
    const colourOf = (label) => texts.find(([, a, text]) => text === label && a['font-weight'] === 'bold')?.[1].fill;
    assert.deepEqual([colourOf('1'), colourOf('2'), colourOf('A')], ['#ffffff', '#000000', '#000000'], lang);
  }
  const svg = svgText(boardScene({ signMap, markerMap, naming: naming.en }));
  const triangles = elements(svg).filter(([name, a]) => name === 'path' && a.d.endsWith('Z')).map(([, a]) => a.d.match(/^M([\d.]+) /)[1]);
  assert.deepEqual(triangles.map((x) => Math.round((x - 43.2) / 24)), [2], 'one triangle, on C17');
});

test('text from a record stays text in the SVG file', () => {
  const cases = [
    ['<script>alert(1)</script>', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    ['a&b"c', 'a&amp;b&quot;c'],
    ['\u0001x\u000by\ufffe', 'xy'],
    ['\ud800z', 'z'],
    ['碁', '碁'],
  ];
  for (const [label, expected] of cases) {
    const svg = svgText(boardScene({ ...position(9, 9, [], [[4, 4, { type: 'label', label }]]), naming: naming.en }), { title: label });
    const texts = elements(svg).filter(([name, a]) => name === 'text' && a['font-weight'] === 'bold').map(([, , text]) => text);
    assert.deepEqual(texts, [expected], label);
    assert.ok(svg.includes(`<title>${expected}</title>`), label);
    assert.ok(!svg.includes('<script'), label);
  }
});

test('the style sheets\' wood is the scripts\' wood', () => {
  const sheet = readFileSync(new URL('../../board/src/wood.css', import.meta.url), 'utf8');
  assert.equal(/--kv-wood:\s*([^;\s]+)/.exec(sheet)?.[1], wood);
});
