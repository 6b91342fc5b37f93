// Taking a game elsewhere from the board pages kelvane-export writes, opened from disk in
// Chromium and Firefox ESR, headless: the address of a position (opening it, following the
// reader, a copied link), playing by itself, move numbers of the last moves, the page in
// a frame of another page; and in Chromium the files the page saves (the record's exact
// bytes, pictures of the position, opened again and looked at) and the kifu sheets it
// prints, read back from the PDF (its text and its pages' pixels) with poppler's tools.
//
// KELVANE_EXPORT names the kelvane-export to run (default: build/cli/kelvane-export).
// BOARD_ENGINES limits the engines (e.g. "chromium"); both run by default.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { boardSize, mainLine, play, pointOf, stoneNames } from './board-oracle.mjs';
import { chosen, engines, exporter, open, records, urlOf, whole } from './harness.mjs';



// The short game written for the tests: captures, a ko (moves 9, 12, 15), Black connecting
// at 17, then two answers to 17: White passes (the main line, Black passes at 19), or J1.
const koGame = 'kelvane_ko-fight-passes.sgf';

// A record large enough that the page draws its first view from the first part alone:
// 40,000 moves on one line, a comment on the last.
const longGame = () => {
  const letters = 'abcdefghijklmnopqrs';
  const moves = Array.from({ length: 40000 }, (_, i) => `;${i % 2 ? 'W' : 'B'}[${letters[(i * 7) % 19]}${letters[(i * 13 + Math.floor(i / 19)) % 19]}]`);
  return Buffer.from(`(;SZ[19]${moves.join('')}C[the last move])`);
};

let site;

function exportPage(name, record, language = 'english') {
  execFileSync(exporter, ['--name', name, '--language', language], { cwd: site, input: record });
  return join(site, 'HTML', 'Board', `${name}.htm`);
}

const exportRecord = (file, language) => exportPage(file.replace(/\.sgf$/, ''), readFileSync(join(records, file)), language);



const pause = (page, ms) => page.evaluate((t) => new Promise((done) => setTimeout(done, t)), ms);

// What a page (or a frame) shows, read through the DOM.
function shown(target) {
  return target.evaluate(() => {
    const text = (selector) => document.querySelector(selector)?.textContent ?? null;
    const slider = document.querySelector('.kv-slider input');
    return {
      status: text('.kv-status'),
      stones: [...document.querySelectorAll('.kv-board [role=img]')].map((e) => e.getAttribute('aria-label')).sort(),
      labels: [...document.querySelectorAll('.kv-board .kv-label')].map((e) => e.textContent).sort((a, b) => a - b),
      notices: [...document.querySelectorAll('.kv-notice')].map((e) => e.textContent),
      index: slider ? Number(slider.value) : null,
      hash: window.location.hash,
      history: window.history.length,
      message: text('.kv-announce'),
      play: text('.kv-play-button'),
      policy: window.policyViolations ?? [],
    };
  });
}

async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
  await pause(page, 0);
  return shown(page);
}

async function choose(page, selector, value) {
  await page.evaluate(([which, v]) => {
    const select = document.querySelector(which);
    select.value = v;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  }, [selector, value]);
  await pause(page, 0);
}

// Waits until the page's address is `hash` (the page writes it once the reader pauses).
async function addressBecomes(page, hash) {
  for (let i = 0; i < 100; i++) {
    const s = await shown(page);
    if (s.hash === hash) return s;
    await pause(page, 50);
  }
  return shown(page);
}

// Runs poppler's tools; their output as text.
const poppler = (tool, ...args) => execFileSync(tool, args, { encoding: 'utf8', maxBuffer: 64 << 20 });

// The words of a PDF's page with their boxes, from pdftotext -bbox.
function words(pdf, pageNumber) {
  const xhtml = poppler('pdftotext', '-bbox', '-f', String(pageNumber), '-l', String(pageNumber), pdf, '-');
  return [...xhtml.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
    .map(([, x0, y0, x1, y1, text]) => ({ x: (Number(x0) + Number(x1)) / 2, y: (Number(y0) + Number(y1)) / 2, text: text.replace(/&amp;/g, '&') }));
}

// The pixels of a PDF's page, rendered by pdftoppm: { width, height, data } (RGB).
function pixels(pdf, pageNumber, folder) {
  const prefix = join(folder, `page-${pageNumber}`);
  poppler('pdftoppm', '-r', '40', '-f', String(pageNumber), '-l', String(pageNumber), '-singlefile', pdf, prefix);
  const file = readFileSync(`${prefix}.ppm`);
  const header = file.toString('latin1', 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  return { width: Number(header[1]), height: Number(header[2]), data: file.subarray(header[0].length) };
}

// The figures a kifu sheet must hold, worked out from the record without the page's code:
// the moves of each, where the first move on each point of the figure was played, and the
// moves on points already used in it.
function expectedFigures(nodes, perFigure, width, height) {
  const moves = nodes.slice(1).filter((n) => n.B || n.W).map((n) => {
    const p = pointOf((n.B ?? n.W)[0].trim());
    return p && p[0] < width && p[1] < height && !(p[0] === 19 && p[1] === 19 && width <= 19) ? p : null;
  });
  const figures = [];
  for (let first = 1; first <= Math.max(moves.length, 1); first += perFigure) {
    const last = Math.min(moves.length, first + perFigure - 1);
    const numbered = new Map();
    const again = [];
    const passes = [];
    for (let n = first; n <= last; n++) {
      const p = moves[n - 1];
      if (!p) passes.push(n);
      else if (numbered.has(`${p}`)) again.push([n, numbered.get(`${p}`).n]);
      else numbered.set(`${p}`, { n, p });
    }
    figures.push({ first, last, numbered: [...numbered.values()], again, passes });
  }
  return figures;
}

for (const engine of chosen) {
  describe(engine, () => {
    let browser;

    before(async () => {
      browser = await engines[engine]();
      site = mkdtempSync(join(tmpdir(), 'kelvane-share-'));
      for (const folder of ['Board', 'TavlioEng', 'TavlioJpn']) mkdirSync(join(site, 'HTML', folder), { recursive: true });
    });

    after(async () => {
      await browser?.close();
      if (site) rmSync(site, { recursive: true, force: true });
    });

    test('the address opens the position it names, or the start with a note', async () => {
      const file = exportRecord(koGame);
      const twoGames = exportPage('two-games', Buffer.from('(;SZ[9];B[aa];W[bb])(;SZ[9]PB[Second];B[ee];W[cc];B[gg])'));
      // Nodes without a move: setup after the first position, a comment between moves.
      const between = exportPage('between', Buffer.from('(;SZ[9];AB[ii];B[aa];C[a comment, no move];W[bb])'));
      const long = exportPage('long', longGame());
      const cases = [
        [file, '', 'Start of the game', null],
        [file, '#move=0', 'Start of the game', null],
        [file, '#move=9', 'Move 9: Black C8', null],
        [file, '#move=17.1.0', 'Move 18: White passes', null],
        [file, '#move=17.1.1', 'Move 19: Black passes', null],
        [file, '#move=17.2.0', 'Move 18: White J1', null],
        [file, '#embed&move=12', 'Move 12: White B8', null],
        [file, '#move=20', 'Start of the game', /no position 20/],
        [file, '#move=17.3.0', 'Start of the game', /no position 17\.3\.0/],
        [file, '#move=9.0.1', 'Start of the game', /no position 9\.0\.1/],
        [file, '#move=%3Cb%3Ex', 'Start of the game', /no position <b>x/],
        [twoGames, '#game=2&move=2', 'Move 2: White C7', null],
        [between, '#move=1', 'Move 1: Black A9', null],
        [between, '#move=2', 'Move 2: White B8', null],
        [between, '#move=1.1.0', 'Setup', null],
        [between, '#move=0.1.0', 'Setup', null],
        [between, '#move=3', 'Start of the game', /no position 3/],
        [long, '#move=39999', 'Move 39999: Black ', null],
        [long, '#move=40001', 'Start of the game', /no position 40001/],
        [twoGames, '#game=3&move=1', 'Move 1: Black A9', /no game 3/],
      ];
      for (const [page, hash, status, note] of cases) {
        const { page: p, problems } = await open(browser, urlOf(page, hash));
        try {
          // A far position is worked out in slices while the page answers.
          let s = await shown(p);
          while (s.status === 'Working out the position…') {
            await pause(p, 100);
            s = await shown(p);
          }
          // At the end of the game the status goes on with its result.
          assert.ok(s.status.startsWith(status), `${hash}: ${s.status}`);
          if (note) assert.ok(s.notices.some((n) => note.test(n)), `${hash}: ${s.notices.join('|')}`);
          else assert.deepEqual(s.notices, [], hash);
          assert.deepEqual(problems, [], hash);
          assert.deepEqual(s.policy, [], hash);
        } finally {
          await p.close();
        }
      }
    });

    test('the address follows the reader without adding history, and opens the same position again', async () => {
      const file = exportRecord(koGame);
      const { page, problems } = await open(browser, urlOf(file, '#embed'));
      try {
        const start = await shown(page);
        await press(page, 'End');
        let s = await addressBecomes(page, '#embed&move=19');
        assert.equal(s.hash, '#embed&move=19');
        // The variation at move 17: White J1.
        await press(page, 'Home', 'PageDown', 'PageDown', 'ArrowLeft', 'ArrowLeft', 'ArrowDown', 'ArrowRight');
        s = await addressBecomes(page, '#embed&move=17.2.0');
        assert.equal(s.hash, '#embed&move=17.2.0');
        assert.equal(s.status, 'Move 18: White J1');
        assert.equal(s.history, start.history);
        const again = await open(browser, urlOf(file, s.hash));
        try {
          const t = await shown(again.page);
          assert.deepEqual([t.status, t.stones], [s.status, s.stones]);
          assert.deepEqual(again.problems, []);
        } finally {
          await again.page.close();
        }
        // An address typed while the page is open takes the reader there.
        await page.evaluate(() => { window.location.hash = '#move=9'; });
        await pause(page, 100);
        assert.equal((await shown(page)).status, 'Move 9: Black C8');
        // ... and the layout for frames comes and goes with its flag.
        const title = () => page.evaluate(() => getComputedStyle(document.querySelector('.kv-title')).display);
        assert.equal(await title(), 'block');
        await page.evaluate(() => { window.location.hash = '#embed&move=3'; });
        await pause(page, 100);
        assert.deepEqual([(await shown(page)).status, await title()], ['Move 3: Black A8', 'none']);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('Play and Pause, with the button and Space, stop where the game branches and at its end', async () => {
      const file = exportRecord(koGame);
      const { page, problems } = await open(browser, urlOf(file, '#move=14'));
      try {
        await choose(page, '.kv-speed', '400');
        let s = await press(page, ' ');
        assert.equal(s.play, 'Pause');
        assert.equal(s.message, 'Playing.');
        await pause(page, 2000);
        s = await shown(page);
        assert.equal(s.status, 'Move 17: Black B8');
        assert.equal(s.message, 'Stopped: the game branches here; choose a variation.');
        assert.equal(s.play, 'Play');
        // The button goes on from the branch along the chosen line, to the end.
        await page.click('.kv-play-button');
        await pause(page, 1500);
        s = await shown(page);
        assert.match(s.status, /^Move 19: Black passes/);
        assert.equal(s.message, 'Stopped: the end of the game.');
        // Space on the page plays and pauses; on the button it presses the button once.
        await page.evaluate(() => document.activeElement.blur());
        s = await press(page, 'Home', ' ');
        assert.equal(s.play, 'Pause');
        s = await press(page, ' ');
        assert.deepEqual([s.play, s.message], ['Play', 'Paused.']);
        const moved = s.index;
        await pause(page, 900);
        assert.equal((await shown(page)).index, moved);
        await page.focus('.kv-play-button');
        s = await press(page, ' ');
        assert.equal(s.play, 'Pause');
        s = await press(page, ' ');
        assert.equal(s.play, 'Play');
        const live = await page.evaluate(() => [document.querySelector('.kv-status').getAttribute('aria-live'), document.querySelector('.kv-announce').getAttribute('aria-live')]);
        assert.deepEqual(live, ['polite', 'polite']);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('move numbers on the stones of the last N moves', async () => {
      const file = exportRecord(koGame);
      const { page, problems } = await open(browser, urlOf(file, '#move=16'));
      try {
        await page.click('.kv-numbers .kv-check input');
        await pause(page, 0);
        // Every stone on the board that a move put there carries its number.
        assert.deepEqual((await shown(page)).labels, ['1', '2', '3', '4', '5', '6', '7', '10', '11', '13', '14', '15', '16']);
        const cases = [['1', ['16']], ['5', ['13', '14', '15', '16']], ['all', ['1', '2', '3', '4', '5', '6', '7', '10', '11', '13', '14', '15', '16']]];
        for (const [value, labels] of cases) {
          await choose(page, '.kv-numbers-last', value);
          assert.deepEqual((await shown(page)).labels, labels, value);
        }
        await page.click('.kv-numbers .kv-check input');
        await pause(page, 0);
        assert.deepEqual((await shown(page)).labels, []);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    // The frame as the README gives it to paste into a blog post: sandboxed, scripts allowed.
    test('in a frame of another page, and with #embed, the board and the controls fit the window', async () => {
      const file = exportRecord(koGame);
      const host = join(site, 'host.htm');
      const layout = (target) => target.evaluate(() => {
        const box = (selector) => {
          const r = document.querySelector(selector).getBoundingClientRect();
          return [Math.round(r.left), Math.round(r.top), Math.round(r.right), Math.round(r.bottom)];
        };
        return {
          embedded: document.documentElement.classList.contains('kv-embed'),
          title: getComputedStyle(document.querySelector('.kv-title')).display,
          size: [window.innerWidth, window.innerHeight],
          page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
          board: box('.kv-board'), play: box('.kv-play-button'), status: box('.kv-status'),
        };
      });
      const fits = (l, what) => {
        const [w, hgt] = l.size;
        assert.equal(l.embedded, true, what);
        assert.equal(l.title, 'none', what);
        assert.ok(l.page[0] <= w && l.page[1] <= hgt, `${what}: the page is ${l.page} in ${l.size}`);
        for (const name of ['board', 'play', 'status']) {
          const [left, top, right, bottom] = l[name];
          assert.ok(left >= 0 && top >= 0 && right <= w && bottom <= hgt, `${what}: ${name} at ${l[name]} in ${l.size}`);
        }
      };
      for (const [width, height] of [[320, 560], [640, 360], [900, 700]]) {
        writeFileSync(host, `<!DOCTYPE html><html><head><meta charset="utf-8"><title>A blog post</title></head><body style="margin:0">
<p>My game:</p><iframe src="${pathToFileURL(file).href}" width="${width}" height="${height}" title="A game of Go" style="border:0"
 sandbox="allow-scripts allow-downloads allow-modals" allow="clipboard-write"></iframe></body></html>`);
        const { page, problems } = await open(browser, pathToFileURL(host).href);
        try {
          await pause(page, 300);
          const frame = page.frames().find((f) => f.url().includes('/HTML/Board/'));
          await whole(frame, page);
          fits(await layout(frame), `a frame of ${width} by ${height}`);
          // Stepping in the frame moves its own address, never the host page's.
          await frame.evaluate(() => document.querySelector('.kv-forward').click());
          await pause(page, 500);
          assert.equal((await shown(frame)).status, 'Move 1: Black B9');
          assert.deepEqual(await page.evaluate(() => [document.title, window.location.hash, document.body.children.length]), ['A blog post', '', 2]);
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      }
      const { page, problems } = await open(browser, urlOf(file, '#embed'));
      try {
        for (const [width, height] of [[360, 640], [800, 450]]) {
          await (page.setViewportSize ? page.setViewportSize({ width, height }) : page.setViewport({ width, height }));
          await pause(page, 100);
          fits(await layout(page), `#embed in a window of ${width} by ${height}`);
        }
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('the new controls in both languages, each with a name', async () => {
      const cases = [
        ['english', ['Play', 'Print', 'Save picture (PNG)', 'Save picture (SVG)', 'Download record', 'Copy link'], 'Speed'],
        ['japanese', ['再生', '印刷', '画像を保存(PNG)', '画像を保存(SVG)', '棋譜をダウンロード', 'リンクをコピー'], '速さ'],
      ];
      for (const [language, buttons, speed] of cases) {
        const file = exportPage(`controls-${language}`, readFileSync(join(records, koGame)), language);
        const { page, problems } = await open(browser, urlOf(file));
        try {
          const found = await page.evaluate(() => ({
            buttons: [...document.querySelectorAll('.kv-play button, .kv-share button')].map((b) => b.textContent),
            speed: document.querySelector('.kv-speed').closest('label').querySelector('span').textContent,
            unlabelled: [...document.querySelectorAll('button, input, select')]
              .filter((e) => !(e.getAttribute('aria-label') || e.closest('label')?.textContent.trim() || e.textContent.trim()))
              .map((e) => e.outerHTML.slice(0, 80)),
          }));
          assert.deepEqual(found.buttons, buttons);
          assert.equal(found.speed, speed);
          assert.deepEqual(found.unlabelled, []);
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      }
    });

    test('the Print button draws the kifu sheets, which only print shows, and asks the browser to print', async () => {
      const { page, problems } = await open(browser, urlOf(exportRecord(koGame)));
      try {
        await page.evaluate(() => { window.print = () => { window.printAsked = true; }; });
        await choose(page, '.kv-figure-size', '50');
        await page.click('.kv-print-button');
        const sheets = await page.evaluate(() => {
          const block = document.querySelector('.kv-print');
          return {
            asked: window.printAsked === true, display: getComputedStyle(block).display,
            figures: [...block.querySelectorAll('.kv-figure h2')].map((e) => e.textContent),
            notes: block.querySelector('.kv-notes')?.textContent,
            numbers: block.querySelectorAll('.kv-diagram text[font-weight=bold]').length,
          };
        });
        assert.deepEqual(sheets, { asked: true, display: 'none', figures: ['Figure 1 (1–19)'], notes: '12 at 8, 15 at 9, 17 at 8, 18 pass, 19 pass', numbers: 14 });
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('markup in a record stays text on the printed sheets', async () => {
      const record = '(;SZ[9]PB[<img src=x onerror="window.smuggled=1">]C[<script>window.smuggled=2</script>];B[ee]C[<b onclick="x()">bold</b>])';
      const { page, problems } = await open(browser, urlOf(exportPage('hostile-print', Buffer.from(record))));
      try {
        await page.evaluate(() => { window.print = () => {}; });
        await page.click('.kv-print-button');
        const sheets = await page.evaluate(() => {
          const block = document.querySelector('.kv-print');
          return {
            text: block.textContent,
            elements: [...block.querySelectorAll('img, script, b, iframe, a')].length,
            handlers: [...block.querySelectorAll('*')].filter((e) => e.getAttributeNames().some((n) => n.startsWith('on'))).length,
            smuggled: window.smuggled ?? null,
          };
        });
        for (const text of ['<img src=x onerror="window.smuggled=1">', '<script>window.smuggled=2</script>', '<b onclick="x()">bold</b>']) {
          assert.ok(sheets.text.includes(text), text);
        }
        assert.deepEqual([sheets.elements, sheets.handlers, sheets.smuggled], [0, 0, null]);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    if (engine !== 'chromium') return;

    test('Download record saves the record\'s exact bytes as NAME.sgf', async () => {
      // Large records, whose first part (before the page's script) ends between moves, and
      // inside a character of a long comment in UTF-8 and in Shift-JIS (囲碁 as 88 CD 8C E9).
      const made = {
        long: longGame(),
        'cut-utf8': Buffer.from(`(;SZ[19];B[pd]C[${'囲碁'.repeat(10000)}])`),
        'cut-shiftjis': Buffer.from(`(;SZ[19]GN[a];B[pd]C[${'\x88\xCD\x8C\xE9'.repeat(15000)}])`, 'latin1'),
      };
      for (const [name, record] of Object.entries(made)) exportPage(name, record);
      for (const file of [koGame, 'sabakisgf_nihon-kiin_shiftjis-noCA.sgf', 'libsgfc_encoding-utf16-withbom.sgf', 'littlego_blood-vomiting-game_crlf.sgf', ...Object.keys(made)]) {
        const name = file.replace(/\.sgf$/, '');
        const { page, problems } = await open(browser, urlOf(made[file] ? join(site, 'HTML', 'Board', `${name}.htm`) : exportRecord(file)));
        try {
          const [download] = await Promise.all([page.waitForEvent('download'), page.click('.kv-download')]);
          assert.equal(download.suggestedFilename(), `${name}.sgf`);
          const saved = join(site, 'saved.sgf');
          await download.saveAs(saved);
          assert.ok(readFileSync(saved).equals(readFileSync(join(site, 'SGF', `${name}.sgf`))), file);
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      }
    });

    test('Save picture saves the position shown as PNG and SVG, which open and show its stones', async () => {
      const file = koGame;
      const nodes = mainLine(readFileSync(join(records, file), 'utf8'));
      const [width, height] = boardSize(nodes[0]);
      const { page, problems } = await open(browser, urlOf(exportRecord(file), '#move=13'));
      try {
        const expected = play(nodes, 13, width, height).stones;
        for (const kind of ['png', 'svg']) {
          const [download] = await Promise.all([page.waitForEvent('download'), page.click(`.kv-save-${kind}`)]);
          assert.equal(download.suggestedFilename(), `kelvane_ko-fight-passes-13.${kind}`);
          const saved = join(site, `picture.${kind}`);
          await download.saveAs(saved);
          const viewer = await browser.newPage();
          try {
            // The file opened as a document of its own: a picture, not an error.
            await viewer.goto(pathToFileURL(saved).href);
            assert.equal(await viewer.evaluate(() => (document.querySelector('img') ?? document.documentElement).tagName.toLowerCase()), kind === 'png' ? 'img' : 'svg');
            assert.equal(await viewer.evaluate(() => document.querySelector('parsererror')), null);
            // The picture as the browser draws it: the colour a little off the middle of each point.
            const data = `data:image/${kind === 'png' ? 'png' : 'svg+xml'};base64,${readFileSync(saved).toString('base64')}`;
            await viewer.goto('about:blank');
            const colours = await viewer.evaluate(async ([w, h, url]) => {
              const source = new Image();
              source.src = url;
              await source.decode();
              const canvas = document.createElement('canvas');
              canvas.width = source.naturalWidth;
              canvas.height = source.naturalHeight;
              const context = canvas.getContext('2d');
              context.drawImage(source, 0, 0);
              const unit = canvas.width / ((w - 1) * 24 + 2 * 43.2);
              const out = {};
              for (let y = 0; y < h; y++) {
                for (let x = 0; x < w; x++) {
                  // A little off the middle, clear of a mark on the last move.
                  const [r, g, b] = context.getImageData(Math.round((43.2 + x * 24 + 7) * unit), Math.round((43.2 + y * 24 + 7) * unit), 1, 1).data;
                  const tone = r + g + b < 150 ? 'black' : r > 230 && g > 230 && b > 230 ? 'white' : 'board';
                  if (tone !== 'board') out[`${x},${y}`] = tone;
                }
              }
              return out;
            }, [width, height, data]);
            assert.deepEqual(colours, Object.fromEntries([...expected].sort()), kind);
          } finally {
            await viewer.close();
          }
        }
        assert.equal((await shown(page)).message, 'Saved as kelvane_ko-fight-passes-13.svg.');
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('Copy link puts the address of the position shown on the clipboard', async () => {
      const context = await browser.newContext();
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const file = exportRecord(koGame);
      const page = await context.newPage();
      try {
        await page.goto(urlOf(file, '#move=17.2.0'));
        await whole(page, page);
        await press(page, 'ArrowLeft');
        await page.click('.kv-copy-link');
        await pause(page, 100);
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(copied, urlOf(file, '#move=17'));
        assert.equal((await shown(page)).message, 'The link to this position is copied.');
      } finally {
        await context.close();
      }
    });

    // Kifu sheets, printed to PDF on A4 and Letter: a figure a page, its title, the numbers
    // on their points, the notes, the comments, the count of variations; nothing of the
    // screen's controls; black and white only.
    const printed = [
      { file: koGame, perFigure: '100', language: 'english', titles: ['Figure 1 (1–19)'],
        texts: ['12 at 8', '15 at 9', '17 at 8', '18 pass', '19 pass', 'One variation is not printed.', 'Move 9', 'Black takes the ko.', 'Start', 'Kuro', 'Club evening'] },
      { file: koGame, perFigure: '50', language: 'japanese', titles: ['第1譜（1–19）'],
        texts: ['12 コウ取る（8）', '15 コウ取る（9）', '17（8の所）', '18 パス', '19 パス', '変化1通りは印刷していません。', '第9手', '開始局面', 'コミ'] },
      { file: 'littlego_blood-vomiting-game_crlf.sgf', perFigure: '100', language: 'english', titles: ['Figure 1 (1–100)', 'Figure 2 (101–200)', 'Figure 3 (201–246)'], texts: [] },
      { file: 'littlego_ear-reddening-game.sgf', perFigure: 'all', language: 'english', titles: ['Figure 1 (1–325)'], texts: ['43 at 33'] },
      { file: 'littlego_ear-reddening-game.sgf', perFigure: '50', language: 'english',
        titles: [1, 51, 101, 151, 201, 251, 301].map((f, i) => `Figure ${i + 1} (${f}–${Math.min(f + 49, 325)})`), texts: [] },
      { file: 'sabakisgf_complex_ogs-relay.sgf', perFigure: '100', language: 'english', titles: ['Figure 1 (1–100)', 'Figure 2 (101–186)'], texts: ['variations are not printed.'] },
    ];
    const controlWords = ['Print and share', 'Save picture', 'Download record', 'Copy link', 'Speed', 'Text encoding', 'Move numbers', 'Captures', '印刷と共有', '速さ', '文字コード'];

    for (const { file, perFigure, language, titles, texts } of printed) {
      test(`kifu sheets of ${file}, figures of ${perFigure}, ${language}`, async () => {
        const text = readFileSync(join(records, file), 'latin1');
        const nodes = mainLine(text);
        const [width, height] = boardSize(nodes[0]);
        const figures = expectedFigures(nodes, perFigure === 'all' ? Infinity : Number(perFigure), width, height);
        const { page, problems } = await open(browser, urlOf(exportRecord(file, language)));
        const folder = mkdtempSync(join(site, 'pdf-'));
        try {
          await choose(page, '.kv-figure-size', perFigure);
          // The Print button draws the sheets and asks the browser to print.
          await page.evaluate(() => { window.print = () => { window.printAsked = true; }; });
          await page.click('.kv-print-button');
          assert.equal(await page.evaluate(() => window.printAsked), true);
          for (const format of ['A4', 'Letter']) {
            const pdf = join(folder, `${format}.pdf`);
            await page.pdf({ path: pdf, format });
            const pages = Number(poppler('pdfinfo', pdf).match(/^Pages:\s+(\d+)/m)[1]);
            const pageTexts = Array.from({ length: pages }, (_, i) => poppler('pdftotext', '-f', String(i + 1), '-l', String(i + 1), pdf, '-').replace(/\s+/g, ' '));
            const all = pageTexts.join(' ');
            // Each figure starts a page of its own, its whole diagram on it.
            const starts = titles.map((title) => pageTexts.findIndex((p) => p.includes(title)));
            assert.ok(starts.every((s, i) => s >= 0 && (i === 0 || s > starts[i - 1])), `${format}: figures on pages ${starts}`);
            for (const t of texts) assert.ok(all.includes(t), `${format}: "${t}" is printed`);
            for (const w of controlWords) assert.ok(!all.includes(w), `${format}: "${w}" is printed`);
            if (language === 'english') {
              for (const [k, figure] of figures.entries()) {
                // The numbers on the diagram, where the figure's moves were played: each
                // number's middle at its point, from the coordinates printed around it.
                const all = words(pdf, starts[k] + 1);
                const letters = [...'ABCDEFGHJKLMNOPQRST'].slice(0, width);
                // The top row of coordinates: the highest line that holds every letter.
                const top = all.filter((w) => w.text === 'A').map((a) => a.y).sort((a, b) => a - b)
                  .find((y) => letters.every((l) => all.some((w) => w.text === l && Math.abs(w.y - y) < 2)));
                const columns = letters.map((l) => all.find((w) => w.text === l && Math.abs(w.y - top) < 2));
                const cell = (columns.at(-1).x - columns[0].x) / (width - 1);
                const rowWords = all.filter((w) => /^\d+$/.test(w.text) && w.x < columns[0].x - cell / 2 && w.y > top);
                const rowY = (y) => rowWords.find((w) => w.text === String(height - y))?.y;
                for (const { n, p } of figure.numbered) {
                  const [x, y] = p;
                  const word = all.find((w) => w.text === String(n) && Math.abs(w.x - columns[x].x) < cell / 2 && Math.abs(w.y - rowY(y)) < cell / 2);
                  assert.ok(word, `${format}: ${n} on ${'ABCDEFGHJKLMNOPQRST'[x]}${height - y} in figure ${k + 1}`);
                }
                for (const [n, at] of figure.again) assert.ok(pageTexts[starts[k]].includes(`${n} at ${at}`), `${format}: ${n} at ${at}`);
                for (const n of figure.passes) assert.ok(pageTexts[starts[k]].includes(`${n} pass`), `${format}: ${n} pass`);
              }
            }
            // Black and white: every pixel of every page is grey.
            for (let p = 1; p <= pages; p++) {
              const { data } = pixels(pdf, p, folder);
              let coloured = 0;
              for (let i = 0; i < data.length; i += 3) if (Math.max(data[i], data[i + 1], data[i + 2]) - Math.min(data[i], data[i + 1], data[i + 2]) > 24) coloured++;
              assert.equal(coloured, 0, `${format}: page ${p} has ${coloured} coloured pixels`);
            }
          }
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      });
    }

    test('printing from the browser\'s own menu gives the sheets too', async () => {
      const { page, problems } = await open(browser, urlOf(exportRecord(koGame)));
      try {
        const pdf = join(site, 'menu.pdf');
        await page.pdf({ path: pdf, format: 'A4' });
        assert.match(poppler('pdftotext', pdf, '-').replace(/\s+/g, ' '), /Figure 1 \(1–19\).*12 at 8/);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });
  });
}
