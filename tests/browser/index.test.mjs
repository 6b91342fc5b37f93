// Opens the site's index (HTML/Board/index.htm, written by kelvane-export) from disk in
// Chromium and Firefox ESR and uses it as a reader does: every row's link, words and
// picture against the files and the board pages themselves; sorting by the column
// headers with the mouse and the keys; filtering as the reader types, in several scripts;
// the view kept in the address; both languages; hostile and broken records; and a site of
// thousands of records, of which only the rows in view are drawn.
//
// KELVANE_EXPORT names the kelvane-export to run (default: build/cli/kelvane-export).
// BOARD_ENGINES limits the engines (e.g. "chromium"); both run by default.
import { after, before, describe, test } from 'node:test';
import { recordTextLang } from '../../board/src/text-language.js';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { stoneNames } from './board-oracle.mjs';
import { chosen, engines, exporter, open as openPage, records, settle, urlOf } from './harness.mjs';

const recordFiles = readdirSync(records).filter((f) => f.endsWith('.sgf')).sort();
// The records that are problems rather than games.
const problemRecords = new Set(['sabakisgf_no-ca_gb2312_multigo.sgf']);


// The index's pages are opened at a desktop size unless a test asks for another.
const open = (browser, where, { width = 1300, height = 900 } = {}) => openPage(browser, where, { width, height });

const scratch = mkdtempSync(join(tmpdir(), 'kelvane-index-'));

let sites = 0;
function makeSite(name) {
  const site = join(scratch, `${name}-${++sites}`);
  for (const folder of ['SGF', 'HTML/Board', 'HTML/TavlioEng', 'HTML/TavlioJpn']) mkdirSync(join(site, folder), { recursive: true });
  return site;
}

function run(site, args, input) {
  return execFileSync(exporter, args, { cwd: site, input, stdio: ['pipe', 'pipe', 'pipe'] });
}

// A site of the test records, exported in one batch, with records of awkward names, one
// put into SGF by hand (no board page), one that cannot be read, one that is no record,
// one cut off and one of 10 MB of comments.
const awkwardNames = ['a b#c%d&e\'f"g', '名人戦 第1局', 'x<y>z'];
function testSite(language = 'english') {
  const site = makeSite(`tests-${language}`);
  run(site, ['--language', language, ...recordFiles.map((f) => join(records, f))]);
  const ear = readFileSync(join(records, 'littlego_ear-reddening-game.sgf'));
  for (const name of awkwardNames) run(site, ['--name', name, '--language', language], ear);
  copyFileSync(join(records, 'littlego_pu2-gokifu_oneline.sgf'), join(site, 'SGF', 'by hand.sgf'));
  symlinkSync(join(site, 'nowhere.sgf'), join(site, 'SGF', 'gone.sgf'));
  mkdirSync(join(site, 'SGF', 'folder.sgf'));
  writeFileSync(join(site, 'SGF', 'cut.sgf'), '(;SZ[9]PB[Cut Off];B[ee];W[cc]C[the record stops here');
  const filler = 'A long comment [with \\] brackets] and <b>markup</b>. '.repeat(2000);
  const big = '(;SZ[19]PB[Big]' + Array.from({ length: 100 }, (_, i) => `;${i % 2 ? 'W' : 'B'}[${'abcdefghijklmnopqrs'[i % 19]}${'abcdefghijklmnopqrs'[Math.floor(i / 19)]}]C[${filler}]`).join('') + ')';
  writeFileSync(join(site, 'SGF', 'big.sgf'), big);
  run(site, ['--index', '--language', language]);
  return site;
}

// Records whose rows sort and filter: ranks, dates in the forms SGF allows, names in
// several scripts.
const sortable = [
  { file: 'r1', PB: 'Émile Durand', BR: '30k', DT: '2023', EV: 'Club night', RE: 'B+R' },
  { file: 'r2', PB: '井山裕太', BR: '9p', DT: '2023-05-01,02', EV: '名人戦', RE: 'W+0.5' },
  { file: 'r3', PB: '柯洁', BR: '1p', DT: '2023-05', EV: '春兰杯', RE: 'B+2.5' },
  { file: 'r4', PB: '신진서', BR: '9d', DT: '1999-12-31', EV: '응씨배', RE: 'W+R' },
  { file: 'r5', PB: 'Zoë Müller', BR: '1d', DT: '2001', EV: 'Open', RE: 'Draw' },
  { file: 'r6', PB: 'Kim', BR: '1k', DT: '', EV: 'Open', RE: '' },
];
function sortSite() {
  const site = makeSite('sortable');
  for (const r of sortable) {
    const record = `(;GM[1]FF[4]CA[UTF-8]SZ[19]PB[${r.PB}]BR[${r.BR}]PW[Someone]DT[${r.DT}]EV[${r.EV}]RE[${r.RE}];B[pd];W[dp])`;
    run(site, ['--name', r.file], Buffer.from(record));
  }
  return site;
}

function hostileSite() {
  const site = makeSite('hostile');
  const markup = '<img src=x onerror="window.smuggled=1"><script>window.smuggled=2</script>';
  const record = `(;SZ[19]${['PB', 'BR', 'PW', 'WR', 'DT', 'EV', 'RO', 'RE', 'KM', 'HA', 'PC'].map((p) => `${p}[${markup.replace(/]/g, '\\]')}]`).join('')};B[pd])`;
  run(site, ['--name', '<img src=x onerror=alert(3)>'], Buffer.from(record));
  run(site, ['--name', 'broken'], Buffer.from('(;PB[</script><script>window.smuggled=4</script>];B[pd'));
  writeFileSync(join(site, 'SGF', '"><svg onload=alert(1)>.sgf'), '(;PB["><iframe src=x>]EV[\u2028</script>]B[aa])');
  run(site, ['--index']);
  return site;
}


// The rows the page has drawn, read through the DOM.
async function rowsShown(page) {
  return page.evaluate(() => [...document.querySelectorAll('tbody tr.ix-row')].map((tr) => {
    const link = tr.querySelector('a.ix-game-link');
    const canvas = tr.querySelector('canvas');
    const cells = [...tr.querySelectorAll('td.ix-text')].map((td) => td.textContent);
    const [PB, BR, PW, WR, DT, EV, RO, PC, RE, KM, HA, size, moves] = cells;
    return {
      name: link.textContent, href: link.href, kind: link.dataset.kind, note: tr.querySelector('.ix-note').textContent,
      picture: canvas ? { label: canvas.getAttribute('aria-label'), position: canvas.dataset.position } : null,
      pictureHref: tr.querySelector('a.ix-picture-link')?.href ?? null,
      PB, BR, PW, WR, DT, EV, RO, PC, RE, KM, HA, size, moves,
    };
  }));
}

async function chrome(page) {
  return page.evaluate(() => ({
    count: document.querySelector('.ix-count').textContent,
    sorted: [...document.querySelectorAll('thead th')].map((th) => [th.textContent, th.getAttribute('aria-sort')]),
    hash: location.hash,
    lang: document.documentElement.lang,
    rowcount: document.querySelector('table').getAttribute('aria-rowcount'),
    drawn: document.querySelectorAll('tbody tr.ix-row').length,
  }));
}

// The stones of a position text ("x" black, "o" white, rows apart by "/") as the board
// page names them.
function positionNames(text) {
  const rows = text.split('/');
  const stones = new Map();
  rows.forEach((row, y) => [...row].forEach((c, x) => { if (c !== '.') stones.set(`${x},${y}`, c === 'x' ? 'black' : 'white'); }));
  return stoneNames(stones, rows.length, 'en');
}

const fileOf = (href) => fileURLToPath(href.replace(/#.*$/, ''));

for (const engine of chosen) {
  describe(`the site's index in ${engine}`, () => {
    let browser;
    let englishSite;
    before(async () => { browser = await engines[engine](); });
    after(async () => { await browser?.close(); });

    test('every row links to its board page or its record, with its words and its state', async () => {
      const site = (englishSite = testSite());
      const { page, problems } = await open(browser, join(site, 'HTML/Board/index.htm'), { height: 6000 });
      const rows = await rowsShown(page);
      const listed = new Set(rows.map((r) => r.name));
      const expected = readdirSync(join(site, 'SGF')).filter((f) => f.endsWith('.sgf') && f !== 'folder.sgf').map((f) => f.slice(0, -4));
      assert.deepEqual([...listed].sort(), expected.sort());
      for (const row of rows) {
        const board = existsSync(join(site, 'HTML/Board', `${row.name}.htm`));
        assert.equal(row.kind, board ? 'board' : 'record', row.name);
        assert.ok(row.note.startsWith(board ? 'board page' : 'record (SGF)'), `${row.name}: ${row.note}`);
        const target = fileOf(row.href);
        assert.equal(target, board ? join(site, 'HTML/Board', `${row.name}.htm`) : join(site, 'SGF', `${row.name}.sgf`));
        if (row.name !== 'gone') assert.ok(existsSync(target), `${row.name} links to ${target}`);
        // A problem's picture is its first position, and links there.
        const first = problemRecords.has(`${row.name}.sgf`);
        if (row.picture && board) assert.match(row.pictureHref, new RegExp(`#(game=\\d+&)?move=${first ? 0 : row.moves}$`));
        if (row.picture) assert.equal(row.picture.label, `${first ? 'first' : 'final'} position, ${row.moves} ${row.moves === '1' ? 'move' : 'moves'}`);
      }
      const byName = Object.fromEntries(rows.map((r) => [r.name, r]));
      for (const name of awkwardNames) assert.equal(byName[name].PB, 'Shusaku', name);
      assert.match(byName.gone.note, /could not be read/);
      assert.match(byName['littlego_not-an-sgf-file'].note, /no game found/);
      assert.match(byName.cut.note, /cut off/);
      assert.equal(byName.cut.PB, 'Cut Off');
      assert.equal(byName.big.moves, '100');
      assert.equal(byName['by hand'].PB, 'Shikshina Svetlana');
      // A record's words in another script than the page's carry their own lang.
      const cells = await page.evaluate(() => [...document.querySelectorAll('.ix-row td.ix-text, .ix-row .ix-game-link')]
        .map((e) => [e.textContent, e.getAttribute('lang')]));
      for (const [text, lang] of cells) assert.equal(lang, recordTextLang(text, 'en'), text);
      assert.ok(cells.some(([, lang]) => lang === 'ja'), 'some record has words in Japanese');
      assert.deepEqual(problems, []);
      await page.close();
    });

    // A problem's picture is its first position: its last is the answer.
    test('each picture is the board page\'s last position (a problem\'s first), and the words read as the board page reads them', async () => {
      const site = englishSite ?? testSite();
      const { page: index } = await open(browser, join(site, 'HTML/Board/index.htm'), { height: 6000 });
      const rows = await rowsShown(index);
      await index.close();
      const fields = { PB: 'Black', BR: 'Black rank', PW: 'White', WR: 'White rank', DT: 'Date', EV: 'Event', PC: 'Place', RE: 'Result', KM: 'Komi', HA: 'Handicap' };
      let compared = 0;
      for (const file of recordFiles) {
        const name = file.slice(0, -4);
        const games = rows.filter((r) => r.name === name && r.picture);
        if (games.length === 0) continue;
        const problem = problemRecords.has(file);
        const { page } = await open(browser, urlOf(join(site, 'HTML/Board', `${name}.htm`), problem ? '#replay' : ''));
        for (const [i, row] of games.entries()) {
          if (games.length > 1) {
            await page.evaluate((n) => {
              const choice = document.querySelector('.kv-game');
              choice.value = String(n);
              choice.dispatchEvent(new Event('change', { bubbles: true }));
            }, i);
            await settle(page);
          }
          await page.evaluate(() => document.querySelector('.kv-board-area, .kv-board')?.focus?.());
          if (!problem) await page.keyboard.press('End');
          await settle(page);
          const shown = await page.evaluate(() => ({
            stones: [...document.querySelectorAll('.kv-board [role=img]')].map((e) => e.getAttribute('aria-label')).sort(),
            info: Object.fromEntries([...document.querySelectorAll('.kv-info dt')].map((dt) => [dt.textContent, dt.nextElementSibling.textContent])),
            last: Number(document.querySelector('.kv-slider input')?.max ?? 0),
          }));
          assert.deepEqual(positionNames(row.picture.position), shown.stones, `${name}, game ${i + 1}`);
          for (const [field, label] of Object.entries(fields)) assert.equal(row[field], shown.info[label] ?? '', `${name}, game ${i + 1}: ${field}`);
          compared++;
        }
        await page.close();
      }
      assert.ok(compared >= recordFiles.length - 1);
    });

    test('the column headers sort, by mouse and by keys, ranks as ranks and dates as dates, kept in the address', async () => {
      const site = sortSite();
      const file = join(site, 'HTML/Board/index.htm');
      const { page, problems } = await open(browser, file);
      const column = async (key) => (await rowsShown(page)).map((r) => r[key]);
      const sortButton = (label, nth = 0) => page.evaluate(([l, n]) => {
        const buttons = [...document.querySelectorAll('thead button')].filter((b) => b.textContent === l);
        buttons[n].focus();
      }, [label, nth]);

      await sortButton('Rank');
      await page.keyboard.press('Enter');
      await settle(page);
      assert.deepEqual(await column('BR'), ['30k', '1k', '1d', '9d', '1p', '9p']);
      let state = await chrome(page);
      assert.equal(state.hash, '#sort=BR');
      assert.deepEqual(state.sorted.find(([t, s]) => s !== 'none' && s !== null), ['Rank', 'ascending']);
      await page.keyboard.press(' ');
      await settle(page);
      assert.deepEqual(await column('BR'), ['9p', '1p', '9d', '1d', '1k', '30k']);
      assert.equal((await chrome(page)).hash, '#sort=-BR');

      await page.evaluate(() => [...document.querySelectorAll('thead button')].find((b) => b.textContent === 'Date').click());
      await settle(page);
      assert.deepEqual(await column('DT'), ['1999-12-31', '2001', '2023', '2023-05', '2023-05-01,02', '']);

      // Filtering: typed into the box, in any script, accents or not.
      await page.focus('#ix-filter');
      for (const [typed, names] of [['emile', ['Émile Durand']], ['MÜLLER', ['Zoë Müller']], ['井山', ['井山裕太']], ['응씨', ['신진서']], ['open', ['Zoë Müller', 'Kim']], ['nobody', []]]) {
        await page.evaluate(() => { const box = document.querySelector('#ix-filter'); box.select(); });
        await page.keyboard.press('Backspace');
        await page.keyboard.type(typed);
        await settle(page);
        state = await chrome(page);
        assert.deepEqual((await rowsShown(page)).map((r) => r.PB).sort(), [...names].sort(), typed);
        assert.equal(state.count, `${names.length} of 6 games`);
        assert.equal(state.hash, `#sort=DT&q=${encodeURIComponent(typed)}`);
      }
      // The address opens the same view.
      const { page: again } = await open(browser, urlOf(file, '#sort=-DT&q=open'));
      assert.deepEqual((await rowsShown(again)).map((r) => r.PB), ['Zoë Müller', 'Kim']);
      assert.equal(await again.evaluate(() => document.querySelector('#ix-filter').value), 'open');
      await again.close();

      // Up and Down move between the rows' links.
      await page.evaluate(() => { const box = document.querySelector('#ix-filter'); box.value = ''; box.dispatchEvent(new Event('input')); });
      await settle(page);
      await page.evaluate(() => document.querySelector('tbody a.ix-game-link').focus());
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      const focused = await page.evaluate(() => document.activeElement.closest('tr').getAttribute('aria-rowindex'));
      assert.equal(focused, '4');
      assert.deepEqual(problems, []);
      await page.close();
    });

    test('the site\'s words in the language of its export, and the reader can switch', async () => {
      const site = testSite('japanese');
      const { page, problems } = await open(browser, join(site, 'HTML/Board/index.htm'));
      let state = await chrome(page);
      assert.equal(state.lang, 'ja');
      assert.ok(state.sorted.some(([t]) => t === '黒'));
      let rows = await rowsShown(page);
      assert.match(rows.find((r) => r.picture).picture.label, /^最終局面、\d+ 手$/);
      assert.match(state.count, /局$/);
      // The menu of languages, by keys alone: English is just above Japanese.
      await page.evaluate(() => document.querySelector('.ix-lang').focus());
      await page.keyboard.press('ArrowUp');
      await settle(page);
      state = await chrome(page);
      assert.equal(state.lang, 'en');
      assert.ok(state.sorted.some(([t]) => t === 'Black'));
      assert.equal(state.hash, '#lang=en');
      rows = await rowsShown(page);
      assert.match(rows.find((r) => r.picture).picture.label, /^final position, \d+ moves?$/);
      assert.deepEqual(problems, []);
      await page.close();
    });

    test('markup in any property or name stays text, and nothing runs', async () => {
      const site = hostileSite();
      const { page, problems } = await open(browser, join(site, 'HTML/Board/index.htm'), { height: 2000 });
      const rows = await rowsShown(page);
      assert.equal(rows.length, 3);
      const named = rows.find((r) => r.name === '<img src=x onerror=alert(3)>');
      assert.equal(named.PB, '<img src=x onerror="window.smuggled=1"><script>window.smuggled=2</script>');
      assert.equal(rows.find((r) => r.name === 'broken').PB, '</script><script>window.smuggled=4</script>');
      assert.equal(rows.find((r) => r.name === '"><svg onload=alert(1)>').PB, '"><iframe src=x>');
      const found = await page.evaluate(() => {
        const found = [];
        if (document.scripts.length !== 3) found.push(`${document.scripts.length} script elements`);
        for (const e of document.querySelectorAll('iframe, img, object, embed, svg, form, link, base, meta[http-equiv=refresh]')) found.push(`element ${e.tagName}`);
        for (const e of document.querySelectorAll('*')) for (const n of e.getAttributeNames()) if (n.startsWith('on')) found.push(`attribute ${n}`);
        if (window.smuggled !== undefined) found.push('a smuggled script ran');
        return [...found, ...window.policyViolations];
      });
      assert.deepEqual(found, []);
      assert.deepEqual(problems, []);
      await page.close();
    });

    test('thousands of records: only the rows in view are drawn, and scrolling brings the rest', async () => {
      const site = makeSite('thousands');
      const ear = readFileSync(join(records, 'littlego_ear-reddening-game.sgf'));
      for (let i = 0; i < 3000; i++) writeFileSync(join(site, 'SGF', `game-${String(i).padStart(4, '0')}.sgf`), ear);
      run(site, ['--index']);
      const { page, problems } = await open(browser, join(site, 'HTML/Board/index.htm'));
      let state = await chrome(page);
      assert.equal(state.rowcount, '3001');
      assert.ok(state.drawn < 60, `${state.drawn} rows drawn`);
      await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
      await settle(page);
      await settle(page);
      const rows = await rowsShown(page);
      assert.ok(rows.some((r) => r.name === 'game-2999'));
      state = await chrome(page);
      assert.ok(state.drawn < 60, `${state.drawn} rows drawn`);
      assert.deepEqual(problems, []);
      await page.close();
    });

    test('a site that asks for the first position shows it', async () => {
      const site = makeSite('problems');
      run(site, ['--name', 'problem'], Buffer.from('(;SZ[9]AB[cc][dd]AW[ee];B[ff];W[gg])'));
      writeFileSync(join(site, 'HTML/Board/index-first-position'), '');
      run(site, ['--index']);
      const { page } = await open(browser, join(site, 'HTML/Board/index.htm'));
      const [row] = await rowsShown(page);
      assert.equal(row.picture.label, 'first position, 2 moves');
      assert.deepEqual(positionNames(row.picture.position), ['C7 black', 'D6 black', 'E5 white']);
      assert.match(row.pictureHref, /#move=0$/);
      await page.close();
    });
  });
}

after(() => rmSync(scratch, { recursive: true, force: true }));
