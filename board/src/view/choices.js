// The reader's choices about the record itself: which game of a collection, and which
// text encoding to read it in.
import { h } from 'preact';
import { choices as encodings } from '../encoding.js';
import { simpleText } from '../sgf-values.js';

const listedGames = 500;

export function recordChoices(t, nav, act) {
  const { record } = nav;
  let known = encodings.some(([value]) => value === record.encoding) ? encodings : [[record.encoding, record.encoding], ...encodings];
  const name = known.find(([value]) => value === record.encoding)[1];
  // After a close guess, the runner-up heads the list.
  const runnerUp = record.how === 'guessed' ? known.find(([value]) => value === record.runnerUp) : null;
  if (runnerUp) known = [runnerUp, ...known.filter((choice) => choice !== runnerUp)];
  return h('div', { class: 'kv-choices' },
    record.games.length > 1 && gameChoice(t, nav, act),
    h('label', null,
      h('span', null, t.encoding),
      h('select', { class: 'kv-encoding-choice', value: record.encoding, onChange: (e) => act.chooseEncoding(e.currentTarget.value) },
        known.map(([value, label]) => h('option', { value }, label)))),
    h('p', { class: 'kv-encoding' }, t.encodingUsed(name, t.encodingHow[record.how], runnerUp?.[1])));
}

// A list of the games, or for a collection too long to list, the game's number.
function gameChoice(t, nav, act) {
  const { record, gameIndex } = nav;
  const count = record.games.length;
  if (count > listedGames) {
    return h('label', null,
      h('span', null, t.gameNumber(count)),
      h('input', {
        class: 'kv-game', type: 'number', min: 1, max: count, step: 1, value: gameIndex + 1,
        onChange: (e) => {
          const n = Math.round(Number(e.currentTarget.value));
          if (n >= 1 && n <= count) act.chooseGame(n - 1);
          else e.currentTarget.value = String(nav.gameIndex + 1);
        },
      }));
  }
  return h('label', null,
    h('span', null, t.game),
    h('select', { class: 'kv-game', value: String(gameIndex), onChange: (e) => act.chooseGame(Number(e.currentTarget.value)) },
      record.games.map((root, i) => h('option', { value: String(i) }, t.gameOption(i + 1, gameTitle(root))))));
}

export function gameTitle(root) {
  const pick = (name) => {
    const values = root.get(name);
    return values ? simpleText(values[0].slice(0, 200)).slice(0, 40) : '';
  };
  const players = [pick('PB'), pick('PW')].filter(Boolean).join(' – ');
  return players || pick('GN') || pick('EV') || pick('DT');
}
