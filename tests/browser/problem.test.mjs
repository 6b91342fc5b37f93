// Problems on the board pages kelvane-export writes, in Chromium and Firefox ESR from
// file://: a problem opens in Solve with nothing of its answer showing, cropped to its
// part of the board; the reader plays by click and by keys alone (360 px wide and on a
// desktop), the opponent replies, the verdict and the line's comment come at the line's
// end through a live region; the Solve / Replay switch and its address; a collection's
// previous and next; a frame telling its host page; hostile trees; and a tree of a
// hundred thousand nodes, whose long tasks are reported (never judged by their time).
//
// KELVANE_EXPORT names the kelvane-export to run (default: build/cli/kelvane-export).
// BOARD_ENGINES limits the engines (e.g. "chromium"); both run by default.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chosen, engines, exporter, open, settle, urlOf, whole } from './harness.mjs';

const problems = resolve(dirname(fileURLToPath(import.meta.url)), '../data/problems');
let site;

function exportPage(name, record) {
  execFileSync(exporter, ['--name', name, '--language', 'english'], { cwd: site, input: record });
  return join(site, 'HTML', 'Board', `${name.split('.')[0]}.htm`);
}
const exportProblem = (file) => exportPage(file, readFileSync(join(problems, file)));

const pause = (page, ms) => page.evaluate((t) => new Promise((done) => setTimeout(done, t)), ms);

// What the problem's view shows.
function shown(target) {
  return target.evaluate(() => {
    const text = (selector) => document.querySelector(selector)?.textContent ?? null;
    const svg = document.querySelector('.kv-board');
    return {
      solving: document.querySelector('.kv-mode [aria-pressed="true"]')?.textContent ?? null,
      problem: !!document.querySelector('.kv-problem'),
      toPlay: text('.kv-to-play'),
      message: text('.kv-problem-message'),
      live: document.querySelector('.kv-problem-message')?.getAttribute('aria-live') ?? null,
      comment: text('.kv-comment'),
      labels: [...document.querySelectorAll('.kv-board .kv-label')].map((e) => e.textContent),
      stones: [...document.querySelectorAll('.kv-board [role=img]')].map((e) => e.getAttribute('aria-label')).sort(),
      viewBox: svg?.getAttribute('viewBox') ?? null,
      hash: window.location.hash,
      readBy: text('.kv-read-by'),
      collection: text('.kv-collection span'),
      elements: document.querySelectorAll('.kv-comment img, .kv-comment script, .kv-comment b, img[src="x"]').length,
    };
  });
}

// Clicks the board at point `name` ("ab"), as a click there would.
function clickAt(target, name) {
  return target.evaluate((v) => {
    const svg = document.querySelector('.kv-board');
    const r = svg.getBoundingClientRect();
    const b = svg.viewBox.baseVal;
    const at = (i) => 24 * 1.8 + i * 24;
    const clientX = r.left + ((at(v.charCodeAt(0) - 97) - b.x) / b.width) * r.width;
    const clientY = r.top + ((at(v.charCodeAt(1) - 97) - b.y) / b.height) * r.height;
    svg.dispatchEvent(new MouseEvent('click', { clientX, clientY, bubbles: true }));
  }, name);
}

const button = (target, label) => target.evaluate((l) => [...document.querySelectorAll('.kv-problem button, .kv-mode button')].find((b) => b.textContent === l).click(), label);

for (const engine of chosen) {
  describe(engine, () => {
    let browser;

    before(async () => {
      browser = await engines[engine]();
      site = mkdtempSync(join(tmpdir(), 'kelvane-problem-'));
      for (const folder of ['Board', 'TavlioEng', 'TavlioJpn']) mkdirSync(join(site, 'HTML', folder), { recursive: true });
    });

    after(async () => {
      await browser?.close();
      if (site) rmSync(site, { recursive: true, force: true });
    });

    test('a problem opens in Solve, cropped, with nothing of its answer showing, and is solved by clicks', async (t) => {
      const { page, problems: seen } = await open(browser, exportProblem('comment-en.sgf'), { width: 1200, height: 800 });
      try {
        await settle(page);
        const start = await shown(page);
        assert.equal(start.solving, 'Solve');
        assert.equal(start.toPlay, 'Black to play');
        assert.deepEqual(start.labels, [], 'no variation letters');
        assert.equal(start.comment, 'Black to play. Problem 1.', 'the problem\'s own words, no comment from the tree');
        assert.equal(start.stones.length, 4);
        assert.notEqual(start.viewBox.split(' ')[3], start.viewBox.split(' ')[2], 'the top of the board alone');
        assert.equal(start.readBy, 'Read from the record: answers marked by comments.');
        assert.equal(start.live, 'polite');
        // A real click on A8, then after White's reply, B9.
        const [x, y] = await page.evaluate(() => {
          const svg = document.querySelector('.kv-board');
          const r = svg.getBoundingClientRect();
          const b = svg.viewBox.baseVal;
          return [r.left + ((24 * 1.8 - b.x) / b.width) * r.width, r.top + ((24 * 1.8 + 24 - b.y) / b.height) * r.height];
        });
        await page.mouse.click(x, y);
        await pause(page, 900);
        assert.equal((await shown(page)).message, 'White answers B8.');
        await clickAt(page, 'ba');
        await pause(page, 200);
        const end = await shown(page);
        assert.equal(end.message, 'You: Black B9. Right!');
        assert.equal(end.comment, "Correct. It's a ko, but not the best result for White.");
        // Retry, then a move outside the tree: wrong at once.
        await button(page, 'Retry');
        await clickAt(page, 'ha');
        await settle(page);
        assert.equal((await shown(page)).message, 'You: Black H9. Wrong: that move is not in the problem.');
        await button(page, 'Take back');
        await button(page, 'Show the answer');
        await pause(page, 2000);
        assert.equal((await shown(page)).message, 'The answer, move by move. Right!');
        // Replay: the record as a game, and the address keeps the choice.
        await button(page, 'Replay');
        await settle(page);
        const replay = await shown(page);
        assert.equal(replay.solving, 'Replay');
        assert.equal(replay.hash, '#replay');
        // The site's index shows the problem's first position and, where the browser shares
        // a file:// page's storage with the site's other pages, that it was solved.
        await page.goto(pathToFileURL(join(site, 'HTML', 'Board', 'index.htm')).href);
        await whole(page);
        const row = await page.evaluate(() => {
          const tr = [...document.querySelectorAll('.ix-row')].find((r) => r.querySelector('.ix-game-link').textContent === 'comment-en');
          return { note: tr.querySelector('.ix-note').textContent, picture: tr.querySelector('canvas').getAttribute('aria-label') };
        });
        assert.match(row.picture, /^first position/);
        if (engine === 'chromium') assert.match(row.note, /solved$/);
        t.diagnostic(`${engine}: the index row of a problem solved from file:// says "${row.note}"`);
        assert.deepEqual(seen, []);
      } finally {
        await page.close();
      }
    });

    test('keys alone, 360 px wide: a cursor, Enter and Space, outlawed moves and a forced reply', async () => {
      const { page, problems: seen } = await open(browser, exportProblem('token.sgf'), { width: 360, height: 640 });
      try {
        await settle(page);
        const press = async (...keys) => { for (const key of keys) await page.keyboard.press(key); };
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= 360, `the page is ${width} px wide`);
        // The cursor starts in the middle of the problem's part (E7 of a crop to row 5).
        await press('ArrowLeft');
        const where = await page.evaluate(() => document.querySelector('.kv-hint').textContent);
        assert.match(where, /^[A-J]\d/);
        // To B9 (NOTTHIS): refused; to B8: played, a CHOICE reply follows.
        for (let i = 0; i < 8; i++) await press('ArrowUp', 'ArrowLeft');
        await press('ArrowRight', 'Enter');
        await settle(page);
        assert.equal((await shown(page)).message, 'Not this move: try another.');
        await press('ArrowDown', ' ');
        await pause(page, 900);
        const reply = (await shown(page)).message;
        assert.ok(['White answers B9.', 'White answers A8.'].includes(reply), reply);
        // The other point of the two answers it.
        await press(...(reply.endsWith('B9.') ? ['ArrowLeft'] : ['ArrowUp']), 'Enter');
        await settle(page);
        assert.match((await shown(page)).message, /Right!$/);
        assert.deepEqual(seen, []);
      } finally {
        await page.close();
      }
    });

    test('in a frame, the host page hears the verdict', async () => {
      const file = exportProblem('comment-ja.sgf');
      const host = join(site, 'host.htm');
      writeFileSync(host, `<!DOCTYPE html><html><head><meta charset="utf-8"><title>Daily problem</title></head><body>
<iframe src="${pathToFileURL(file).href}" width="600" height="500" title="Problem" sandbox="allow-scripts"></iframe></body></html>`);
      const { page, problems: seen } = await open(browser, pathToFileURL(host).href);
      try {
        await page.evaluate(() => { window.heard = []; window.addEventListener('message', (e) => window.heard.push(e.data)); });
        await pause(page, 300);
        const frame = page.frames().find((f) => f.url().includes('/HTML/Board/'));
        await whole(frame, page);
        await clickAt(frame, 'ba');
        await pause(page, 900);
        await button(frame, 'Retry');
        await clickAt(frame, 'bb');
        await pause(page, 900);
        await clickAt(frame, 'ab');
        await pause(page, 200);
        assert.deepEqual(await page.evaluate(() => window.heard), [
          { type: 'kelvane-problem', result: 'failed', game: 1, title: 'comment-ja' },
          { type: 'kelvane-problem', result: 'solved', game: 1, title: 'comment-ja' },
        ]);
        assert.deepEqual(seen, []);
      } finally {
        await page.close();
      }
    });

    test('a collection, #solve on a game, and a hostile tree', async () => {
      const collection = '(;GM[1]SZ[9]AB[cc]AW[dd]C[Black to play];B[bb]C[Correct])(;GM[1]SZ[9]AB[ee]AW[ff]C[Black to play];B[gg]C[Correct])';
      let { page, problems: seen } = await open(browser, exportPage('set.sgf', collection));
      try {
        assert.equal((await shown(page)).collection, 'Problem 1 of 2');
        await button(page, 'Next problem');
        await settle(page);
        assert.equal((await shown(page)).collection, 'Problem 2 of 2');
        assert.deepEqual(seen, []);
      } finally {
        await page.close();
      }
      ({ page, problems: seen } = await open(browser, urlOf(exportPage('game.sgf', '(;GM[1]SZ[19];B[pd];W[dp];B[pp](;W[dd])(;W[dc]C[Wrong]))'), '#solve')));
      try {
        assert.equal((await shown(page)).solving, 'Solve');
        assert.deepEqual(seen, []);
      } finally {
        await page.close();
      }
      ({ page, problems: seen } = await open(browser, exportProblem('hostile.sgf')));
      try {
        await clickAt(page, 'aa'); // suicide
        await settle(page);
        assert.equal((await shown(page)).message, 'That move would be suicide.');
        await clickAt(page, 'bb');
        await settle(page);
        const end = await shown(page);
        assert.equal(end.comment, '<img src=x onerror=alert(1)> Correct');
        assert.equal(end.elements, 0);
        assert.deepEqual(seen, []);
      } finally {
        await page.close();
      }
    });

    // Print to PDF, as the kifu sheets are tested (Chromium's print to PDF alone).
    test('problem sheets: six diagrams a page, numbered, then the answers', { skip: engine !== 'chromium' }, async () => {
      let record = '';
      for (let i = 0; i < 8; i++) {
        const p = 'cdefghij'[i];
        record += `(;GM[1]SZ[19]AB[${p}c][dd]AW[ee][${p}e]C[${i === 7 ? 'White' : 'Black'} to play]${i === 7 ? 'PL[W]' : ''}(;${i === 7 ? 'W' : 'B'}[bb]C[Correct])(;${i === 7 ? 'W' : 'B'}[ba]C[Wrong]))`;
      }
      const { page, problems: seen } = await open(browser, exportPage('sheets.sgf', record));
      const folder = mkdtempSync(join(site, 'pdf-'));
      try {
        await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
        for (const format of ['A4', 'Letter']) {
          const pdf = join(folder, `${format}.pdf`);
          await page.pdf({ path: pdf, format });
          const pages = Number(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }).match(/^Pages:\s+(\d+)/m)[1]);
          const pageTexts = Array.from({ length: pages }, (_, i) => execFileSync('pdftotext', ['-f', String(i + 1), '-l', String(i + 1), pdf, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' '));
          assert.equal(pages, 4, format);
          for (let i = 1; i <= 6; i++) assert.ok(pageTexts[0].includes(`${i}. Black to play`), `${format}: problem ${i} on the first page`);
          assert.ok(pageTexts[1].includes('7. Black to play') && pageTexts[1].includes('8. White to play'), format);
          assert.ok(pageTexts[2].startsWith('Answers') || pageTexts[2].includes('Answers'), format);
          assert.ok(!pageTexts.slice(0, 2).join(' ').includes('Answers'), `${format}: no answer before the answers' pages`);
          for (const word of ['Retry', 'Show the answer', 'Solve']) assert.ok(!pageTexts.join(' ').includes(word), `${format}: "${word}" is printed`);
        }
        assert.deepEqual(seen, []);
      } finally {
        await page.close();
      }
    });

    test('a tree of a hundred thousand nodes opens and answers', async (t) => {
      let record = '(;GM[1]SZ[19]AB[aa]AW[ba]C[Black to play]';
      for (let i = 0; i < 25000; i++) record += `(;B[${'cdefghijk'[i % 9]}${'cdefghijk'[Math.floor(i / 9) % 9]}];W[pp];B[qq];W[rr]${i === 24999 ? 'C[Correct]' : ''})`;
      const file = exportPage('big.sgf', record + ')');
      const watch = () => {
        window.longTasks = [];
        try {
          new PerformanceObserver((list) => { for (const e of list.getEntries()) window.longTasks.push(Math.round(e.duration)); }).observe({ type: 'longtask', buffered: true });
        } catch {
          window.longTasks = null; // an engine without long tasks
        }
      };
      // The same record replayed, as the baseline: the page's own reading of the record.
      const baseline = await browser.newPage();
      try {
        await (baseline.addInitScript ? baseline.addInitScript(watch) : baseline.evaluateOnNewDocument(watch));
        await baseline.goto(urlOf(file, '#replay'));
        await whole(baseline);
        await pause(baseline, 500);
        t.diagnostic(`long tasks while opening it to replay: ${JSON.stringify(await baseline.evaluate(() => window.longTasks))}`);
      } finally {
        await baseline.close();
      }
      const page = await browser.newPage();
      try {
        await (page.addInitScript ? page.addInitScript(watch) : page.evaluateOnNewDocument(watch));
        await page.goto(pathToFileURL(file).href);
        await whole(page);
        await page.waitForFunction(() => document.querySelector('.kv-read-by'), ...(page.setViewportSize ? [null, { timeout: 60000 }] : [{ timeout: 60000 }]));
        const opened = await page.evaluate(() => window.longTasks && [...window.longTasks]);
        await clickAt(page, 'cc');
        await pause(page, 900);
        const message = (await shown(page)).message;
        const answered = await page.evaluate(() => window.longTasks && [...window.longTasks]);
        t.diagnostic(`long tasks while opening it to solve: ${JSON.stringify(opened)}; after a move: ${JSON.stringify(answered?.slice(opened?.length ?? 0))}`);
        assert.equal(message, 'White answers Q4.');
      } finally {
        await page.close();
      }
    });
  });
}
