// Takes a picture of a board page, as a reader sees it in Debian's Chromium (headless),
// or of one figure of its printed kifu sheets.
//
//   node board/screenshot.mjs [--lang CODE] OUT.png PAGE.htm [POSITION] [WIDTHxHEIGHT]
//   node board/screenshot.mjs --figure N OUT.png PAGE.htm
//
// POSITION is the node of the game to show (0, the start, by default: each step is one
// press of the Right key); the window is 1100x760 unless given. With --figure, the
// picture is figure N of the sheets (figures of 100 moves: its diagram and notes) as print
// media show them. With --lang, the browser's language is CODE (ko, zh-TW ...), in which
// the page opens when it speaks it.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const locale = args[0] === '--lang' ? args.splice(0, 2)[1] : undefined;
const figure = args[0] === '--figure' ? args.splice(0, 2)[1] : null;
const [out, page, position = '0', size = figure ? '760x1000' : '1100x760'] = args;
if (!out || !page || !/^\d+$/.test(position) || !/^\d+x\d+$/.test(size) || (figure !== null && !/^[1-9]\d*$/.test(figure ?? ''))) {
  console.error('usage: node board/screenshot.mjs OUT.png PAGE.htm [POSITION] [WIDTHxHEIGHT]\n       node board/screenshot.mjs --figure N OUT.png PAGE.htm');
  process.exit(2);
}
const [width, height] = size.split('x').map(Number);

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--hide-scrollbars'],
});
try {
  const tab = await browser.newPage({ viewport: { width, height }, locale });
  await tab.goto(pathToFileURL(resolve(page)).href);
  for (let i = 0; i < Number(position); i++) await tab.keyboard.press('ArrowRight');
  await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  if (figure) {
    // As printing does: the sheets drawn before print, then print media.
    await tab.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    await tab.emulateMedia({ media: 'print' });
    const sheet = tab.locator('.kv-figure-whole').nth(Number(figure) - 1);
    await sheet.screenshot({ path: out });
  } else {
    await tab.screenshot({ path: out });
  }
} finally {
  await browser.close();
}
