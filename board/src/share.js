// Taking the game elsewhere: files saved from the page (made in it, handed to the browser
// as blob: addresses, which the page's content security policy leaves alone) and the
// position's address copied to the clipboard.
import { boardScene, drawScene, svgText } from './picture.js';

// A name that every system takes for a file: no separators, no characters Windows refuses.
export function fileName(base, suffix) {
  // eslint-disable-next-line no-control-regex -- control characters are what it takes out
  const safe = String(base).replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, '_').replace(/^[\s.]+|[\s.]+$/g, '');
  return (safe || 'game') + suffix;
}

export function saveFile(name, blob) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // The browser has taken the file once the click is handled; a minute is room to spare.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Saves the record's bytes as they are, as NAME.sgf; gives the file's name.
export function saveRecord(name, bytes) {
  const file = fileName(name, '.sgf');
  saveFile(file, new Blob([bytes], { type: 'application/x-go-sgf' }));
  return file;
}

const pictureScale = 2; // pixels of the PNG to a unit of the picture (24 between lines)

// Saves the position as an SVG file or a PNG file; gives the file's name.
export function savePicture(kind, name, position, title) {
  const scene = boardScene(position);
  const file = fileName(name, '.' + kind);
  if (kind === 'svg') {
    saveFile(file, new Blob([svgText(scene, { title })], { type: 'image/svg+xml' }));
    return Promise.resolve(file);
  }
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(scene.width * pictureScale);
  canvas.height = Math.round(scene.height * pictureScale);
  drawScene(canvas.getContext('2d'), scene, pictureScale);
  return new Promise((done, fail) => canvas.toBlob((blob) => {
    if (!blob) fail(new Error('no picture'));
    else {
      saveFile(file, blob);
      done(file);
    }
  }, 'image/png'));
}

// Copies text to the clipboard: through the clipboard's own interface where the page may
// use it, else through a selection that the browser copies. Resolves to true when copied.
export async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    const focused = document.activeElement;
    const field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.className = 'kv-offscreen';
    document.body.append(field);
    field.select();
    let copied;
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
    field.remove();
    focused?.focus?.();
    return copied;
  }
}
