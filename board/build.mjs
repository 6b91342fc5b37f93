// Builds the board page template, dist/board-page.html, the site index's template,
// dist/index-page.html, and the licences of the packages they bundle,
// dist/THIRD-PARTY-LICENSES.txt.
//
//   node build.mjs [OUTDIR]     (default: dist)
//
// The template is one HTML document holding the viewer's script and styles inline, with
// markers that kelvane fills in for each record: the title, the language, the page colour,
// the record's length, and the record as base64 in two data blocks, its first part before
// the scripts and the rest after them (the script draws the first view from the first part
// while the browser is still reading the rest of a large record). A small script before
// the viewer's draws the board of the first position before the browser compiles the
// viewer's. Its content security policy allows only these scripts and that style, by
// their SHA-256, and data: images. The index template is made the same
// way, with two markers: the language and the rows (JSON). The same lockfile gives the same
// bytes: esbuild runs with fixed options and nothing depends on the time or the machine.
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const outdir = resolve(process.argv[2] ?? join(here, 'dist'));

const markers = ['{{KELVANE_TITLE}}', '{{KELVANE_LANG}}', '{{KELVANE_COLOUR}}', '{{KELVANE_RECORD_LENGTH}}', '{{KELVANE_RECORD_HEAD}}', '{{KELVANE_RECORD}}'];

function fail(message) {
  console.error(`build: ${message}`);
  process.exit(1);
}

const common = { bundle: true, minify: true, write: false, metafile: true, legalComments: 'none', charset: 'utf8', logLevel: 'warning', absWorkingDir: here };

async function bundle(entry, stylesheet = null) {
  const script = await build({ ...common, entryPoints: [entry], format: 'iife', target: 'es2020', platform: 'browser' });
  const style = stylesheet ? await build({ ...common, entryPoints: [stylesheet], target: ['chrome100', 'firefox100', 'safari15'] }) : null;
  const js = script.outputFiles[0].text.trimEnd();
  const css = style ? style.outputFiles[0].text.trimEnd() : '';
  for (const [name, text, closing] of [['script', js, /<\/script|<!--/i], ['style', css, /<\/style|<!--/i]]) {
    if (closing.test(text)) fail(`the ${name} of ${entry} holds text that would end its element early`);
    if (text.includes('{{KELVANE_')) fail(`the ${name} of ${entry} holds a marker`);
    // The page loads nothing: no fonts, pictures or other stylesheets.
    if (name === 'style' && /url\(|@import|@font-face/i.test(text)) fail(`the style of ${entry} refers to something outside the page`);
  }
  return { js, css, inputs: [...Object.keys(script.metafile.inputs), ...Object.keys(style?.metafile.inputs ?? {})] };
}

const board = await bundle('src/main.js', 'src/board.css');
// The board page's first, small script: the board of the first position, drawn before
// the browser compiles the viewer's.
const firstBoard = await bundle('src/first-board.js');
const index = await bundle('src/index/main.js', 'src/index/index.css');
const { js, css } = board;

// The packages the scripts and styles bundle, from esbuild's list of inputs: those from
// node_modules, and those copied into src/vendor, each folder with its licence and an
// origin.json naming the package and version it comes from.
const packages = new Map();
const usedBy = new Map(); // package name -> the pages whose inputs hold it
for (const [input, pageName] of [...board.inputs, ...firstBoard.inputs].map((i) => [i, 'board']).concat(index.inputs.map((i) => [i, 'index']))) {
  const installed = /(?:^|\/)node_modules\/((?:@[^/]+\/)?[^/]+)\//.exec(input);
  const vendored = /^src\/vendor\/([^/]+)\//.exec(input);
  if (!installed && !vendored) continue;
  const folder = installed ? join(here, 'node_modules', installed[1]) : join(here, 'src', 'vendor', vendored[1]);
  const manifest = JSON.parse(readFileSync(join(folder, installed ? 'package.json' : 'origin.json'), 'utf8'));
  usedBy.set(manifest.name, (usedBy.get(manifest.name) ?? new Set()).add(pageName));
  if (packages.has(manifest.name)) continue;
  const licence = ['LICENSE', 'LICENSE.md', 'LICENSE.txt', 'license'].map((f) => join(folder, f)).find((f) => {
    try { readFileSync(f); return true; } catch { return false; }
  });
  if (!licence) fail(`${manifest.name} has no licence file`);
  const text = readFileSync(licence, 'utf8').replace(/\r\n?/g, '\n').trim();
  const copyright = text.split('\n').find((line) => /^copyright/i.test(line.trim()))?.trim() ?? '';
  packages.set(manifest.name, { name: manifest.name, version: manifest.version, licence: manifest.license, copyright, text });
}
const bundled = [...packages.values()].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));

const sha256 = (text) => createHash('sha256').update(text, 'utf8').digest('base64');
const policyOf = (scripts, css) => `default-src 'none'; script-src ${scripts.map((js) => `'sha256-${sha256(js)}'`).join(' ')}; style-src 'sha256-${sha256(css)}'; img-src data:`;
const policy = policyOf([firstBoard.js, js], css);

const headerOf = (pageName, title) => [
  `<!-- Kelvane ${title}. Its script bundles these packages:`,
  ...bundled.filter((p) => usedBy.get(p.name).has(pageName)).map((p) => `     ${p.name} ${p.version} (${p.licence}; ${p.copyright})`),
  '     Their licence texts are in THIRD-PARTY-LICENSES.txt, which comes with Kelvane. -->',
].join('\n');
const header = headerOf('board', 'board page');

const page = `<!DOCTYPE html>
<html lang="{{KELVANE_LANG}}" data-colour="{{KELVANE_COLOUR}}">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${policy}">
${header}
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="Kelvane">
<title>{{KELVANE_TITLE}}</title>
<style>${css}</style>
</head>
<body>
<main id="app"></main>
<noscript><p>This page shows a game of Go with JavaScript, which is turned off.</p></noscript>
<script type="application/octet-stream" id="kelvane-record-head" data-length="{{KELVANE_RECORD_LENGTH}}">{{KELVANE_RECORD_HEAD}}</script>
<script>${firstBoard.js}</script>
<script>${js}</script>
<script type="application/octet-stream" id="kelvane-record">{{KELVANE_RECORD}}</script>
</body>
</html>
`;

for (const marker of markers) {
  const count = page.split(marker).length - 1;
  if (count !== 1) fail(`${marker} occurs ${count} times in the page`);
}
if (page.split('{{KELVANE_').length - 1 !== markers.length) fail('the page holds an unknown marker');

// The site's index: the rows go in as JSON in two data blocks, the first hundred records
// before the script and the rest after it (the script shows the first rows while the
// browser reads on), which kelvane writes with every "<" escaped, so nothing in a record
// can end them.
const indexMarkers = ['{{KELVANE_LANG}}', '{{KELVANE_INDEX_HEAD}}', '{{KELVANE_INDEX}}'];
const indexPage = `<!DOCTYPE html>
<html lang="{{KELVANE_LANG}}">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${policyOf([index.js], index.css).replace('script-src', "script-src 'self' file:")}">
${headerOf('index', 'index page')}
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="Kelvane">
<meta name="description" content="The Go games of this site: players, ranks, dates, events and results, each with its final position and its board page.">
<title>Games</title>
<style>${index.css}</style>
</head>
<body>
<main id="app"></main>
<noscript><p>This page lists the games of the site with JavaScript, which is turned off.</p></noscript>
<script type="application/json" id="kelvane-index-head">{{KELVANE_INDEX_HEAD}}</script>
<script>${index.js}</script>
<script type="application/json" id="kelvane-index">{{KELVANE_INDEX}}</script>
</body>
</html>
`;
for (const marker of indexMarkers) {
  if (indexPage.split(marker).length - 1 !== 1) fail(`${marker} does not occur once in the index page`);
}
if (indexPage.split('{{KELVANE_').length - 1 !== indexMarkers.length) fail('the index page holds an unknown marker');

const licences = [
  'The board page and the index page that Kelvane writes hold scripts built from these packages.',
  '',
  ...bundled.flatMap((p) => ['='.repeat(72), `${p.name} ${p.version} (${p.licence})`, '='.repeat(72), '', p.text, '']),
].join('\n');

mkdirSync(outdir, { recursive: true });
writeFileSync(join(outdir, 'board-page.html'), page);
writeFileSync(join(outdir, 'index-page.html'), indexPage);
writeFileSync(join(outdir, 'THIRD-PARTY-LICENSES.txt'), licences);
console.log(`build: board-page.html ${Buffer.byteLength(page)} bytes (script ${js.length}, style ${css.length}); index-page.html ${Buffer.byteLength(indexPage)} bytes; ${bundled.map((p) => p.name).join(', ')}`);
