// The index's view in its address: #sort=-DT&q=...&lang=ja. Read and written as plain
// values, so a copied address opens the same view.
import { languages } from '../language.js';
import { columns } from './rows.js';

// The view an address names: { sortKey, descending, query, lang }. A sort by a column that
// does not sort, or a language the page has not, reads as none.
export function readView(hash, siteLang) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const sort = params.get('sort') ?? '';
  const key = sort.replace(/^-/, '');
  const sortKey = columns.some((c) => c.key === key && c.sort) ? key : '';
  const wanted = params.get('lang');
  return {
    sortKey,
    descending: sortKey !== '' && sort.startsWith('-'),
    query: params.get('q') ?? '',
    lang: languages.includes(wanted) ? wanted : siteLang,
  };
}

// The address of a view: '' for the site's own view (no sort, no filter, its language).
export function viewHash({ sortKey, descending, query, lang }, siteLang) {
  const items = [];
  if (sortKey) items.push(`sort=${descending ? '-' : ''}${sortKey}`);
  if (query) items.push(`q=${encodeURIComponent(query)}`);
  if (lang !== siteLang) items.push(`lang=${lang}`);
  return items.length ? `#${items.join('&')}` : '';
}
