// How fast the site's index is in Debian's Chromium, headless, against the board page
// measured in the same run (the machine's load changes the times, not the ratios):
//   1. the index's first rows shown (first contentful paint: the page paints nothing
//      before its script has drawn the table) against a board page's first paint; and,
//      as the floor under it, the same page holding only the records that come before
//      its script (the rest's block left out beside it: no other row to read at all);
//   2. a filter keystroke (the box's input event, the filter over every row, the rows
//      drawn again and the layout after them) against a step forward on the board page
//      (the key, the viewer's work and the layout after it).
//
//   node board/index-bench.mjs INDEX.htm BOARD-PAGE.htm [RUNS]   (default 15)
//
// Times never decide anything; this only reports.
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumOptions, firstPaint, median, stepTimes } from './bench-page.mjs';

const [indexFile, boardFile] = process.argv.slice(2, 4);
const runs = Number(process.argv[4] ?? 15);

// Words typed one letter at a time, each letter one input event, then taken back.
async function filterTimes(browser, url) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    await page.waitForSelector('tbody tr.ix-row');
    return await page.evaluate(async () => {
      const box = document.getElementById('ix-filter');
      const times = [];
      for (const word of ['honinbo', 'meijin', '井山', 'müller', 'ke jie', '1999', 'w+3']) {
        for (const text of [...[...word].map((_, i) => word.slice(0, i + 1)), '']) {
          const start = performance.now();
          box.value = text;
          box.dispatchEvent(new Event('input', { bubbles: true }));
          document.body.getBoundingClientRect();
          times.push(performance.now() - start);
          await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
        }
      }
      return times;
    });
  } finally {
    await page.close();
  }
}

const browser = await chromium.launch(chromiumOptions);
try {
  const indexUrl = pathToFileURL(indexFile).href;
  const boardUrl = pathToFileURL(boardFile).href;
  await firstPaint(browser, indexUrl);
  await firstPaint(browser, boardUrl);
  const headOnlyFile = indexFile.replace(/\.htm$/, '-head-only.htm');
  const page = readFileSync(indexFile, 'utf8');
  const rest = page.indexOf('<script type="application/json" id="kelvane-index">');
  writeFileSync(headOnlyFile, rest < 0 ? page : page.slice(0, rest) + page.slice(page.indexOf('</script>', rest) + '</script>'.length));
  const headOnlyUrl = pathToFileURL(headOnlyFile).href;
  const ratios = [];
  const floor = [];
  for (let i = 0; i < runs; i++) {
    const board = await firstPaint(browser, boardUrl);
    ratios.push(await firstPaint(browser, indexUrl) / board);
    floor.push(await firstPaint(browser, headOnlyUrl) / board);
  }
  rmSync(headOnlyFile);
  const line = (label, values) => {
    const sorted = [...values].sort((a, b) => a - b);
    console.log(`${label.padEnd(58)}${median(values).toFixed(2).padStart(6)} (${sorted[0].toFixed(2)}-${sorted.at(-1).toFixed(2)})`);
  };
  line('d. first rows shown / a board page\'s first paint', ratios);
  line('   the page with its first records alone / the same', floor);
  const filter = await filterTimes(browser, indexUrl);
  const step = await stepTimes(browser, boardUrl, filter.length, { backAndForth: true });
  console.log(`${'   a filter keystroke / a step on the board page'.padEnd(58)}${(median(filter) / median(step)).toFixed(2).padStart(6)} (median of ${filter.length} each; the keystroke ${(median(filter) / 16.7).toFixed(2)} of a 60 Hz frame)`);
} finally {
  await browser.close();
}
