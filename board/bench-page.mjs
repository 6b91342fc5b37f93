// What the pages' benchmarks share (bench.mjs, index-bench.mjs and lighthouse-bench.mjs):
// the median, a page's first contentful paint, a step on a board page, Chromium's options,
// and the static page a board page is measured against.

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Debian's Chromium, headless, with nothing of its own going on beside the page.
export const chromiumOptions = {
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
};

// When `url` first painted anything, in milliseconds from its navigation, in a new page of
// `browser` (playwright-core's).
export async function firstPaint(browser, url) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    return await page.evaluate(() => new Promise((done) => {
      const seen = performance.getEntriesByName('first-contentful-paint')[0];
      if (seen) return done(seen.startTime);
      new PerformanceObserver((list) => {
        const entry = list.getEntriesByName('first-contentful-paint')[0];
        if (entry) done(entry.startTime);
      }).observe({ type: 'paint', buffered: true });
    }));
  } finally {
    await page.close();
  }
}

// The times of `count` steps on a board page: each the key, the viewer's work (Preact
// renders in a microtask) and the layout that follows, from ten pages into the game, once
// the page is whole; forward each time, or back and forth (`backAndForth`, which never
// runs out of moves).
export async function stepTimes(browser, url, count, { backAndForth = false } = {}) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => !document.querySelector('[aria-busy="true"]'), null, { timeout: 0, polling: 100 });
    await page.keyboard.press('End');
    await page.keyboard.press('Home');
    for (let i = 0; i < 10; i++) await page.keyboard.press('PageDown');
    return await page.evaluate(async ([n, alternate]) => {
      const times = [];
      for (let i = 0; i < n; i++) {
        const start = performance.now();
        document.dispatchEvent(new KeyboardEvent('keydown', { key: alternate && i % 2 ? 'ArrowLeft' : 'ArrowRight', bubbles: true }));
        await Promise.resolve();
        document.body.getBoundingClientRect();
        times.push(performance.now() - start);
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      }
      return times;
    }, [count, backAndForth]);
  } finally {
    await page.close();
  }
}

// A page of exactly `size` bytes with one inline SVG board of 19 by 19, as a hand-made page
// of a game would show it: with the stones of a late position (#stones, which a step
// replaces) or, `forAudit`, a page as an audit expects one (a viewport, a description, a
// main landmark and a heading, which gives Lighthouse its largest contentful paint).
export function staticBoardPage(size, { forAudit = false } = {}) {
  const lines = [];
  for (let i = 0; i < 19; i++) {
    lines.push(`<line x1="${20 + i * 20}" y1="20" x2="${20 + i * 20}" y2="380"/>`, `<line x1="20" y1="${20 + i * 20}" x2="380" y2="${20 + i * 20}"/>`);
  }
  let head, tail;
  if (forAudit) {
    head = '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">' +
      '<meta name="description" content="A game of Go."><title>Static board</title></head><body><main><h1>Static board</h1>\n' +
      `<svg width="400" height="400" viewBox="0 0 400 400" role="img" aria-label="Board"><rect width="400" height="400" fill="#f1b458"/><g stroke="#3b1d06">${lines.join('')}</g></svg>\n<!-- `;
    tail = ' -->\n</main></body></html>\n';
  } else {
    const stones = [];
    for (let i = 0; i < 250; i++) {
      const x = (i * 7) % 19;
      const y = (i * 11 + Math.floor(i / 19)) % 19;
      stones.push(`<circle class="s${i % 2}" cx="${20 + x * 20}" cy="${20 + y * 20}" r="9.5"/>`);
    }
    head = '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>Static board</title></head><body>\n' +
      '<svg id="board" width="400" height="400" viewBox="0 0 400 400"><rect width="400" height="400" fill="#f1b458"/>' +
      `<g stroke="#3b1d06">${lines.join('')}</g><g id="stones">${stones.join('')}</g>` +
      '<style>.s0{fill:#111}.s1{fill:#eee;stroke:#333}</style></svg>\n<!-- ';
    tail = ' -->\n</body></html>\n';
  }
  return head + 'x'.repeat(Math.max(0, size - head.length - tail.length)) + tail;
}

// A record of ten megabytes of nothing but moves (1.7 million), and how many.
export function movesRecord() {
  const letters = 'abcdefghijklmnopqrs';
  const moves = [];
  for (let i = 0; moves.length * 6 < 10e6; i++) moves.push(`;${i % 2 ? 'W' : 'B'}[${letters[(i * 7) % 19]}${letters[(i * 13 + Math.floor(i / 19)) % 19]}]`);
  return { count: moves.length, record: Buffer.from(`(;SZ[19]${moves.join('')})`) };
}
