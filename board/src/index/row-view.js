// One game's row of the index table: its picture (drawn later, by `drawLater`), its name
// and link, and a cell for each other column.
import { el } from './el.js';
import { positionText, sizePicture } from './picture.js';
import { solvedMark } from '../problem/solved-mark.js';
import { columns, gameHref } from './rows.js';
import { recordTextLang } from '../text-language.js';

function cellText(text, pageLang, extraClass = '') {
  return el('td', { class: `ix-text ${extraClass}`.trim(), title: text.length > 18 ? text : null, lang: recordTextLang(text, pageLang) }, text);
}

export function rowView(row, { index, position, words, lang, firstPosition: siteFirst, drawLater }) {
  const firstPosition = siteFirst || row.atStart;
  const href = gameHref(row, firstPosition);
  const tr = el('tr', { class: 'ix-row', 'aria-rowindex': String(position + 2), 'data-row': String(index) });

  const picture = el('td', { class: 'ix-picture' });
  if (!row.problem) {
    const label = words.position(firstPosition, row.moves);
    const canvas = el('canvas', { role: 'img', 'aria-label': label, 'data-position': positionText(row) });
    sizePicture(canvas, row);
    drawLater(canvas, row);
    picture.append(row.boardPage ? el('a', { href, class: 'ix-picture-link', 'aria-label': `${row.name}: ${label}` }, canvas) : canvas);
  }
  tr.append(picture);

  const kind = row.boardPage ? words.boardPage : words.recordFile;
  const notes = [kind];
  if (row.games > 1) notes.push(words.gameOf(row.game, row.games));
  if (row.cutOff) notes.push(words.cutOff);
  if (row.problem) notes.push(words[row.problem] ?? row.problem);
  if (row.atStart && row.boardPage) notes.push(...solvedMark(row));
  tr.append(el('th', { scope: 'row', class: 'ix-name' },
    el('a', { href: row.problem && row.boardPage ? `${row.href}.htm` : href, class: 'ix-game-link', 'data-kind': row.boardPage ? 'board' : 'record', lang: recordTextLang(row.name, lang) }, row.name),
    el('span', { class: `ix-note${row.problem ? ' ix-problem' : ''}` }, notes.join(' · '))));

  for (const column of columns.slice(2)) {
    const value = column.value(row);
    tr.append(cellText(value, lang, ['KM', 'HA', 'moves', 'size'].includes(column.key) ? 'ix-number' : ''));
  }
  return tr;
}
