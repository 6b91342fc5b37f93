// The index page's script: reads the rows kelvane put into the page, and shows them as a
// table that sorts by any column, filters as the reader types, and keeps both in the
// address (#sort=-DT&q=...&lang=ja, replaced in place, so a copied address opens the same
// view). Only the rows in view are in the document: a site of tens of thousands of games
// costs what a screenful does.
import { columns, filterOrder, haystack, Haystacks, Rows, sortOrder } from './rows.js';
import { description } from './description.js';
import { el } from './el.js';
import { keepLanguage, languageNames, languages, menuLabel, pageLanguage, readerLanguage } from '../language.js';
import { drawPosition } from './picture.js';
import { rowView } from './row-view.js';
import { texts } from './texts.js';
import { readView, viewHash } from './view-address.js';
import { linkToHit, searchPanel } from './search-view.js';

const root = document.documentElement;
// The language without one in the address: the reader's last choice, their browser's,
// else the publisher's.
const siteLang = readerLanguage(pageLanguage(root.lang) ?? 'en');
const app = document.getElementById('app');
const rowHeight = 64; // CSS pixels; the style sheet gives every row this height
const overscan = 8;

let data;
let rows;
let lang = siteLang;
let collators = {};
let sortKey = '';
let descending = false;
let query = '';
let sorted; // row indices in sort order
let shown; // of these, those the filter keeps
let haystacks = null;
let haystacksBuilt = 0;
let search = null; // the position search's panel
let searchHits = null; // while a position is searched: row index -> where it stood


function t() {
  return texts[lang];
}

function collator() {
  return (collators[lang] ??= new Intl.Collator(lang, { numeric: true, sensitivity: 'base' }));
}

// --- The address -------------------------------------------------------------------

function readHash() {
  ({ sortKey, descending, query, lang } = readView(location.hash, siteLang));
}

const patternInAddress = () => new URLSearchParams(location.hash.replace(/^#/, '')).get('pat') ?? '';

function writeHash() {
  let hash = viewHash({ sortKey, descending, query, lang }, siteLang);
  if (search?.text()) hash += `${hash ? '&' : '#'}pat=${search.text()}`;
  if (hash !== location.hash && !(hash === '' && location.hash === '#')) {
    history.replaceState(history.state, '', hash || location.pathname + location.search);
  }
}

// --- Filtering ---------------------------------------------------------------------

// The filter's texts are made a few milliseconds at a time after the first rows show, so
// that the page answers the reader meanwhile; a filter typed before they are all made
// finishes them at once.
function buildHaystacks(until, deadline = Infinity) {
  haystacks ??= new Haystacks();
  const end = Math.min(until, rows.length);
  for (; haystacksBuilt < end; haystacksBuilt++) {
    haystacks.push(haystack(rows.get(haystacksBuilt)));
    if (haystacksBuilt % 64 === 63 && performance.now() > deadline) {
      haystacksBuilt++;
      return;
    }
  }
}

function buildHaystacksLater() {
  if (haystacksBuilt >= rows.length) return;
  buildHaystacks(rows.length, performance.now() + 8);
  setTimeout(buildHaystacksLater, 0);
}

function applyFilter() {
  if (query.trim() === '') {
    shown = sorted;
  } else {
    buildHaystacks(rows.length);
    shown = filterOrder(sorted, haystacks, query);
  }
  if (searchHits) shown = shown.filter((i) => searchHits.has(i));
}

function applySort() {
  sorted = sortKey ? sortOrder(rows.all(), sortKey, descending, collator()) : Array.from({ length: rows.length }, (_, i) => i);
}

// --- The table ---------------------------------------------------------------------

let table;
let tbody;
let topSpacer;
let bottomSpacer;
let countLine;
let filterBox;
let langMenu;
let heading;
let caption;
let headerCells = [];
const rendered = new Map(); // row index -> its tr, for the rows drawn


// The pictures are drawn once the rows they belong to are on the screen: a keystroke in
// the filter, a scroll or the first rows show without waiting for them.
const undrawn = new Map(); // canvas -> its row
let drawing = false;
function drawLater(canvas, row) {
  undrawn.set(canvas, row);
  if (drawing) return;
  drawing = true;
  requestAnimationFrame(() => setTimeout(() => {
    drawing = false;
    for (const [waiting, waitingRow] of undrawn) if (waiting.isConnected) drawPosition(waiting, waitingRow);
    undrawn.clear();
  }, 0));
}

function makeRow(index, position) {
  const tr = rowView(rows.get(index), { index, position, words: t(), lang, firstPosition: data.first === 1, drawLater });
  if (searchHits) linkToHit(tr, rows.get(index), searchHits.get(index));
  return tr;
}

// Where the table's rows start on the page. Measuring it lays the page out; a keystroke
// takes the last measure (the rows around the view, drawn once the screen shows the
// change, measure it again).
let rowsTop = null;
function measureRowsTop() {
  rowsTop = tbody.getBoundingClientRect().top + window.scrollY;
  return rowsTop;
}

// The view's place and height, as the last scroll and resize left them: reading them
// from the window after the count has changed would lay the page out once more, before
// the rows change and the page is laid out for them anyway.
let viewY = window.scrollY;
let viewHeight = window.innerHeight;
function measureView() {
  viewY = window.scrollY;
  viewHeight = window.innerHeight;
}

// Draws the rows in view and `extra` rows either side of them. A keystroke's drawing
// (no extra rows) takes the last measures of the page; the others measure it again.
function render(extra = overscan) {
  if (!tbody || !shown) return;
  const total = shown.length;
  const quick = extra === 0 && rowsTop !== null;
  if (!quick) measureView();
  const tableTop = quick ? rowsTop : measureRowsTop();
  const viewTop = viewY - tableTop;
  const viewBottom = viewTop + viewHeight;
  const from = Math.max(0, Math.floor(viewTop / rowHeight) - extra);
  const to = Math.min(total - 1, Math.ceil(viewBottom / rowHeight) - 1 + extra);
  const keep = new Map();
  for (let p = from; p <= to; p++) {
    const index = shown[p];
    let tr = rendered.get(index);
    if (tr) tr.setAttribute('aria-rowindex', String(p + 2));
    else tr = makeRow(index, p);
    keep.set(index, tr);
  }
  for (const [key, tr] of rendered) if (!keep.has(key)) tr.remove();
  rendered.clear();
  let before = topSpacer;
  for (const [key, tr] of keep) {
    rendered.set(key, tr);
    if (before.nextSibling !== tr) before.after(tr);
    before = tr;
  }
  topSpacer.style.height = `${from * rowHeight}px`;
  bottomSpacer.style.height = `${Math.max(0, total - 1 - to) * rowHeight}px`;
  table.setAttribute('aria-rowcount', String(total + 1));
}

let pending = false;
function renderSoon() {
  if (pending) return;
  pending = true;
  requestAnimationFrame(() => {
    pending = false;
    render();
  });
}

// The rows in view now; those around them, and the address, once the screen shows the
// change: a keystroke costs a screenful of rows, not the rows kept ready for scrolling
// nor the browser's history.
let filling = false;
function renderInView() {
  render(0);
  if (filling) return;
  filling = true;
  requestAnimationFrame(() => setTimeout(() => {
    filling = false;
    render();
    writeHash();
  }, 0));
}

// Everything but the rows: headings, sort state, the count and the language.
function renderChrome() {
  const words = t();
  root.lang = lang;
  document.title = words.title;
  document.querySelector('meta[name="description"]')?.setAttribute('content', description(lang));
  heading.textContent = words.title;
  caption.textContent = words.caption;
  filterBox.previousSibling.textContent = words.filter;
  filterBox.placeholder = words.filterHint;
  langMenu.previousSibling.textContent = menuLabel[lang];
  langMenu.value = lang;
  columns.forEach((column, i) => {
    const th = headerCells[i];
    const name = words.columns[column.key];
    const long = words.longColumns[column.key] ?? name;
    if (column.key === sortKey) th.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
    else if (column.sort) th.setAttribute('aria-sort', 'none');
    const button = th.firstChild;
    if (button.tagName === 'BUTTON') {
      button.textContent = name;
      button.setAttribute('aria-label', long === name ? words.sortBy(name) : words.sortBy(long));
    } else {
      th.textContent = name;
    }
  });
  if (shown) countLine.textContent = words.count(shown.length, rows.length);
  search?.relabel();
}

function refresh({ resort = false, refilter = false, relabel = false } = {}) {
  if (resort) applySort();
  if (resort || refilter) applyFilter();
  if (relabel) {
    for (const tr of rendered.values()) tr.remove();
    rendered.clear();
  }
  // A keystroke in the filter changes the count alone of all the page's words.
  if (refilter && !resort && !relabel) countLine.textContent = t().count(shown.length, rows.length);
  else renderChrome();
  renderInView();
}

function sortBy(key) {
  if (sortKey === key) descending = !descending;
  else {
    sortKey = key;
    descending = false;
  }
  refresh({ resort: true });
}

// Up and Down move between the rows' links in the same column, Home and End to the
// first and last row; the rows come into view (and into the document) as they go.
function moveFocus(event) {
  const link = event.target.closest?.('a');
  const tr = link?.closest('tr.ix-row');
  if (!tr) return;
  const position = Number(tr.getAttribute('aria-rowindex')) - 2;
  const target = { ArrowDown: position + 1, ArrowUp: position - 1, Home: 0, End: shown.length - 1 }[event.key];
  if (target === undefined || target < 0 || target >= shown.length || event.altKey || event.metaKey) return;
  event.preventDefault();
  const className = link.className;
  const tableTop = tbody.getBoundingClientRect().top + window.scrollY;
  const rowTop = tableTop + target * rowHeight;
  if (rowTop < window.scrollY + rowHeight || rowTop + rowHeight > window.scrollY + window.innerHeight) {
    window.scrollTo(window.scrollX, rowTop - window.innerHeight / 2);
  }
  render();
  const next = rendered.get(shown[target])?.querySelector(`a.${className}`);
  next?.focus();
}

function build() {
  const words = t();
  heading = el('h1', { class: 'ix-title' });
  filterBox = el('input', { type: 'search', id: 'ix-filter', autocomplete: 'off', spellcheck: 'false', value: query });
  filterBox.addEventListener('input', () => {
    query = filterBox.value;
    refresh({ refilter: true });
  });
  countLine = el('p', { class: 'ix-count', role: 'status', 'aria-live': 'polite' });
  langMenu = el('select', { class: 'ix-lang' }, ...languages.map((code) => el('option', { value: code, lang: code }, languageNames[code])));
  langMenu.addEventListener('change', () => {
    lang = langMenu.value;
    keepLanguage(lang);
    refresh({ relabel: true });
  });
  caption = el('caption', { class: 'ix-hidden' });
  headerCells = columns.map((column) => {
    const th = el('th', { scope: 'col', class: `ix-col-${column.key}` });
    if (column.sort) th.append(el('button', { type: 'button', class: 'ix-sort', onclick: () => sortBy(column.key) }, words.columns[column.key]));
    else th.append(words.columns[column.key]);
    return th;
  });
  topSpacer = el('tr', { class: 'ix-spacer', 'aria-hidden': 'true' });
  bottomSpacer = el('tr', { class: 'ix-spacer', 'aria-hidden': 'true' });
  tbody = el('tbody', {}, topSpacer, bottomSpacer);
  tbody.addEventListener('keydown', moveFocus);
  table = el('table', { class: 'ix-table' }, caption, el('thead', {}, el('tr', { 'aria-rowindex': '1' }, ...headerCells)), tbody);
  search = searchPanel({ rows: () => rows, lang: () => lang, initial: patternInAddress(), onHits: (hits) => {
    searchHits = hits;
    refresh({ refilter: true, relabel: true });
  } });
  app.replaceChildren(el('div', { class: 'ix-page' },
    el('header', { class: 'ix-header' }, heading,
      el('div', { class: 'ix-tools' }, el('label', { for: 'ix-filter', class: 'ix-filter-label' }, words.filter, filterBox), countLine,
        el('label', { class: 'ix-lang-label' }, menuLabel[lang], langMenu)),
      search.element),
    el('div', { class: 'ix-scroll', 'aria-busy': 'true' }, table)));
  // The label's text is its first child; renderChrome relabels it.
  filterBox.previousSibling.textContent = words.filter;
}

// The first hundred records come before this script and show at once; the rest follow
// it in the page and join once the browser has read them. A view that sorts or filters
// waits for all of them.
function readRest() {
  const block = document.getElementById('kelvane-index');
  if (block) rows.add(JSON.parse(block.textContent));
  applySort();
  applyFilter();
  renderChrome();
  render();
  writeHash();
  table.parentNode.removeAttribute('aria-busy');
  window.addEventListener('scroll', () => {
    viewY = window.scrollY;
    renderSoon();
  }, { passive: true });
  window.addEventListener('resize', () => {
    measureView();
    renderSoon();
  });
  window.addEventListener('hashchange', () => {
    readHash();
    filterBox.value = query;
    search.show(patternInAddress());
    refresh({ resort: true, relabel: true });
  });
  setTimeout(buildHaystacksLater, 50);
  search.ready();
}

try {
  data = JSON.parse(document.getElementById('kelvane-index-head').textContent);
  rows = new Rows(data);
  readHash();
  build();
  const firstRowsShown = !sortKey && !query.trim();
  if (firstRowsShown) {
    applySort();
    applyFilter();
    renderChrome();
    render(0); // a screenful: the rest come with the other records
  }
  // Reading, sorting and drawing tens of thousands of records takes a while: once the
  // browser has read them, they join after the first rows are on the screen (the frame
  // that draws them, then a task), not before it. A view that waits for all of them
  // joins them at once.
  const joinRest = () => (firstRowsShown ? requestAnimationFrame(() => setTimeout(() => guard(readRest), 0)) : guard(readRest));
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', joinRest, { once: true });
  else joinRest();
} catch (error) {
  fail(error);
}

function fail(error) {
  const message = el('p', { class: 'ix-problem', role: 'alert' }, `${texts[lang].failed} ${error?.message ?? String(error)}`);
  app.replaceChildren(message);
}

function guard(work) {
  try {
    work();
  } catch (error) {
    fail(error);
  }
}
