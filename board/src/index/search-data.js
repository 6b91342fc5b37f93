// The position search's data (HTML/Board/index-search.js, written with the index): loaded
// only when the reader first searches, by a script element, which a page opened from a
// file may use where it may not fetch. The script hands its data to kelvaneIndexSearch.
// The data as the matcher reads it: for each record (the index's rows' order), its games
// as [width, height, code]; null when it is no such data. Kept as it came: a game whose
// values are of other kinds is no game of the search.
export function readSearchData(data) {
  if (!data || !Array.isArray(data.games) || data.games.length !== data.records) return null;
  for (let r = 0; r < data.games.length; r++) {
    const games = data.games[r];
    if (!Array.isArray(games)) data.games[r] = [];
    else for (let g = 0; g < games.length; g++) if (!Array.isArray(games[g]) || typeof games[g][2] !== 'string') games[g] = [0, 0, ''];
  }
  return data.games;
}

let loading = null;

// The data, once: a promise of readSearchData's answer for `records` rows (null when the
// file is missing, or was written for another index than this page's).
export function loadSearchData(records, src = 'index-search.js') {
  loading ??= new Promise((resolve) => {
    const script = document.createElement('script');
    globalThis.kelvaneIndexSearch = (data) => {
      const read = readSearchData(data);
      resolve(read && read.length === records ? read : null);
    };
    script.onerror = () => resolve(null);
    script.onload = () => resolve(null); // a file that called nothing
    script.src = src;
    document.head.append(script);
  });
  return loading;
}
