// What in a comment points at the board: points ("Q16", "q16", "D-4", "4-十六"), moves
// ("move 87", "87手目", "第87手", "87수", the kifu's "87 at 52") and the letters or numbers
// the node draws on the board (LB). Plain functions over the comment's text: the page
// shows the pieces found as links. Only what is meant is linked: "I" is no column, a
// point off the board is none, and a point-like word in prose ("A1 sauce") is left alone:
// a point is one when a word of play leads to it ("at", "play") or when what follows it
// reads as commentary (punctuation, the end, another script, a verb or a word of the game).

// Words after which what follows is a point.
const leads = new Set(('at on to of from play plays played playing move moves moved is was and or than ' +
  'instead like with by black white b w then after before answer answered answers reply replied replies ' +
  'hane cut cuts extend extends attach attaches approach approaches invade invades').split(' '));
// Words that may follow a point in commentary, and after which a label ("A is sente") is one.
const verbs = new Set(('is was are were be would will could should might may must can does did do has had have ' +
  'and or but then instead too also first next now here there for to at in on of by from with as ' +
  'than so if when after before because which that this it looks seems makes made kills lives captures ' +
  'connects cuts blocks threatens works fails loses wins takes gives leaves remains').split(' '));
// Words of the game that may follow a point but are no verbs ("the Q16 stone").
const gameWords = new Set(('point points stone stones move moves hane cut extension approach invasion attachment ' +
  'group shape ko atari block descent jump peep wedge tesuji kikashi sente gote joseki hoshi komoku').split(' '));

const kanji = '一二三四五六七八九';

// The value of a kanji number up to 99 ("十六" is 16), or 0.
function kanjiValue(text) {
  const m = /^(?:([一二三四五六七八九]?)(十))?([一二三四五六七八九]?)$/.exec(text);
  if (!m || text === '') return 0;
  const digit = (c) => kanji.indexOf(c) + 1;
  return (m[2] ? (m[1] ? digit(m[1]) : 1) * 10 : 0) + (m[3] ? digit(m[3]) : 0);
}

// The column a letter or two name (A to Z without I, then AA, AB ... on wide boards), or -1.
const columnLetters = 'ABCDEFGHJKLMNOPQRSTUVWXYZ';
function columnOf(letters) {
  const up = letters.toUpperCase();
  if (up.length === 1) return columnLetters.indexOf(up);
  const a = columnLetters.indexOf(up[0]);
  const b = columnLetters.indexOf(up[1]);
  return a < 0 || b < 0 ? -1 : (a + 1) * columnLetters.length + b;
}

// The word just before `start` and what comes just after `end` in `text`: { before, after },
// `after` being the following word (lower case), or '' when punctuation, a line's end,
// another script or the comment's end follows.
function neighbours(text, start, end) {
  const before = /([A-Za-z]+)[\s,]*$/.exec(text.slice(Math.max(0, start - 24), start))?.[1]?.toLowerCase() ?? '';
  const after = /^[ \t]+([A-Za-z]+)/.exec(text.slice(end, end + 24))?.[1]?.toLowerCase() ?? '';
  return { before, after };
}

// Whether a point-like word at [start, end) reads as a point in the comment.
function readsAsPoint(text, start, end) {
  const { before, after } = neighbours(text, start, end);
  return leads.has(before) || after === '' || verbs.has(after) || gameWords.has(after);
}

// Whether a label's text at [start, end) is meant: what follows reads as commentary
// (a label "A" is also the article: "A stone here" is no link).
function readsAsLabel(text, start, end) {
  const { before, after } = neighbours(text, start, end);
  return after === '' || verbs.has(after) || (leads.has(before) && !gameWords.has(after));
}

const pattern = new RegExp([
  /(?<![A-Za-z0-9])(?:moves?|mv\.?)[ \t]*#?(\d{1,7})(?![0-9])/.source, // 1: move 87
  /(?<![0-9])(\d{1,7})[ \t]*手目/.source, // 2: 87手目
  /第[ \t]*(\d{1,7})[ \t]*手/.source, // 3: 第87手
  /(?<![0-9A-Za-z])(\d{1,7})[ \t]*수/.source, // 4: 87수
  /(?<![0-9A-Za-z-])(\d{1,7})[ \t]+at[ \t]+(\d{1,7})(?![0-9A-Za-z])/.source, // 5, 6: 87 at 52
  /(?<![A-Za-z0-9-])([A-HJ-Za-hj-z]{1,2})(-?)(\d{1,2})(?![A-Za-z0-9]|-\d)/.source, // 7, 8, 9: Q16, D-4
  /(?<![0-9])(\d{1,2})-([一二三四五六七八九十]{1,3})/.source, // 10, 11: 4-十六
].join('|'), 'gi');

// The labels (LB) of a node as [text, [x, y]] for those a comment can name: one to three
// letters or digits, on the board.
export function labelsOf(values, width, height, point) {
  const found = [];
  for (const value of values ?? []) {
    const colon = value.indexOf(':');
    const v = colon < 0 ? null : point(value.slice(0, colon));
    const label = value.slice(colon + 1).trim();
    if (v && v[0] < width && v[1] < height && /^[A-Za-z0-9]{1,3}$/.test(label)) found.push([label, v]);
  }
  return found;
}

// The comment in pieces: { text } for plain text, { text, point: [x, y] } for a point
// and { text, move: n } for a move. `lastMove` is the last move number of the line the
// reader follows (a move past it is none); `labels` come from labelsOf.
export function commentLinks(text, { width, height, lastMove = Infinity, labels = [] }) {
  const found = []; // [start, end, link]
  const moveLink = (n) => (n >= 1 && n <= lastMove ? { move: n } : null);
  pattern.lastIndex = 0;
  for (let m; (m = pattern.exec(text)) !== null;) {
    const start = m.index;
    const end = start + m[0].length;
    if (m[5] !== undefined) {
      // "87 at 52": move 87 was played where 52 had been, an earlier move.
      const later = Number(m[5]);
      const earlier = Number(m[6]);
      const a = moveLink(later);
      const b = moveLink(earlier);
      if (a && b && earlier < later) {
        found.push([start, start + m[5].length, a], [end - m[6].length, end, b]);
      }
      continue;
    }
    const number = m[1] ?? m[2] ?? m[3] ?? m[4];
    if (number !== undefined) {
      const link = moveLink(Number(number));
      if (link) found.push([start, end, link]);
      continue;
    }
    if (m[7] !== undefined) {
      const x = m[7].length === 2 && width <= columnLetters.length ? -1 : columnOf(m[7]);
      const row = Number(m[9]);
      if (x >= 0 && x < width && row >= 1 && row <= height && readsAsPoint(text, start, end)) {
        found.push([start, end, { point: [x, height - row] }]);
      }
      continue;
    }
    const x = Number(m[10]) - 1;
    const y = kanjiValue(m[11]) - 1;
    if (x >= 0 && x < width && y >= 0 && y < height) found.push([start, end, { point: [x, y] }]);
  }
  if (labels.length > 0) addLabels(text, labels, found);
  found.sort((a, b) => a[0] - b[0]);
  const pieces = [];
  let at = 0;
  for (const [start, end, link] of found) {
    if (start < at) continue; // overlapping a piece already taken
    if (start > at) pieces.push({ text: text.slice(at, start) });
    pieces.push({ text: text.slice(start, end), ...link });
    at = end;
  }
  if (at < text.length || pieces.length === 0) pieces.push({ text: text.slice(at) });
  return pieces;
}

// The labels named in the comment, where no other link is.
function addLabels(text, labels, found) {
  const byText = new Map(labels);
  const taken = (start, end) => found.some(([s, e]) => s < end && start < e);
  const word = /(?<![A-Za-z0-9])[A-Za-z0-9]{1,3}(?![A-Za-z0-9])/g;
  for (let m; (m = word.exec(text)) !== null;) {
    const vertex = byText.get(m[0]);
    const end = m.index + m[0].length;
    if (vertex && !taken(m.index, end) && readsAsLabel(text, m.index, end)) found.push([m.index, end, { point: vertex }]);
  }
}

// The index in the line of move `n` (the first node whose count of moves reaches it),
// from the line's move counts, which never decrease; -1 when the line has no such move.
export function moveIndex(moveNumbers, n) {
  let lo = 0;
  let hi = moveNumbers.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (moveNumbers[mid] < n) lo = mid + 1;
    else hi = mid;
  }
  return lo < moveNumbers.length && moveNumbers[lo] === n ? lo : -1;
}
