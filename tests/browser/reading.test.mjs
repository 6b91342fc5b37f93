// Reading a commented game on the board page, in Chromium and Firefox ESR from file://,
// by keys alone, 360 pixels wide and on a desktop: the five languages (the browser's, the
// publisher's, the menu, the choice kept, every element's lang, the printed sheets and
// the index), the links in comments and the steps between comments, and how far a far
// jump has got, which Escape stops.
//
// KELVANE_EXPORT names the kelvane-export to run (default: build/cli/kelvane-export).
// BOARD_ENGINES limits the engines (e.g. "chromium"); both run by default.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chosen, engines, exporter, open, settle, whole } from './harness.mjs';

const languages = ['en', 'ja', 'ko', 'zh-Hans', 'zh-Hant'];
// What each language calls things: the first step button, the status after the first
// move (B D16), the first figure of the printed sheets, the index's title.
const words = {
  en: { first: 'First move', status: 'Move 1: Black Q16', figure: 'Figure 1 (1–9)', index: 'Games' },
  ja: { first: '初手', status: '第1手: 黒 16-四', figure: '第1譜（1–9）', index: '棋譜一覧' },
  ko: { first: '처음으로', status: '1수: 흑 Q16', figure: '제1보 (1–9)', index: '기보 목록' },
  'zh-Hans': { first: '第一手', status: '第1手：黑 Q16', figure: '第1谱（1–9）', index: '棋谱一览' },
  'zh-Hant': { first: '第一手', status: '第1手：黑 Q16', figure: '第1譜（1–9）', index: '棋譜一覽' },
};

// A reviewed game: comments in four languages that name points, moves and labels.
const commented = `(;GM[1]FF[4]SZ[19]PB[Lee]PW[Cho]C[A teaching game. Watch Q16 and move 5.]
;B[pd];W[dp];B[pq]C[Q3 is solid. Black could also play at R16 instead.];W[dd]
;B[fq]LB[cn:A][fo:B]C[A is the vital point; B is gote. See move 2, or 5 at 1 in the kifu.]
;W[cn]C[白の3-十四が急所。第3手を見よ。];B[qk]C[흑 R9가 좋은 수. 3수를 보라.]
(;W[jp]C[黑棋K4太薄。第6手很好。];B[jq])(;W[qn]BM[1]C[Bad.]))`;

// Nothing but moves, on one line: the end is worked out in slices.
function manyMoves(count) {
  const letters = 'abcdefghijklmnopqrs';
  const moves = [];
  for (let i = 0; i < count; i++) moves.push(`;${i % 2 ? 'W' : 'B'}[${letters[(i * 7) % 19]}${letters[(i * 13 + Math.floor(i / 19)) % 19]}]`);
  return `(;SZ[19]${moves.join('')})`;
}

const sizes = [[360, 740], [1100, 760]];

// What the page shows of the reader's language.
function languageState(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    menu: document.querySelector('.kv-language select')?.value,
    options: [...document.querySelectorAll('.kv-language option')].map((o) => o.lang),
    first: document.querySelector('.kv-first')?.getAttribute('aria-label'),
    status: document.querySelector('.kv-status')?.textContent,
    comment: document.querySelector('.kv-comment')?.textContent ?? null,
    commentLang: document.querySelector('.kv-comment')?.lang ?? null,
    overflow: document.documentElement.scrollWidth - window.innerWidth,
  }));
}

// Presses Tab (or Shift+Tab, going back) until the element that has focus matches
// `selector`, or gives up. (Past the page's end, Firefox's focus would leave the page.)
async function tabTo(page, selector, back = false, most = 80) {
  for (let i = 0; i < most; i++) {
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
    if (await page.evaluate((s) => document.activeElement?.matches(s), selector)) return true;
  }
  return false;
}

const ring = (page) => page.evaluate(() => {
  const r = document.querySelector('.kv-ring');
  return r && [Number(r.getAttribute('cx')), Number(r.getAttribute('cy'))];
});
// Where the board draws point [x, y] (as board-drawing.js places its lines).
const at = ([x, y]) => [43.2 + 24 * x, 43.2 + 24 * y];
const status = (page) => page.evaluate(() => document.querySelector('.kv-status').textContent);

for (const engine of chosen) {
  describe(engine, () => {
    let browser;
    let site;
    const exportPage = (name, record, language) => {
      execFileSync(exporter, ['--name', name, '--language', language], { cwd: site, input: record });
      return join(site, 'HTML', 'Board', `${name}.htm`);
    };

    before(async () => {
      browser = await engines[engine]();
      site = mkdtempSync(join(tmpdir(), 'kelvane-reading-'));
      for (const folder of ['Board', 'TavlioEng', 'TavlioJpn']) mkdirSync(join(site, 'HTML', folder), { recursive: true });
    });

    after(async () => {
      await browser?.close();
      if (site) rmSync(site, { recursive: true, force: true });
    });

    test('the page opens in the browser\'s language when it has it, else in the publisher\'s', async () => {
      const file = exportPage('opening', `(;SZ[19]C[Q16 at once];B[pd])`, 'japanese');
      // Chromium gives each page a language; Firefox has one for the browser.
      const cases = engine === 'chromium'
        ? [['ko-KR', 'ko'], ['zh-CN', 'zh-Hans'], ['zh-TW', 'zh-Hant'], ['en-GB', 'en'], ['fr-FR', 'ja'], [undefined, 'ja']]
        : [[undefined, 'ja'], ['zh-TW', 'zh-Hant']];
      for (const [locale, lang] of cases) {
        let other = null;
        if (engine !== 'chromium' && locale) other = await engines.firefox(locale);
        const { page, problems } = await open(other ?? browser, file, { locale: engine === 'chromium' ? locale : undefined });
        try {
          await page.keyboard.press('ArrowRight');
          await settle(page);
          const s = await languageState(page);
          assert.deepEqual([s.lang, s.menu, s.first, s.status], [lang, lang, words[lang].first, words[lang].status], `${locale}`);
          assert.deepEqual(s.options, languages);
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
          await other?.close();
        }
      }
    });

    for (const [width, height] of sizes) {
      test(`the menu switches the language by keys alone, and the choice is kept (${width} px)`, async () => {
        const file = exportPage(`languages-${width}`, commented, 'japanese');
        const { page, problems } = await open(browser, file, { width, height });
        try {
          // The menu is the page's first control.
          await page.keyboard.press('Tab');
          assert.equal(await page.evaluate(() => document.activeElement.matches('.kv-language select')), true);
          // From Japanese: Up to English, then Down through the others.
          for (const [key, lang] of [['ArrowUp', 'en'], ['ArrowDown', 'ja'], ['ArrowDown', 'ko'], ['ArrowDown', 'zh-Hans'], ['ArrowDown', 'zh-Hant']]) {
            await page.keyboard.press(key);
            await settle(page);
            const s = await languageState(page);
            assert.deepEqual([s.lang, s.menu, s.first], [lang, lang, words[lang].first], lang);
            // The root's comment is English whatever the page's language.
            assert.deepEqual([s.comment, s.commentLang], ['A teaching game. Watch Q16 and move 5.', 'en'], lang);
            assert.ok(s.overflow <= 0, `${lang}: ${s.overflow} px too wide`);
            // The printed sheets speak it too.
            const figure = await page.evaluate(() => {
              window.dispatchEvent(new Event('beforeprint'));
              return document.querySelector('.kv-sheets h2')?.textContent;
            });
            assert.equal(figure, words[lang].figure, lang);
          }
          assert.deepEqual(problems, []);
          // Opened again, the page keeps the reader's choice.
          await page.reload();
          await whole(page);
          assert.equal((await languageState(page)).lang, 'zh-Hant');
          // The comments keep their own language.
          const langs = [];
          for (let i = 0; i < 8; i++) {
            await page.keyboard.press('ArrowRight');
            await settle(page);
            langs.push((await languageState(page)).commentLang);
          }
          assert.deepEqual(langs, [null, null, 'en', null, 'en', 'ja', 'ko', 'zh']);
          assert.deepEqual(problems, []);
        } finally {
          await page.evaluate(() => localStorage.removeItem('kelvane-language')).catch(() => {});
          await page.close();
        }
      });
    }

    for (const [width, height] of sizes) {
      test(`links in comments ring their points and go to their moves; [ and ] go between comments (${width} px)`, async () => {
        const { page, problems } = await open(browser, exportPage(`links-${width}`, commented, 'english'), { width, height });
        try {
          // Position 3: "Q3 is solid. Black could also play at R16 instead."
          for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowRight');
          await settle(page);
          const links = await page.evaluate(() => [...document.querySelectorAll('.kv-comment .kv-ref')].map((e) => e.textContent));
          assert.deepEqual(links, ['Q3', 'R16']);
          assert.equal(await ring(page), null);
          assert.ok(await tabTo(page, '.kv-ref'), 'a link takes focus');
          await settle(page);
          assert.deepEqual(await ring(page), at([15, 16]));
          await page.keyboard.press('Tab');
          await settle(page);
          assert.deepEqual(await ring(page), at([16, 3]));
          // The ring is no stone: the board's stones are as they were.
          assert.equal(await page.evaluate(() => document.querySelectorAll('.kv-board [role=img]').length), 3);
          await page.keyboard.press('Tab');
          await settle(page);
          assert.equal(await ring(page), null);
          // ] goes to the next comment (position 5), whose links name labels and moves.
          await page.keyboard.press(']');
          await settle(page);
          assert.match(await status(page), /^Move 5: Black F3/);
          const named = await page.evaluate(() => [...document.querySelectorAll('.kv-comment .kv-ref')].map((e) => e.textContent));
          assert.deepEqual(named, ['A', 'B', 'move 2', '5', '1']);
          // Back from below the comment: "1", "5", then "move 2", each ringing its move.
          for (const [text, point] of [['1', [15, 3]], ['5', [5, 16]], ['move 2', [3, 15]]]) {
            assert.ok(await tabTo(page, '.kv-ref-move', true), `${text} takes focus`);
            await settle(page);
            assert.equal(await page.evaluate(() => document.activeElement.textContent), text);
            assert.deepEqual(await ring(page), at(point), text);
          }
          await page.keyboard.press('Enter');
          await settle(page);
          assert.match(await status(page), /^Move 2: White D4/);
          await page.evaluate(() => document.activeElement.blur());
          await page.keyboard.press('[');
          await settle(page);
          assert.equal(await status(page), 'Start of the game');
          await page.keyboard.press('[');
          await settle(page);
          assert.equal(await page.evaluate(() => document.querySelector('.kv-announce').textContent), 'No comment before this position.');
          // The buttons do the same.
          await page.evaluate(() => document.querySelector('.kv-next-comment').click());
          await settle(page);
          assert.match(await status(page), /^Move 3: Black Q3/);
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      });
    }

    test('a far jump shows how far it has got, and Escape stops it there', async () => {
      const file = exportPage('far', manyMoves(400000), 'english');
      const { page, problems } = await open(browser, file, { locale: engine === 'chromium' ? 'ko-KR' : undefined });
      const progress = () => page.evaluate(() => {
        const bar = document.querySelector('.kv-progress progress');
        return bar && { now: Number(bar.getAttribute('aria-valuenow')), max: Number(bar.getAttribute('aria-valuemax')), text: document.querySelector('.kv-progress-text').textContent };
      });
      try {
        await page.keyboard.press('End');
        let first = null;
        for (let i = 0; i < 200 && !(first?.now > 0); i++) {
          await new Promise((done) => setTimeout(done, 50));
          first = await progress();
        }
        assert.ok(first && first.now > 0 && first.max === 400000, JSON.stringify(first));
        const lang = await page.evaluate(() => document.documentElement.lang);
        assert.ok(first.text.includes(String(first.max)), first.text);
        if (lang === 'ko') assert.match(first.text, /국면 계산 중/);
        await new Promise((done) => setTimeout(done, 300));
        const later = await progress();
        assert.ok(later === null || later.now > first.now, 'it moves on');
        await page.keyboard.press('Escape');
        await settle(page);
        const stopped = await page.evaluate(() => ({
          bar: document.querySelector('.kv-progress'), index: Number(document.querySelector('.kv-slider input').value),
          status: document.querySelector('.kv-status').textContent,
        }));
        assert.equal(stopped.bar, null);
        assert.ok(stopped.index > 0 && stopped.index < 400000, String(stopped.index));
        // The position it stopped at is the one shown.
        const move = lang === 'ko' ? `${stopped.index}수: ` : `Move ${stopped.index}: `;
        assert.ok(stopped.status.startsWith(move), stopped.status);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    for (const [width, height] of sizes) {
      test(`the map of variations: keys alone, a click, and it follows the reader (${width} px)`, async () => {
        const { page, problems } = await open(browser, exportPage(`tree-${width}`, commented, 'english'), { width, height });
        const current = () => page.evaluate(() => {
          const ring = document.querySelector('.kv-tree-current');
          return ring && (Number(ring.getAttribute('x')) + 13 - 14) / 28;
        });
        try {
          // Folded away on a narrow screen, open on a wide one; Enter on its summary opens it.
          const open = await page.evaluate(() => document.querySelector('.kv-tree-box').open);
          assert.equal(open, width > 760);
          if (!open) {
            assert.ok(await tabTo(page, '.kv-tree-box summary'));
            await page.keyboard.press('Enter');
            await settle(page);
          }
          assert.equal(await current(), 0);
          // Right along the line to position 8, Down to its second variation (a bad move
          // with a comment), Enter to go there.
          assert.ok(await tabTo(page, '.kv-tree'));
          for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowRight');
          await page.keyboard.press('ArrowDown');
          await settle(page);
          const said = await page.evaluate(() => document.querySelector('.kv-tree-box [aria-live]').textContent);
          assert.equal(said, 'Position 8: comment, bad move');
          assert.equal(await status(page), 'Start of the game', 'the arrows in the map move its cursor alone');
          await page.keyboard.press('Enter');
          await settle(page);
          assert.match(await status(page), /^Move 8: White R6/);
          assert.equal(await current(), 8);
          // It follows the reader's steps.
          await page.evaluate(() => document.activeElement.blur());
          await page.keyboard.press('ArrowLeft');
          await settle(page);
          assert.equal(await current(), 7);
          // A click on a node goes there.
          await page.evaluate(() => document.querySelector('.kv-tree').scrollIntoView({ block: 'center' }));
          const box = await page.evaluate(() => {
            const r = document.querySelector('.kv-tree').getBoundingClientRect();
            return [r.left, r.top];
          });
          await page.evaluate(() => { document.querySelector('.kv-tree').scrollLeft = 0; });
          await settle(page);
          await page.mouse.click(box[0] + 2 * 28 + 14, box[1] + 14);
          await settle(page);
          assert.match(await status(page), /^Move 2: White D4/);
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      });
    }

    test('a tree of 100,000 nodes keeps few elements in the page', async () => {
      let record = '(;SZ[19]';
      for (let k = 0; k < 100; k++) record += `${';B[aa]'.repeat(10)}(;W[bb]${';B[cc]'.repeat(999)})(`;
      record += `;B[dd]${')'.repeat(100)})`;
      const { page, problems } = await open(browser, exportPage('big-tree', record, 'english'), { width: 1280, height: 800 });
      try {
        const count = () => page.evaluate(() => document.getElementsByTagName('*').length);
        assert.ok(await count() <= 1500, `${await count()} elements`);
        await page.keyboard.press('End');
        await settle(page);
        await page.evaluate(() => { const box = document.querySelector('.kv-tree'); box.scrollTop = box.scrollHeight; });
        await settle(page);
        assert.ok(await count() <= 1500, `${await count()} elements`);
        assert.ok(await page.evaluate(() => document.querySelectorAll('.kv-tree circle').length) > 10);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('the index speaks every language, chosen by keys alone', async () => {
      execFileSync(exporter, ['--index', '--language', 'english'], { cwd: site });
      const { page, problems } = await open(browser, join(site, 'HTML', 'Board', 'index.htm'), { width: 360, height: 740 });
      try {
        await page.evaluate(() => document.querySelector('.ix-lang').focus());
        for (const lang of languages.slice(1)) {
          await page.keyboard.press('ArrowDown');
          await settle(page);
          const s = await page.evaluate(() => ({ lang: document.documentElement.lang, title: document.querySelector('.ix-title').textContent, hash: location.hash }));
          assert.deepEqual(s, { lang, title: words[lang].index, hash: `#lang=${lang}` });
        }
        assert.deepEqual(problems, []);
      } finally {
        await page.evaluate(() => localStorage.removeItem('kelvane-language')).catch(() => {});
        await page.close();
      }
    });
  });
}
