// Lighthouse's performance category for board pages, over loopback HTTP in Debian's
// Chromium, against static pages of the same size holding one inline SVG board: the score,
// the first contentful paint of each and their ratio, and the total blocking time of each
// against the static page's first paint. The
// score depends on the machine's load, so this only reports (scripts/bench runs it).
//
//   node board/lighthouse-bench.mjs [RUNS]     (default 3 runs of each page)
//
// KELVANE_EXPORT names the kelvane-export that writes the pages (default:
// build/cli/kelvane-export). Lighthouse and its Chromium launcher are the browser
// checks' packages, installed from tests/browser's lockfile (`npm ci` there).
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromiumOptions, median, movesRecord, staticBoardPage } from './bench-page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const fromBrowserChecks = createRequire(join(here, '../tests/browser/package.json'));
const load = (name) => import(pathToFileURL(fromBrowserChecks.resolve(name)).href);
const { default: lighthouse } = await load('lighthouse');
const chromeLauncher = await load('chrome-launcher');

const exporter = resolve(process.env.KELVANE_EXPORT ?? join(here, '../build/cli/kelvane-export'));
const runs = Number(process.argv[2] ?? 3);
const game = readFileSync(join(here, '../tests/data/sgf/littlego_ear-reddening-game.sgf'));

const site = mkdtempSync(join(tmpdir(), 'kelvane-lighthouse-'));
const pages = new Map();
const server = createServer((request, response) => {
  const body = pages.get(decodeURIComponent(request.url));
  if (request.url === '/robots.txt') response.writeHead(200, { 'content-type': 'text/plain' }).end('User-agent: *\nAllow: /\n');
  else if (body === undefined) response.writeHead(404).end();
  else response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;
const chrome = await chromeLauncher.launch({
  chromePath: '/usr/bin/chromium',
  chromeFlags: chromiumOptions.args,
});

async function audit(path) {
  const result = await lighthouse(`${origin}${path}`, { port: chrome.port, logLevel: 'error', output: 'json', onlyCategories: ['performance'] });
  const { categories, audits } = result.lhr;
  return { score: categories.performance.score * 100, fcp: audits['first-contentful-paint'].numericValue, tbt: audits['total-blocking-time'].numericValue };
}

try {
  for (const folder of ['Board', 'TavlioEng']) mkdirSync(join(site, 'HTML', folder), { recursive: true });
  for (const [name, record] of [['game', game], ['moves', movesRecord().record]]) {
    execFileSync(exporter, ['--name', name], { cwd: site, input: record, maxBuffer: 64 << 20 });
    const board = readFileSync(join(site, 'HTML', 'Board', `${name}.htm`));
    pages.set(`/${name}.htm`, board);
    pages.set(`/${name}-static.htm`, staticBoardPage(statSync(join(site, 'HTML', 'Board', `${name}.htm`)).size, { forAudit: true }));
    const results = { board: [], plain: [] };
    for (let i = 0; i < runs; i++) {
      results.board.push(await audit(`/${name}.htm`));
      results.plain.push(await audit(`/${name}-static.htm`));
    }
    const m = (which, key) => median(results[which].map((r) => r[key]));
    console.log(`${name === 'game' ? '300-move record' : '10 MB of moves'} (page of ${(board.length / 1024).toFixed(0)} KB), Lighthouse performance, median of ${runs}: ` +
      `score ${m('board', 'score').toFixed(0)} (static page ${m('plain', 'score').toFixed(0)}); first contentful paint ratio ${(m('board', 'fcp') / m('plain', 'fcp')).toFixed(2)}; ` +
      `total blocking time ${(m('board', 'tbt') / m('plain', 'fcp')).toFixed(2)}× the static page's first paint (static page ${(m('plain', 'tbt') / m('plain', 'fcp')).toFixed(2)}×)`);
  }
} finally {
  await chrome.kill();
  server.close();
  rmSync(site, { recursive: true, force: true });
}
