// The index's note on a problem the reader solved on its board page, which keeps the
// numbers of the solved games in the browser's storage (report.js) where the browser lets
// pages keep data and share it between the site's pages; [] otherwise.
import { solvedGames } from './report.js';

const words = { en: 'solved', ja: '解答済み', ko: '풀었음', 'zh-Hans': '已解', 'zh-Hant': '已解' };

export function solvedMark(row) {
  const path = new URL(`${row.href}.htm`, window.location.href).pathname;
  return solvedGames(path).has(row.game) ? [words[document.documentElement.lang] ?? words.en] : [];
}
