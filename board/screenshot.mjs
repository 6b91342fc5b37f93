// Takes a picture of a board page, as a reader sees it in Debian's Chromium (headless).
//
//   node board/screenshot.mjs OUT.png PAGE.htm [POSITION] [WIDTHxHEIGHT]
//
// POSITION is the node of the game to show (0, the start, by default: each step is one
// press of the Right key); the window is 1100x760 unless given.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [out, page, position = '0', size = '1100x760'] = process.argv.slice(2);
if (!out || !page || !/^\d+$/.test(position) || !/^\d+x\d+$/.test(size)) {
  console.error('usage: node board/screenshot.mjs OUT.png PAGE.htm [POSITION] [WIDTHxHEIGHT]');
  process.exit(2);
}
const [width, height] = size.split('x').map(Number);

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--hide-scrollbars'],
});
try {
  const tab = await browser.newPage({ viewport: { width, height } });
  await tab.goto(pathToFileURL(resolve(page)).href);
  for (let i = 0; i < Number(position); i++) await tab.keyboard.press('ArrowRight');
  await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  await tab.screenshot({ path: out });
} finally {
  await browser.close();
}
