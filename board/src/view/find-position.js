// "Find this position": a link to the site's index with the position drawn on its search
// board: the corner of the last move played, or the whole board when no move led here.
import { h } from 'preact';
import { patternText, regionRect } from '../index/search-pattern.js';

const words = {
  en: 'Find this position',
  ja: 'この局面を検索',
  ko: '이 국면 찾기',
  'zh-Hans': '搜索此局面',
  'zh-Hant': '搜尋此局面',
};

// The pattern of the position: signMap rows of 1 black, -1 white, 0 empty; `move` the
// vertex [x, y] of the last move, or null.
export function positionPattern(signMap, width, height, move) {
  let rect = regionRect('whole', width, height);
  if (move) {
    const corner = regionRect('corner', width, height);
    if (corner.columns < width || corner.rows < height) {
      rect = {
        ...corner,
        left: move[0] * 2 < width ? 0 : width - corner.columns,
        top: move[1] * 2 < height ? 0 : height - corner.rows,
      };
    }
  }
  let cells = '';
  for (let y = rect.top; y < rect.top + rect.rows; y++) {
    for (let x = rect.left; x < rect.left + rect.columns; x++) {
      const sign = signMap[y]?.[x] ?? 0;
      cells += sign > 0 ? 'x' : sign < 0 ? 'o' : '.';
    }
  }
  return patternText({ width, height, ...rect, cells, swap: false });
}

// A button, not a link: the page holds no link that a record could have put there.
export function findPositionLink(lang, board, width, height, move) {
  const vertex = move?.vertex ?? null;
  const href = `index.htm#pat=${positionPattern(board.signMap, width, height, vertex)}`;
  return h('p', { class: 'kv-find-position' }, h('button', { type: 'button', onClick: () => location.assign(href) }, words[lang] ?? words.en));
}
