// The position search's data (HTML/Board/index-search.js, written with the index): loaded
// only when the reader first searches, by a script element, which a page opened from a
// file may use where it may not fetch. The script hands its data to kelvaneIndexSearch.
import { unpackCode } from './search-match.js';

// The data as the matcher reads it: for each record (the index's rows' order), its games
// as [width, height, code], the codes' repeats written out; null when it is no such data.
export function readSearchData(data) {
  if (!data || !Array.isArray(data.games) || data.games.length !== data.records) return null;
  return data.games.map((games) => (Array.isArray(games) ? games : []).map(([width, height, code]) => [
    width | 0, height | 0, typeof code === 'string' ? unpackCode(code) : '',
  ]));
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
