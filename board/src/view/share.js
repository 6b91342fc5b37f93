// The controls for taking the game elsewhere: printing kifu sheets (and the size of their
// figures), saving a picture of the position or the record, copying a link to the
// position; and a line that tells what the last of them did.
import { h } from 'preact';
import { field, icon } from './fields.js';

export const figureSizes = [50, 100, 'all'];

const iconPaths = {
  print: 'M7 3h10v4H7zM4 8h16v8h-3v5H7v-5H4zM9 14v5h6v-5z',
  picture: 'M4 4h16v16H4zM6 17h12l-4-5-3 4-2-2z',
  download: 'M11 4h2v9l3-3 1.4 1.4L12 16.8 6.6 11.4 8 10l3 3zM5 18h14v2H5z',
  link: 'M10 14a4 4 0 0 1 0-5.7l3-3a4 4 0 0 1 5.7 5.7l-1.5 1.5-1.4-1.4 1.5-1.5a2 2 0 0 0-2.9-2.9l-3 3a2 2 0 0 0 0 2.9zM14 10a4 4 0 0 1 0 5.7l-3 3A4 4 0 0 1 5.3 13l1.5-1.5 1.4 1.4-1.5 1.5a2 2 0 0 0 2.9 2.9l3-3a2 2 0 0 0 0-2.9z',
};

const button = (className, text, onClick, path) => h('button', { type: 'button', class: className, onClick }, icon(path), h('span', null, text));

// share: { perFigure, message }; act: printSheets, perFigure, savePicture, saveRecord, copyLink.
export function shareControls(t, share, act) {
  return h('section', { class: 'kv-share', 'aria-label': t.share },
    h('h2', null, t.share),
    h('div', { class: 'kv-share-buttons' },
      button('kv-print-button', t.print, () => act.printSheets(), iconPaths.print),
      field({
        label: t.figureSize, className: 'kv-figure-size', value: share.perFigure,
        options: figureSizes.map((n) => [n, t.figureSizes[n]]), onChange: (v) => act.perFigure(v === 'all' ? 'all' : Number(v)),
      })),
    h('div', { class: 'kv-share-buttons' },
      button('kv-save-png', t.savePng, () => act.savePicture('png'), iconPaths.picture),
      button('kv-save-svg', t.saveSvg, () => act.savePicture('svg'), iconPaths.picture),
      button('kv-download', t.download, () => act.saveRecord(), iconPaths.download),
      button('kv-copy-link', t.copyLink, () => act.copyLink(), iconPaths.link)),
    h('p', { class: 'kv-announce', role: 'status', 'aria-live': 'polite' }, share.message ?? ''));
}
