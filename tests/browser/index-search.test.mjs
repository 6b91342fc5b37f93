// The index's position search in Chromium and Firefox ESR, from disk, by keys alone: a
// position drawn on the search board finds the games that played it, a hit leads to its
// move on the game's board page, and that page's "Find this position" opens the index
// with the position drawn and found.
//
// KELVANE_EXPORT names the kelvane-export to run (default: build/cli/kelvane-export).
// BOARD_ENGINES limits the engines (e.g. "chromium"); both run by default.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chosen, engines, exporter, open, whole } from './harness.mjs';

const site = mkdtempSync(join(tmpdir(), 'kelvane-search-'));
after(() => rmSync(site, { recursive: true, force: true }));
for (const folder of ['games', 'HTML/Board', 'HTML/TavlioEng']) mkdirSync(join(site, folder), { recursive: true });
// The 3-3 invasion under a 4-4 stone, in two corners and with the colours swapped; and
// games that never play it.
const records = {
  'upper left': '(;GM[1]SZ[19]PB[Ann]RE[B+R];B[dd];W[pp];B[pd];W[cc];B[dc];W[cd])',
  'lower right': '(;GM[1]SZ[19]PB[Bea]RE[W+2.5];B[pd];W[dp];B[pp];W[qq];B[qp];W[pq])',
  swapped: '(;GM[1]SZ[19]PB[Cy]RE[W+R];B[pp];W[dd];B[cc];W[cd])',
  other: '(;GM[1]SZ[19]PB[Dee];B[jj];W[kk])',
  small: '(;GM[1]SZ[9]PB[Eve];B[cc];W[dd])',
};
const files = Object.entries(records).map(([name, text]) => {
  const file = join(site, 'games', `${name}.sgf`);
  writeFileSync(file, text);
  return file;
});
execFileSync(exporter, files, { cwd: site, stdio: 'pipe' });
const index = join(site, 'HTML/Board/index.htm');

// Presses Tab (Shift+Tab when `back`) until `matches` (run in the page) holds for the
// focused element.
async function tabTo(page, matches, limit = 120, back = false) {
  for (let i = 0; i < limit; i++) {
    if (await page.evaluate(matches)) return;
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
  }
  assert.fail(`not reached by Tab: ${matches}`);
}

const status = (page) => page.evaluate(() => document.querySelector('.ix-search-status').textContent);

async function waitFor(page, check, what) {
  for (let i = 0; i < 400; i++) {
    if (await page.evaluate(check).catch(() => false)) return; // false while the page changes
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  assert.fail(`waited in vain for ${what}: ${await page.evaluate(() => location.href)}`);
}

for (const engine of chosen) {
  describe(`the index's position search in ${engine}`, () => {
    let browser;
    after(() => browser?.close());

    test('a position drawn by keys finds its games, and a hit leads to its move', async () => {
      browser ??= await engines[engine]();
      const { page, problems } = await open(browser, index, { width: 1300, height: 1400 });
      await tabTo(page, () => document.activeElement?.getAttribute('role') === 'gridcell');
      // White's stone on the 3-3 point, Black's on the 4-4 point, of the upper left corner.
      for (const key of ['ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowRight', 'w', 'ArrowDown', 'ArrowRight', 'b']) {
        await page.keyboard.press(key);
      }
      await waitFor(page, () => /^2 games/.test(document.querySelector('.ix-search-status').textContent), 'two games');
      const shown = await page.evaluate(() => [...document.querySelectorAll('a.ix-game-link')].map((a) => [a.textContent, a.getAttribute('href')]));
      assert.deepEqual(shown.sort(), [['lower right', 'lower%20right.htm#move=4'], ['upper left', 'upper%20left.htm#move=4']]);
      assert.match(await page.evaluate(() => location.hash), /pat=19:0,0:(\.{9}\/){2}\.\.o\.{6}\/\.\.\.x\.{5}\//);
      // Both games went on with Black's hane on the same point: one letter, both results.
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.ix-search-next li')].map((li) => li.textContent)),
        ['A: 2 (Black won 1, White won 1)']);
      // With the colours either way, the swapped game too.
      await tabTo(page, () => document.activeElement?.id === 'ix-search-swap', 10, true);
      await page.keyboard.press(' ');
      await waitFor(page, () => /^3 games/.test(document.querySelector('.ix-search-status').textContent), 'three games');
      // The text filter narrows the hits.
      await tabTo(page, () => document.activeElement?.id === 'ix-filter', 20, true);
      await page.keyboard.type('Bea');
      await waitFor(page, () => document.querySelectorAll('a.ix-game-link').length === 1, 'one row');
      await tabTo(page, () => document.activeElement?.classList.contains('ix-game-link'));
      await page.keyboard.press('Enter');
      await waitFor(page, () => location.pathname.endsWith('lower%20right.htm') && location.hash === '#move=4', 'the hit\'s move');
      await whole(page);
      assert.deepEqual(problems, []);
      await page.close();
    });

    test('"Find this position" opens the index with the corner drawn and found', async () => {
      browser ??= await engines[engine]();
      const { page, problems } = await open(browser, join(site, 'HTML/Board/upper left.htm'), { width: 1300, height: 1400 });
      await page.evaluate(() => { location.hash = '#move=4'; });
      await whole(page);
      await tabTo(page, () => document.activeElement?.closest?.('.kv-find-position') != null, 200);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => location.pathname.endsWith('index.htm'));
      await whole(page);
      await waitFor(page, () => /games? played/.test(document.querySelector('.ix-search-status')?.textContent ?? ''), 'a search');
      const drawn = await page.evaluate(() => [...document.querySelectorAll('.ix-point')].map((p) => p.dataset.value[0]).join(''));
      assert.equal((drawn.match(/b/g) ?? []).length, 1, drawn);
      assert.equal((drawn.match(/w/g) ?? []).length, 1, drawn);
      assert.equal(await status(page), '2 games played it');
      assert.deepEqual(problems, []);
      await page.close();
    });
  });
}
