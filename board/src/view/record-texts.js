// What the record says at the position: the move, the captures, the next moves to
// choose from, the comment and the game information. Every text from the record reaches
// the page as a text node, long ones cut to a limit with a note of what was left out.
import { h } from 'preact';
import { simpleText, text as commentText } from '../sgf-values.js';
import { textLanguage } from '../text-language.js';

const infoOrder = ['PB', 'BR', 'PW', 'WR', 'EV', 'GN', 'DT', 'PC', 'KM', 'HA', 'RE', 'RU'];
const longestComment = 100000;
const longestInfo = 2000;
const longestRawText = 20000;
const listedVariations = 52;

// A long text is shown up to a limit, followed by a note of how much was left out. The
// limit applies to the record's text before its escapes are read, so that a hostile
// value of megabytes costs no more than one of the limit's length.
export function limited(raw, limit, t, read = (text) => text) {
  return raw.length <= limit ? read(raw) : read(raw.slice(0, limit)) + '\n' + t.more(raw.length - limit);
}

export function statusText(t, names, nav) {
  const move = nav.move();
  if (!move) return nav.index === 0 ? t.start : t.setup;
  const n = nav.moveNumber;
  const colour = t.colour(move.sign);
  if (move.off) return t.offBoard(n, colour, move.off);
  if (!move.vertex) return t.pass(n, colour);
  return t.move(n, colour, names.point(move.vertex, nav.game.height));
}

export function status(t, names, nav) {
  let text = nav.busy ? t.working : statusText(t, names, nav);
  // At the end of the game as played, its result.
  const result = nav.game.root.get('RE')?.[0];
  if (!nav.busy && result && nav.index === nav.last && nav.last > 0 && nav.game.mainLine(nav.index)) text += ' ' + t.result(resultOf(simpleText(result.slice(0, 200))), t);
  return h('p', { class: 'kv-status', 'aria-live': 'polite', 'aria-atomic': 'true' }, text);
}

// A result as RE[] writes it ("B+R", "W+2.5", "0", "Void"...): { winner: 1 | -1 | 0 |
// null, by: a number of points, 'R', 'T', 'F' or null } or, when it is none of these,
// { text } to be shown as written.
export function resultOf(value) {
  const v = value.trim();
  if (/^(0|draw|jigo)$/i.test(v)) return { winner: 0 };
  if (/^void$/i.test(v)) return { winner: null };
  const m = /^([BW])\s*\+\s*(R|Resign|T|Time|F|Forfeit|\d+(?:\.\d+)?)?$/i.exec(v);
  if (!m) return { text: v };
  const by = m[2] === undefined ? null : /^\d/.test(m[2]) ? Number(m[2]) : m[2][0].toUpperCase();
  return { winner: m[1].toUpperCase() === 'B' ? 1 : -1, by };
}

export function captures(t, board) {
  return h('p', { class: 'kv-captures' }, t.captures(board.getCaptures(1), board.getCaptures(-1)));
}

// The next moves to choose from; of very many, the ones around the chosen one.
export function variations(t, names, nav, act) {
  const count = nav.node.childCount;
  if (count < 2) return null;
  const { height } = nav.game;
  const listed = nav.nextMoves(listedVariations);
  return h('section', { class: 'kv-variations', 'aria-label': t.variations },
    h('h2', null, t.variations),
    h('p', { class: 'kv-hint' }, count > listed.length ? `${t.variationCount(count)} ${t.variationHint}` : t.variationHint),
    h('ul', null, listed.map(({ child, letter, move, chosen }) => {
      const where = !move ? '' : `${t.colour(move.sign)} ${move.vertex ? names.point(move.vertex, height) : t.passWord}`;
      return h('li', { key: child }, h('button', {
        type: 'button', class: 'kv-variation', 'aria-pressed': chosen ? 'true' : 'false',
        onClick: () => act.pickVariation(child),
      }, `${letter}  ${where}`));
    })));
}

export function comment(t, node) {
  const values = node.get('C');
  if (!values) return null;
  return h('section', { class: 'kv-comment-box' },
    h('h2', null, t.comment),
    h('div', { class: 'kv-comment' }, limited(values.join('\n'), longestComment, t, commentText)));
}

// The game information as [name, value] rows in the page's language (the printed kifu
// sheets show them too).
export function infoRows(t, root) {
  return infoOrder.filter((name) => root.has(name)).map((name) =>
    [t.infoNames[name], limited(root.get(name).join(', '), longestInfo, t, simpleText)]);
}

export function gameInfo(t, root) {
  const rows = infoRows(t, root);
  if (rows.length === 0) return null;
  return h('section', { class: 'kv-info' },
    h('h2', null, t.info),
    // The record's words keep their own language (a player's name in Korean on a page in
    // English), where their script tells it.
    h('dl', null, rows.map(([name, value]) => [h('dt', null, name), h('dd', { lang: textLanguage(value) || undefined }, value)])));
}

// A text that holds no game: a note and the text itself.
export function noGame(t, record) {
  const some = record.text.trim() !== '';
  return h('div', { class: 'kv-nogame' },
    h('p', { class: 'kv-notice', role: 'status' }, t.noGame),
    some && h('p', null, t.textShown),
    some && h('pre', { class: 'kv-raw' }, limited(record.text, longestRawText, t)));
}

// The page's description: its title and the game's players, event, date and result, each
// cut short.
export function description(t, title, root) {
  const info = {};
  for (const name of ['PB', 'PW', 'EV', 'DT', 'RE']) {
    const value = root?.get(name)?.[0];
    if (value) info[name] = simpleText(value.slice(0, 200)).slice(0, 80);
  }
  return t.description(title, info);
}
