// The position search's panel beside the filter: a small board to draw on (black, white,
// empty, any) over a corner, a side or the whole board of a size the site holds, by
// pointer, touch or keys alone; the search runs as the drawing changes, and the next
// moves played from the position show on the board as letters, listed with how often
// each was played and who won. The page hears of the hits through onHits.
import { el } from './el.js';
import { loadSearchData } from './search-data.js';
import { ELSEWHERE, PASS } from './search-match.js';
import { parsePattern, patternText, regionRect } from './search-pattern.js';
import { nextMoves, runSearch } from './search-run.js';
import { searchWords } from './search-texts.js';

const tools = ['x', 'o', '.', '-'];
const toolKeys = { b: 'x', x: 'x', w: 'o', o: 'o', e: '.', '.': '.', a: '-', '-': '-' };

function regionOf(p) {
  if (p.columns === p.width && p.rows === p.height) return 'whole';
  return p.columns === p.width || p.rows === p.height ? 'side' : 'corner';
}

// The sizes of the site's boards, most games first, 19 always among them.
function siteSizes(rows) {
  const counts = new Map([['19x19', 0]]);
  for (const entry of rows.records) {
    for (const game of Array.isArray(entry?.[5]) ? entry[5] : []) {
      const key = `${Number(game[12]) || 19}x${Number(game[13]) || 19}`;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  return [...counts].sort((a, b) => b[1] - a[1]).map(([key]) => key.split('x').map(Number));
}

export function searchPanel({ rows, lang, onHits, initial }) {
  let words = searchWords(lang());
  const start = initial ? parsePattern(initial) : null;
  const state = start && !start.error
    ? { ...start }
    : { width: 19, height: 19, ...regionRect('corner', 19, 19), cells: '', swap: false };
  if (!state.cells) state.cells = '.'.repeat(state.columns * state.rows);
  let tool = 'x';
  let focus = 0;
  let cancel = null;
  let hits = null;
  let data = null;
  let ready = false; // all the rows are read: searches may run
  let sizes = [[state.width, state.height]];

  const status = el('p', { class: 'ix-search-status', role: 'status', 'aria-live': 'polite' });
  const nextList = el('ul', { class: 'ix-search-next' });
  const grid = el('div', { class: 'ix-search-board', role: 'grid' });
  const legend = el('legend');
  const toolLabel = el('span', { class: 'ix-search-label' });
  const toolInputs = tools.map((value) => el('input', { type: 'radio', name: 'ix-search-tool', value, checked: value === tool }));
  const toolNames = tools.map(() => el('span'));
  const toolBox = el('div', { class: 'ix-search-tools', role: 'radiogroup' }, toolLabel,
    ...tools.map((value, i) => el('label', { class: `ix-search-tool ix-tool-${i}` }, toolInputs[i], toolNames[i])));
  const regionSelect = el('select', { id: 'ix-search-region' });
  const sizeSelect = el('select', { id: 'ix-search-size' });
  const swapBox = el('input', { type: 'checkbox', id: 'ix-search-swap', checked: state.swap });
  const regionLabel = el('label', { for: 'ix-search-region' });
  const sizeLabel = el('label', { for: 'ix-search-size' });
  const swapLabel = el('label', { for: 'ix-search-swap' });
  const clearButton = el('button', { type: 'button', class: 'ix-search-clear' });
  const panel = el('fieldset', { class: 'ix-search' }, legend, toolBox,
    el('div', { class: 'ix-search-options' }, regionLabel, regionSelect, sizeLabel, sizeSelect,
      el('span', {}, swapBox, swapLabel), clearButton),
    grid, status, nextList);

  toolBox.addEventListener('change', (event) => {
    tool = event.target.value;
  });
  regionSelect.addEventListener('change', () => reshape(state.width, state.height, regionSelect.value));
  sizeSelect.addEventListener('focus', fillSizes);
  sizeSelect.addEventListener('pointerdown', fillSizes);
  sizeSelect.addEventListener('change', () => {
    const [w, h] = sizeSelect.value.split('x').map(Number);
    reshape(w, h, regionSelect.value);
  });
  swapBox.addEventListener('change', () => {
    state.swap = swapBox.checked;
    changed();
  });
  clearButton.addEventListener('click', () => {
    state.cells = '.'.repeat(state.columns * state.rows);
    changed();
  });

  function fillSizes() {
    const found = siteSizes(rows());
    if (found.length === sizes.length) return;
    sizes = found;
    if (!sizes.some(([w, h]) => w === state.width && h === state.height)) sizes.push([state.width, state.height]);
    relabel();
  }

  function reshape(width, height, region) {
    Object.assign(state, { width, height, ...regionRect(region, width, height) });
    state.cells = '.'.repeat(state.columns * state.rows);
    focus = 0;
    drawBoard();
    changed();
  }

  // --- The board ---------------------------------------------------------------

  let pressed = false;
  function setPoint(i, value) {
    if (state.cells[i] === value) return;
    state.cells = state.cells.slice(0, i) + value + state.cells.slice(i + 1);
    paintCell(i);
    changed();
  }
  function cellLabel(i) {
    const column = state.left + (i % state.columns) + 1;
    const row = state.top + Math.floor(i / state.columns) + 1;
    const kind = { x: words.black, o: words.white, '.': words.empty, '-': words.any }[state.cells[i]];
    const next = grid.children[0] && cellAt(i)?.dataset.next;
    return `${words.point(column, row)}: ${kind}${next ? ` (${words.next} ${next})` : ''}`;
  }
  function cellAt(i) {
    return grid.children[Math.floor(i / state.columns)]?.children[i % state.columns];
  }
  function paintCell(i) {
    const cell = cellAt(i);
    if (!cell) return;
    cell.dataset.value = { x: 'black', o: 'white', '.': 'empty', '-': 'any' }[state.cells[i]];
    cell.setAttribute('aria-label', cellLabel(i));
  }
  function drawBoard() {
    grid.style.setProperty('--columns', String(state.columns));
    const rowsOfCells = [];
    for (let r = 0; r < state.rows; r++) {
      const cells = [];
      for (let c = 0; c < state.columns; c++) {
        const i = r * state.columns + c;
        const edges = [state.top + r === 0 && 'top', state.left + c === 0 && 'left',
          state.top + r === state.height - 1 && 'bottom', state.left + c === state.width - 1 && 'right'].filter(Boolean);
        cells.push(el('div', { role: 'gridcell', class: `ix-point ${edges.map((e) => `ix-edge-${e}`).join(' ')}`,
          tabindex: i === focus ? '0' : '-1', 'data-i': String(i) }));
      }
      rowsOfCells.push(el('div', { role: 'row', class: 'ix-point-row' }, ...cells));
    }
    grid.replaceChildren(...rowsOfCells);
    for (let i = 0; i < state.cells.length; i++) paintCell(i);
  }
  const indexOf = (target) => Number(target.closest?.('.ix-point')?.dataset.i ?? -1);
  grid.addEventListener('pointerdown', (event) => {
    const i = indexOf(event.target);
    if (i < 0) return;
    pressed = true;
    event.preventDefault();
    // A touch holds its pointer to the point it started on: let go, so that dragging
    // draws on the points it passes over, as a mouse does.
    if (event.target.hasPointerCapture?.(event.pointerId)) event.target.releasePointerCapture(event.pointerId);
    moveFocus(i);
    setPoint(i, state.cells[i] === tool && tool !== '.' ? '.' : tool);
  });
  grid.addEventListener('pointerover', (event) => {
    const i = indexOf(event.target);
    if (pressed && i >= 0) setPoint(i, tool);
  });
  window.addEventListener('pointerup', () => {
    pressed = false;
  });
  function moveFocus(i) {
    cellAt(focus)?.setAttribute('tabindex', '-1');
    focus = i;
    const cell = cellAt(i);
    cell?.setAttribute('tabindex', '0');
    cell?.focus();
  }
  grid.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const { columns } = state;
    const count = state.cells.length;
    const column = focus % columns;
    const moves = {
      ArrowLeft: column > 0 ? focus - 1 : focus, ArrowRight: column < columns - 1 ? focus + 1 : focus,
      ArrowUp: focus >= columns ? focus - columns : focus, ArrowDown: focus + columns < count ? focus + columns : focus,
      Home: focus - column, End: focus - column + columns - 1,
    };
    if (event.key in moves) {
      event.preventDefault();
      moveFocus(moves[event.key]);
      return;
    }
    const key = event.key.toLowerCase();
    if (key in toolKeys) {
      event.preventDefault();
      tool = toolKeys[key];
      toolInputs[tools.indexOf(tool)].checked = true;
      setPoint(focus, tool);
    } else if (event.key === ' ' || event.key === 'Enter') {
      event.preventDefault();
      setPoint(focus, state.cells[focus] === tool && tool !== '.' ? '.' : tool);
    } else if (event.key === 'Delete' || event.key === 'Backspace') {
      event.preventDefault();
      setPoint(focus, '.');
    }
  });

  // --- Searching ---------------------------------------------------------------

  const pattern = () => ({ ...state });
  const hasStones = () => /[xo]/.test(state.cells);
  let changeTimer = 0;
  function changed() {
    clearTimeout(changeTimer);
    cancel?.();
    cancel = null;
    if (ready) changeTimer = setTimeout(search, 60);
  }
  async function search() {
    if (!hasStones()) {
      hits = null;
      showNext();
      status.textContent = words.draw;
      onHits(null, '');
      return;
    }
    const text = patternText(pattern());
    const all = rows();
    if (!data) {
      status.textContent = words.loading;
      data = await loadSearchData(all.records.length);
      if (!data) {
        status.textContent = words.noData;
        return;
      }
      if (patternText(pattern()) !== text) return; // drawn on meanwhile: that search runs
    }
    cancel = runSearch({
      pattern: pattern(), data, count: all.length, recordOf: all.recordOf, gameOf: all.gameOf,
      onProgress: (done, count) => {
        status.textContent = words.searching(done, count);
      },
      onDone: (found) => {
        cancel = null;
        hits = found;
        status.textContent = words.found(found.size);
        showNext();
        onHits(found, text);
      },
    });
  }

  function showNext() {
    for (let i = 0; i < state.cells.length; i++) {
      const cell = cellAt(i);
      if (cell?.dataset.next) {
        delete cell.dataset.next;
        paintCell(i);
      }
    }
    nextList.replaceChildren();
    if (!hits) return;
    const all = rows();
    const places = nextMoves(hits, (row) => all.get(row).RE, (hit) => state.swap && hit.variant % 2 === 1);
    let letter = 0;
    for (const place of places) {
      let label;
      if (place.place === ELSEWHERE) label = words.elsewhere;
      else if (place.place === PASS) label = words.pass;
      else if (letter < 26) {
        label = String.fromCharCode(65 + letter++);
        cellAt(place.place).dataset.next = label;
        paintCell(place.place);
      } else continue;
      nextList.append(el('li', {}, words.nextLine(label, place.count, place.black, place.white)));
    }
  }

  function relabel() {
    words = searchWords(lang());
    legend.textContent = words.legend;
    toolLabel.textContent = words.tools;
    tools.forEach((value, i) => {
      toolNames[i].textContent = [words.black, words.white, words.empty, words.any][i];
    });
    regionLabel.textContent = words.region;
    sizeLabel.textContent = words.size;
    swapLabel.textContent = words.swap;
    clearButton.textContent = words.clear;
    grid.setAttribute('aria-label', words.board);
    const region = regionOf(state);
    regionSelect.replaceChildren(...['corner', 'side', 'whole'].map((value) => el('option', { value, selected: value === region }, words[value])));
    sizeSelect.replaceChildren(...sizes.map(([w, h]) => {
      const value = `${w}x${h}`;
      return el('option', { value, selected: w === state.width && h === state.height }, w === h ? `${w}×${w}` : `${w}×${h}`);
    }));
    for (let i = 0; i < state.cells.length; i++) paintCell(i);
    if (!hasStones()) status.textContent = words.draw;
    else if (hits) {
      status.textContent = words.found(hits.size);
      showNext();
    }
  }

  drawBoard();
  relabel();
  return {
    element: panel,
    relabel,
    // The page has read all its rows: the pattern drawn, if any, is searched.
    ready() {
      ready = true;
      if (hasStones()) changed();
    },
    text: () => (hasStones() ? patternText(pattern()) : ''),
    // The pattern an address names (or none), drawn and searched.
    show(textFromAddress) {
      const p = textFromAddress ? parsePattern(textFromAddress) : null;
      const current = hasStones() ? patternText(pattern()) : '';
      if ((textFromAddress || '') === current) return;
      if (p && !p.error) Object.assign(state, p);
      else state.cells = '.'.repeat(state.columns * state.rows);
      swapBox.checked = state.swap;
      drawBoard();
      relabel();
      changed();
    },
  };
}

// A row's links go to the position where the pattern first stood.
export function linkToHit(tr, row, hit) {
  if (!row.boardPage || !hit) return;
  const items = [];
  if (row.games > 1 && row.game > 1) items.push(`game=${row.game}`);
  items.push(`move=${hit.move}`);
  for (const a of tr.querySelectorAll('a.ix-game-link, a.ix-picture-link')) a.href = `${row.href}.htm#${items.join('&')}`;
}
