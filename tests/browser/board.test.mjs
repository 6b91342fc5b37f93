// Opens the board pages kelvane-export writes (HTML/Board/NAME.htm) from disk in Chromium
// and Firefox ESR, headless, and reads them back through the DOM: the stones after a move
// of real records against an independent player of the moves (board-oracle.mjs), the
// names and encodings of records in other character sets, the keys, both languages and
// the colour; and hostile or broken records, which must show something, run nothing,
// load nothing and break no rule of the page's content security policy.
//
// KELVANE_EXPORT names the kelvane-export to run (default: build/cli/kelvane-export).
// BOARD_ENGINES limits the engines (e.g. "chromium"); both run by default.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { boardSize, mainLine, play, simpleText, stoneNames } from './board-oracle.mjs';
import { chosen, engines, exporter, open, records, settle, urlOf } from './harness.mjs';



// The record files whose text is not UTF-8 (or ASCII), as their sources describe them.
const encodings = {
  'libsgfc_encoding-japanese-shiftjis.sgf': 'shift_jis',
  'libsgfc_encoding-traditionalchinese-big5.sgf': 'big5',
  'libsgfc_encoding-utf16-withbom.sgf': 'utf-16be',
  'sabakisgf_korean_euc-kr.sgf': 'euc-kr',
  'sabakisgf_nihon-kiin_shiftjis-noCA.sgf': 'shift_jis',
  'sabakisgf_no-ca_gb2312_multigo.sgf': 'gb18030',
};

// The records that are problems rather than games.
const problemRecords = new Set(['sabakisgf_no-ca_gb2312_multigo.sgf']);

let site;

function exportPage({ name, record, language = 'english', colour = 'f8e0e0' }) {
  execFileSync(exporter, ['--name', name, '--colour', colour, '--language', language], { cwd: site, input: record });
  return join(site, 'HTML', 'Board', `${name.split('.')[0]}.htm`);
}


// What the page shows, read through the DOM.
async function shown(page) {
  return page.evaluate(() => {
    const text = (selector) => document.querySelector(selector)?.textContent ?? null;
    const slider = document.querySelector('.kv-slider input');
    return {
      stones: [...document.querySelectorAll('.kv-board [role=img]')].map((e) => e.getAttribute('aria-label')).sort(),
      board: document.querySelector('.kv-board')?.getAttribute('aria-label') ?? null,
      status: text('.kv-status'),
      live: document.querySelector('.kv-status')?.getAttribute('aria-live') ?? null,
      captures: text('.kv-captures'),
      info: Object.fromEntries([...document.querySelectorAll('.kv-info dt')].map((dt) => [dt.textContent, dt.nextElementSibling.textContent])),
      comment: text('.kv-comment'),
      notices: [...document.querySelectorAll('.kv-notice')].map((e) => e.textContent),
      labels: [...document.querySelectorAll('.kv-board .kv-label')].map((e) => e.textContent),
      variations: [...document.querySelectorAll('.kv-variation')].map((b) => ({ text: b.textContent, pressed: b.getAttribute('aria-pressed') })),
      games: [...document.querySelectorAll('.kv-game option')].map((o) => o.textContent),
      gameNumbers: document.querySelector('input.kv-game')?.max ?? null,
      hint: text('.kv-hint'),
      encoding: document.querySelector('.kv-encoding-choice')?.value ?? null,
      encodingText: text('.kv-encoding'),
      index: slider ? Number(slider.value) : null,
      last: slider ? Number(slider.max) : null,
      buttons: [...document.querySelectorAll('.kv-buttons button')].map((b) => b.getAttribute('aria-label')),
      appText: document.getElementById('app').textContent,
      lang: document.documentElement.lang,
      title: document.title,
      background: getComputedStyle(document.body).backgroundColor,
    };
  });
}

// What a hostile record must not have done to the page.
async function intrusions(page) {
  return page.evaluate(() => {
    const found = [];
    // The record's two data blocks, the first board's script and the viewer's.
    if (document.scripts.length !== 4) found.push(`${document.scripts.length} script elements`);
    for (const e of document.querySelectorAll('iframe, img, object, embed, a, form, link, base, video, audio, b, i, frame, meta[http-equiv=refresh]')) found.push(`element ${e.tagName}`);
    for (const e of document.querySelectorAll('*')) {
      for (const name of e.getAttributeNames()) if (name.startsWith('on')) found.push(`attribute ${name} on ${e.tagName}`);
    }
    if (window.smuggled !== undefined) found.push('a smuggled script ran');
    return [...found, ...window.policyViolations.map((v) => `policy violation: ${v}`)];
  });
}

async function goToIndex(page, index) {
  await page.evaluate((i) => {
    const slider = document.querySelector('.kv-slider input');
    slider.value = String(i);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, index);
  await settle(page);
}

const recordFiles = readdirSync(records).filter((f) => f.endsWith('.sgf')).sort();
const withGames = recordFiles.filter((f) => mainLine(new TextDecoder(encodings[f] ?? 'utf-8').decode(readFileSync(join(records, f)))).length > 0);

// 5,000 variations, each nested in the one before.
const nested = '(;SZ[19]' + Array.from({ length: 5000 }, (_, i) => `(;${i % 2 ? 'W' : 'B'}[${'abcdefghijklmnopqrs'[i % 19]}${'abcdefghijklmnopqrs'[Math.floor(i / 19) % 19]}]`).join('') + ')'.repeat(5001);
// A record of 10 MB: a real game whose every move carries a long comment.
const bigRecord = () => {
  const game = readFileSync(join(records, 'littlego_ear-reddening-game.sgf'), 'latin1');
  const filler = 'A long comment (with [escaped\\] brackets) and <b>markup</b> that stays text. '.repeat(400);
  const record = game.replace(/;([BW])\[/g, `;C[${filler}]$1[`);
  return Buffer.from(record.repeat(Math.ceil(10e6 / record.length)), 'latin1');
};

// Nothing but moves, all on one line: 2 MB of them, 330,000 moves, enough that the end is
// worked out in slices while the page goes on answering. (board/bench.mjs times 10 MB.)
const manyMoves = (size) => {
  const letters = 'abcdefghijklmnopqrs';
  const moves = [];
  for (let i = 0; moves.length * 6 < size; i++) moves.push(`;${i % 2 ? 'W' : 'B'}[${letters[(i * 7) % 19]}${letters[(i * 13 + Math.floor(i / 19)) % 19]}]`);
  return `(;SZ[19]${moves.join('')})`;
};

// Records whose first part (what kelvane-export puts before the page's script, 48 KB) ends
// inside a character: a comment with no ASCII across the cut, in UTF-8 and in Shift-JIS
// (囲碁 as 88 CD 8C E9), neither naming its encoding. Given as their bytes in a string.
const cutInside = {
  utf8: Buffer.from(`(;SZ[19]AB[dd]C[碁];B[pd]C[${'囲碁'.repeat(10000)}];W[dp])`).toString('latin1'),
  shiftJis: `(;SZ[19]AB[dd]C[\x8C\xE9];B[pd]C[${'\x88\xCD\x8C\xE9'.repeat(15000)}];W[dp])`,
};

// Waits (with no limit on time but the test's own) until the page shows position `index`.
async function waitForIndex(page, index) {
  for (;;) {
    const s = await shown(page);
    if (s.index === index) return s;
    await new Promise((done) => setTimeout(done, 100));
  }
}

// Hostile and broken records, and what each must show.
const hostile = [
  { name: 'comment-script', record: '(;C[<script>window.smuggled = 1</script>];B[dd]C[</script><script>alert(2)</script>])',
    check: async (s, page) => {
      await page.keyboard.press('ArrowRight');
      await settle(page);
      assert.equal((await shown(page)).comment, '</script><script>alert(2)</script>');
    } },
  { name: 'markup-everywhere', record: '(;PB[<img src=x onerror="window.smuggled=3">]PW[<a href="https://example.com/">w</a>]GN[<iframe src="https://example.com/"></iframe>]LB[dd:<b>x</b>]C[<b onmouseover="window.smuggled=4">bold</b> &amp; &lt;];B[pd])',
    check: async (s) => {
      assert.equal(s.info.Black, '<img src=x onerror="window.smuggled=3">');
      assert.equal(s.info.White, '<a href="https://example.com/">w</a>');
      assert.equal(s.comment, '<b onmouseover="window.smuggled=4">bold</b> &amp; &lt;');
    } },
  { name: 'junk-before', record: 'Here is my game [with a bracket that never closes\n(;SZ[9];B[ee];W[cc])',
    check: async (s, page) => {
      await page.keyboard.press('End');
      await settle(page);
      assert.deepEqual((await shown(page)).stones, ['C7 white', 'E5 black']);
    } },
  { name: 'stray-bracket', record: '(;SZ[9]];B[ee]]];W[cc])',
    check: async (s) => assert.equal(s.last, 2) },
  { name: 'cut-off', record: '(;SZ[9];B[ee];W[cc]C[the record stops here, in the middle of a comm',
    check: async (s, page) => {
      assert.ok(s.notices.some((n) => /cut off/.test(n)), s.notices.join('|'));
      await page.keyboard.press('End');
      await settle(page);
      const end = await shown(page);
      assert.deepEqual(end.stones, ['C7 white', 'E5 black']);
      assert.equal(end.comment, 'the record stops here, in the middle of a comm');
    } },
  { name: 'nested-variations', record: nested,
    check: async (s, page) => {
      assert.equal(s.last, 5000);
      await page.keyboard.press('End');
      assert.match((await waitForIndex(page, 5000)).status, /^Move 5000: White /);
    } },
  { name: 'huge-size', record: '(;SZ[99999];B[aa])',
    check: async (s) => {
      assert.equal(s.board, 'Board, 19 by 19');
      assert.ok(s.notices.some((n) => n.includes('SZ[99999]')), s.notices.join('|'));
    } },
  { name: 'rectangular', record: '(;SZ[7:9];B[ag];W[fi])',
    check: async (s, page) => {
      assert.equal(s.board, 'Board, 7 by 9');
      await page.keyboard.press('End');
      await settle(page);
      assert.deepEqual((await shown(page)).stones, ['A3 black', 'F1 white']);
    } },
  { name: 'not-sgf', record: readFileSync(join(records, 'littlego_not-an-sgf-file.sgf'), 'latin1'),
    check: async (s) => {
      assert.ok(s.notices.some((n) => /no game record/.test(n)), s.notices.join('|'));
      assert.ok(s.appText.includes(readFileSync(join(records, 'littlego_not-an-sgf-file.sgf'), 'latin1')));
    } },
  { name: 'empty-tree', record: '()',
    check: async (s) => assert.ok(s.notices.some((n) => /no game record/.test(n)), s.notices.join('|')) },
  { name: 'many-games', record: '(;B[aa])'.repeat(100000),
    check: async (s) => {
      assert.equal(s.gameNumbers, '100000');
      assert.deepEqual(s.stones, ['A19 black']);
    } },
  { name: 'many-variations', record: `(;B[jj]${'(;W[aa])'.repeat(100000)})`,
    check: async (s) => {
      assert.equal(s.variations.length, 52);
      assert.match(s.hint, /^100000 variations/);
    } },
  { name: 'many-moves', record: manyMoves(2e6),
    check: async (s, page) => {
      await page.keyboard.press('End');
      const end = await waitForIndex(page, s.last);
      assert.match(end.status, new RegExp(`^Move ${s.last}: `));
      await page.keyboard.press('ArrowLeft');
      assert.match((await waitForIndex(page, s.last - 1)).status, new RegExp(`^Move ${s.last - 1}: `));
    } },
  ...Object.entries(cutInside).map(([name, record]) => ({ name: `first-part-ends-inside-a-character-${name}`, record,
    check: async (s, page) => {
      assert.equal(s.encoding, name === 'utf8' ? 'utf-8' : 'shift_jis');
      assert.deepEqual([s.stones, s.comment, s.notices], [['D16 black'], '碁', []]);
      await page.keyboard.press('ArrowRight');
      await settle(page);
      assert.equal((await shown(page)).comment, '囲碁'.repeat(name === 'utf8' ? 10000 : 15000));
    } })),
  { name: 'ten-megabytes', record: bigRecord(),
    check: async (s, page) => {
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('End');
      await settle(page);
      const end = await shown(page);
      assert.equal(end.index, end.last);
      assert.ok(end.comment.includes('<b>markup</b> that stays text'));
    } },
];

for (const engine of chosen) {
  describe(engine, () => {
    let browser;

    before(async () => {
      browser = await engines[engine]();
      site = mkdtempSync(join(tmpdir(), 'kelvane-board-'));
      for (const folder of ['Board', 'TavlioEng', 'TavlioJpn']) mkdirSync(join(site, 'HTML', folder), { recursive: true });
    });

    after(async () => {
      await browser?.close();
      if (site) rmSync(site, { recursive: true, force: true });
    });

    for (const [i, file] of withGames.entries()) {
      test(`stones of ${file} as an independent player of its moves has them`, async () => {
        const bytes = readFileSync(join(records, file));
        const lang = i % 2 ? 'ja' : 'en';
        const nodes = mainLine(new TextDecoder(encodings[file] ?? 'utf-8').decode(bytes));
        const [width, height] = boardSize(nodes[0]);
        // A problem (the page opens it to be solved) is replayed as a game here.
        const page0 = exportPage({ name: file, record: bytes, language: lang === 'ja' ? 'japanese' : 'english' });
        const { page, problems } = await open(browser, problemRecords.has(file) ? urlOf(page0, '#replay') : page0);
        try {
          const start = await shown(page);
          assert.equal(start.lang, lang);
          assert.equal(start.last, nodes.length - 1);
          if (encodings[file]) assert.equal(start.encoding, encodings[file]);
          // The players' names, decoded as the record's encoding has them.
          for (const [property, english, japanese] of [['PB', 'Black', '黒'], ['PW', 'White', '白']]) {
            if (nodes[0][property]) assert.equal(start.info[lang === 'ja' ? japanese : english], simpleText(nodes[0][property][0]));
          }
          for (const index of new Set([1, Math.floor(nodes.length / 2), nodes.length - 1])) {
            if (index >= nodes.length) continue;
            await goToIndex(page, index);
            const expected = play(nodes, index, width, height);
            const s = await shown(page);
            assert.deepEqual(s.stones, stoneNames(expected.stones, height, lang), `after node ${index}`);
            const [black, white] = s.captures.match(/\d+/g).map(Number);
            assert.deepEqual({ black, white }, expected.captures, `captures after node ${index}`);
          }
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      });
    }

    for (const { name, record, check } of hostile) {
      test(`hostile or broken record: ${name}`, async () => {
        const { page, problems } = await open(browser, exportPage({ name, record: Buffer.from(record, 'latin1') }));
        try {
          const s = await shown(page);
          assert.ok(s.appText.trim().length > 0, 'the page shows nothing');
          await check(s, page);
          assert.deepEqual(await intrusions(page), []);
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      });
    }

    test('keys step through moves and choose among variations', async () => {
      // Move 1 has two continuations, A (W[cc]) and B (W[gc]); the main line goes on to move 13.
      const record = '(;SZ[9];B[ee](;W[cc];B[gg];W[gc];B[cg];W[ce];B[ge];W[ec];B[eg];W[dd];B[ff];W[fd];B[df])(;W[gc]))';
      const { page, problems } = await open(browser, exportPage({ name: 'keys', record: Buffer.from(record) }));
      const press = async (...keys) => {
        for (const key of keys) await page.keyboard.press(key);
        await settle(page);
        return shown(page);
      };
      try {
        assert.equal((await shown(page)).status, 'Start of the game');
        let s = await press('ArrowRight');
        assert.equal(s.status, 'Move 1: Black E5');
        assert.deepEqual(s.labels.sort(), ['A', 'B']);
        assert.deepEqual(s.variations.map((v) => v.pressed), ['true', 'false']);
        s = await press('ArrowDown');
        assert.deepEqual(s.variations.map((v) => v.pressed), ['false', 'true']);
        s = await press('ArrowRight');
        assert.equal(s.status, 'Move 2: White G7');
        assert.equal(s.last, 2);
        s = await press('ArrowLeft', 'ArrowUp', 'ArrowRight');
        assert.equal(s.status, 'Move 2: White C7');
        assert.equal(s.last, 13);
        s = await press('PageDown');
        assert.equal(s.index, 12);
        s = await press('End');
        assert.equal(s.status, 'Move 13: Black D4');
        s = await press('PageUp');
        assert.equal(s.index, 3);
        s = await press('Home');
        assert.equal(s.status, 'Start of the game');
        assert.deepEqual(s.stones, []);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('keys and the wheel act only where the reader means them', async () => {
      // Two games (so there is a list of games), variations at move 1, a long comment.
      const record = `(;SZ[9]PB[Kuro]PW[Shiro];B[ee]C[${'A long comment. '.repeat(400)}](;W[cc];B[gg];W[gc])(;W[gc]))(;SZ[9];B[aa])`;
      const { page, problems } = await open(browser, exportPage({ name: 'where', record: Buffer.from(record) }));
      // A key sent to an element: whether the viewer took it (prevented the browser's own
      // action), and the position after.
      const key = async (selector, name) => {
        const taken = await page.evaluate(([which, k]) => !document.querySelector(which)
          .dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true })), [selector, name]);
        await settle(page);
        return [taken, (await shown(page)).index];
      };
      const wheelOver = async (selector, deltaY) => {
        const box = await page.evaluate((which) => {
          const element = document.querySelector(which);
          element.scrollIntoView({ block: 'nearest' });
          const r = element.getBoundingClientRect();
          return [r.left + r.width / 2, Math.max(0, r.top) + Math.min(r.height / 2, 40)];
        }, selector);
        await page.mouse.move(box[0], box[1]);
        await (engine === 'chromium' ? page.mouse.wheel(0, deltaY) : page.mouse.wheel({ deltaY }));
        await page.evaluate(() => new Promise((done) => setTimeout(done, 100)));
        return (await shown(page)).index;
      };
      try {
        const cases = [
          // element, key, taken by the viewer, position after
          ['body', 'ArrowRight', true, 1],
          ['.kv-encoding-choice', 'ArrowRight', false, 1],
          ['.kv-encoding-choice', 'ArrowDown', false, 1],
          ['.kv-game', 'ArrowLeft', false, 1],
          ['.kv-slider input', 'ArrowRight', false, 1],
          ['.kv-slider input', 'End', false, 1],
          ['.kv-check input', 'ArrowRight', true, 2],
          ['.kv-forward', 'ArrowLeft', true, 1],
          ['body', 'ArrowDown', true, 1], // move 1 has variations: Down chooses among them
          ['body', 'Home', true, 0],
          ['body', 'ArrowDown', false, 0], // none here: Down is left to scroll the page
          ['body', 'ArrowUp', false, 0],
        ];
        for (const [selector, name, taken, index] of cases) {
          assert.deepEqual(await key(selector, name), [taken, index], `${name} in ${selector}`);
        }
        // The slider moves the board by itself, one step for one key.
        await page.focus('.kv-slider input');
        await page.keyboard.press('ArrowRight');
        await settle(page);
        assert.equal((await shown(page)).index, 1);

        await page.evaluate(() => document.activeElement.blur());
        const wheels = [['.kv-board', 120, 2], ['.kv-board', -120, 1], ['.kv-comment', 120, 1], ['.kv-info', -120, 1], ['.kv-title', 120, 1]];
        for (const [selector, deltaY, index] of wheels) assert.equal(await wheelOver(selector, deltaY), index, `wheel ${deltaY} over ${selector}`);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('the wheel and swipes step, move numbers show, every control is labelled and the layout fits phone and desktop', async () => {
      const { page, problems } = await open(browser, exportPage({ name: 'layout', record: Buffer.from('(;SZ[19];B[pd];W[dp];B[pq];W[dd])') }));
      const resize = (width, height) => (page.setViewportSize ? page.setViewportSize({ width, height }) : page.setViewport({ width, height }));
      try {
        const wheel = async (deltaY) => {
          await page.evaluate((d) => document.querySelector('.kv-board-area').dispatchEvent(new WheelEvent('wheel', { deltaY: d, bubbles: true, cancelable: true })), deltaY);
          await settle(page);
          return (await shown(page)).index;
        };
        assert.equal(await wheel(120), 1);
        assert.equal(await wheel(120), 2);
        assert.equal(await wheel(-120), 1);
        await wheel(120);
        const swipe = async (from, to) => {
          await page.evaluate(([a, b]) => {
            const area = document.querySelector('.kv-board-area');
            const event = (type, x) => new PointerEvent(type, { pointerType: 'touch', clientX: x, clientY: 200, bubbles: true });
            area.dispatchEvent(event('pointerdown', a));
            area.dispatchEvent(event('pointerup', b));
          }, [from, to]);
          await settle(page);
          return (await shown(page)).index;
        };
        assert.equal(await swipe(300, 200), 3);
        assert.equal(await swipe(200, 300), 2);
        await page.evaluate(() => document.querySelector('.kv-check input').click());
        await settle(page);
        assert.deepEqual((await shown(page)).labels.sort(), ['1', '2']);

        const unlabelled = await page.evaluate(() => [...document.querySelectorAll('button, input, select')]
          .filter((e) => !(e.getAttribute('aria-label') || e.closest('label')?.textContent.trim() || (e.tagName === 'BUTTON' && e.textContent.trim())))
          .map((e) => e.outerHTML.slice(0, 80)));
        assert.deepEqual(unlabelled, []);
        await page.keyboard.press('Tab');
        const focus = await page.evaluate(() => ({ tag: document.activeElement.tagName, outline: getComputedStyle(document.activeElement).outlineStyle }));
        assert.equal(focus.tag, 'SELECT', 'the first control is the menu of languages');
        assert.notEqual(focus.outline, 'none');

        for (const [width, height, sideBySide] of [[360, 740, false], [1280, 800, true]]) {
          await resize(width, height);
          await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
          const layout = await page.evaluate(() => {
            const board = document.querySelector('.kv-board').getBoundingClientRect();
            const panel = document.querySelector('.kv-panel').getBoundingClientRect();
            return { scrollWidth: document.documentElement.scrollWidth, board: [board.left, board.right, board.bottom], panel: [panel.left, panel.top] };
          });
          assert.ok(layout.scrollWidth <= width, `the page is ${layout.scrollWidth} px wide in a window of ${width}`);
          assert.ok(layout.board[1] <= width && layout.board[0] >= 0, `the board lies at ${layout.board} in a window of ${width}`);
          if (sideBySide) assert.ok(layout.panel[0] >= layout.board[1], 'the controls are beside the board');
          else assert.ok(layout.panel[1] >= layout.board[2], 'the controls are below the board');
        }
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });

    test('both languages and the page colour', async () => {
      const record = Buffer.from('(;SZ[19]PB[Kuro]PW[Shiro];B[dp];W[pd])');
      for (const [language, colour, expected] of [
        ['english', 'c0ffee', { lang: 'en', background: 'rgb(192, 255, 238)', stone: 'D4 black', status: 'Move 1: Black D4', first: 'First move', black: 'Black' }],
        ['japanese', 'F8E0E0', { lang: 'ja', background: 'rgb(248, 224, 224)', stone: '黒 4-十六', status: '第1手: 黒 4-十六', first: '初手', black: '黒' }],
        ['english', 'not a colour', { lang: 'en', background: 'rgb(248, 248, 248)', stone: 'D4 black', status: 'Move 1: Black D4', first: 'First move', black: 'Black' }],
      ]) {
        const { page, problems } = await open(browser, exportPage({ name: `lang-${colour}`, record, language, colour }));
        try {
          await page.keyboard.press('ArrowRight');
          await settle(page);
          const s = await shown(page);
          assert.equal(s.lang, expected.lang);
          assert.equal(s.title, `lang-${colour}`);
          assert.equal(s.background, expected.background);
          assert.deepEqual(s.stones, [expected.stone]);
          assert.equal(s.status, expected.status);
          assert.equal(s.live, 'polite');
          assert.equal(s.buttons[0], expected.first);
          assert.equal(s.info[expected.black], 'Kuro');
          assert.deepEqual(problems, []);
        } finally {
          await page.close();
        }
      }
    });

    test('the reader picks the game and the encoding', async () => {
      const file = 'sabakisgf_nihon-kiin_shiftjis-noCA.sgf';
      const { page, problems } = await open(browser, exportPage({ name: 'choices', record: Buffer.concat([readFileSync(join(records, file)), Buffer.from('\n(;SZ[9]PB[Second];B[ee])')]) }));
      const choose = async (selector, value) => {
        await page.evaluate(([which, v]) => {
          const select = document.querySelector(which);
          select.value = v;
          select.dispatchEvent(new Event('change', { bubbles: true }));
        }, [selector, value]);
        await settle(page);
        return shown(page);
      };
      try {
        let s = await shown(page);
        assert.equal(s.games.length, 2);
        assert.equal(s.encoding, 'shift_jis');
        const name = s.info.Black;
        s = await choose('.kv-encoding-choice', 'windows-1252');
        assert.equal(s.encoding, 'windows-1252');
        assert.notEqual(s.info.Black, name);
        assert.match(s.encodingText, /chosen/);
        s = await choose('.kv-game', '1');
        assert.equal(s.info.Black, 'Second');
        assert.equal(s.board, 'Board, 9 by 9');
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });
  });
}
