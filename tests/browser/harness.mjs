// What the browser tests share: where the exporter and the test records are, the two
// engines, and opening a page while watching for what must never happen on it.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
// Made absolute: the tests run it in the folders of the sites they make.
export const exporter = resolve(process.env.KELVANE_EXPORT ?? join(here, '../../build/cli/kelvane-export'));
export const records = resolve(here, '../data/sgf');

export const chromiumFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// Each engine, launched once per file that uses it: Chromium through playwright-core,
// Firefox through WebDriver BiDi with puppeteer-core. Both drivers' pages have the same
// goto, evaluate, keyboard and events that the tests use.
// The browsers speak German, a language the pages do not, so that a page opens in the
// language it was published in; `language` (a BCP 47 tag) gives them another.
export const engines = {
  chromium: async (language = 'de-DE') => {
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumFlags });
    for (const name of ['newPage', 'newContext']) {
      const make = browser[name].bind(browser);
      browser[name] = (options = {}) => make({ locale: language, ...options });
    }
    return browser;
  },
  firefox: (language = 'de-DE') => puppeteer.launch({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, protocol: 'webDriverBiDi',
    extraPrefsFirefox: { 'network.proxy.type': 0, 'app.update.enabled': false, 'intl.accept_languages': language },
  }),
};
export const chosen = (process.env.BOARD_ENGINES ?? 'chromium,firefox').split(',').filter((name) => engines[name]);

export const urlOf = (file, hash = '') => pathToFileURL(file).href + hash;

// Opens a page (a file's path or an address) and collects what must never happen on it:
// dialogs, script errors, errors in the console (where both engines report blocked
// content), violations of the content security policy and requests for anything but local
// files, data: and blob: addresses. Returns once the page has drawn all of itself.
// `locale` gives a Chromium page a language of its own.
export async function open(browser, where, { width, height, locale } = {}) {
  // Only Chromium's pages take a language of their own (Firefox's is the browser's).
  const page = await (locale ? browser.newPage({ locale }) : browser.newPage());
  if (width && height) await (page.setViewportSize ? page.setViewportSize({ width, height }) : page.setViewport({ width, height }));
  const problems = [];
  page.on('dialog', async (dialog) => { problems.push(`dialog: ${dialog.message()}`); await dialog.dismiss(); });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message ?? error}`));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(`console: ${message.text()}`); });
  page.on('request', (request) => {
    if (!/^(file|data|about|blob):/.test(request.url())) problems.push(`request: ${request.url()}`);
  });
  const watchPolicy = () => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  };
  await (page.addInitScript ? page.addInitScript(watchPolicy) : page.evaluateOnNewDocument(watchPolicy));
  await page.goto(/^[a-z]+:/.test(where) ? where : urlOf(where));
  await whole(page);
  return { page, problems };
}

// Waits until a page (or a frame in it) has drawn all of itself. A board page draws its
// first view first and says it is busy (aria-busy) until the rest of the record and the
// panel are drawn. (playwright-core, whose pages can set their viewport size, takes an
// argument before the options; puppeteer-core does not.)
export async function whole(target, page = target) {
  const done = () => document.readyState === 'complete' && !document.querySelector('[aria-busy="true"]');
  await (page.setViewportSize ? target.waitForFunction(done, null, { timeout: 0, polling: 50 }) : target.waitForFunction(done, { timeout: 0, polling: 50 }));
}

// Lets the page finish drawing what the last event asked for.
export async function settle(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
}
