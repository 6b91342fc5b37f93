// The position search's data (HTML/Board/index-search.js, written with the index): loaded
// only when the reader first searches, by a script element, which a page opened from a
// file may use where it may not fetch. The script hands its data to kelvaneIndexSearch.
// The data as the matcher reads it, compactly (the page's memory, not the file, is the
// cost of tens of thousands of small arrays): { records, first, widths, heights, codes },
// game k being the games of record r from first[r] up to first[r + 1]; null when it is no
// such data. A game whose values are of other kinds is no game of the search.
export function readSearchData(data) {
  if (!data || !Array.isArray(data.games) || data.games.length !== data.records) return null;
  let count = 0;
  for (const games of data.games) count += Array.isArray(games) ? games.length : 0;
  const first = new Int32Array(data.records + 1);
  const widths = new Uint8Array(count);
  const heights = new Uint8Array(count);
  const codes = new Array(count);
  let k = 0;
  data.games.forEach((games, r) => {
    first[r] = k;
    for (const game of Array.isArray(games) ? games : []) {
      const ok = Array.isArray(game) && typeof game[2] === 'string';
      widths[k] = ok ? game[0] : 0;
      heights[k] = ok ? game[1] : 0;
      codes[k++] = ok ? game[2] : '';
    }
  });
  first[data.records] = k;
  return { records: data.records, first, widths, heights, codes };
}

// Game `game` of record `record`: its index in the data, or -1.
export function gameIndex(data, record, game) {
  const k = data.first[record] + game;
  return record < data.records && k < data.first[record + 1] ? k : -1;
}

let loading = null;

// The data, once: a promise of readSearchData's answer for `records` rows (null when the
// file is missing, or was written for another index than this page's).
export function loadSearchData(records, src = 'index-search.js') {
  loading ??= new Promise((resolve) => {
    const script = document.createElement('script');
    globalThis.kelvaneIndexSearch = (data) => {
      const read = readSearchData(data);
      resolve(read && read.records === records ? read : null);
    };
    script.onerror = () => resolve(null);
    script.onload = () => resolve(null); // a file that called nothing
    script.src = src;
    document.head.append(script);
  });
  return loading;
}
