// A row's small picture of its game's position: a canvas drawn from the row's position
// code, and the same board as text for whoever reads the page other than by eye.
import { positionSigns } from './rows.js';
import { wood } from '../wood.js';

const pictureSide = 56;

// The picture's size, set when its row is made: the row's layout is final before the
// picture is drawn.
export function sizePicture(canvas, row) {
  const ratio = Math.min(2, window.devicePixelRatio || 1);
  const step = pictureSide / Math.max(row.width, row.height);
  const width = Math.round(step * row.width);
  const height = Math.round(step * row.height);
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
}

export function drawPosition(canvas, row) {
  const ratio = Math.min(2, window.devicePixelRatio || 1);
  const cols = row.width;
  const lines = row.height;
  const step = pictureSide / Math.max(cols, lines);
  const width = Math.round(step * cols);
  const height = Math.round(step * lines);
  const g = canvas.getContext('2d');
  if (!g) return;
  g.scale(ratio, ratio);
  g.fillStyle = wood;
  g.fillRect(0, 0, width, height);
  if (step >= 2.5) {
    g.strokeStyle = 'rgba(60, 40, 10, 0.45)';
    g.lineWidth = 0.5;
    g.beginPath();
    for (let x = 0; x < cols; x++) {
      g.moveTo((x + 0.5) * step, 0.5 * step);
      g.lineTo((x + 0.5) * step, (lines - 0.5) * step);
    }
    for (let y = 0; y < lines; y++) {
      g.moveTo(0.5 * step, (y + 0.5) * step);
      g.lineTo((cols - 0.5) * step, (y + 0.5) * step);
    }
    g.stroke();
  }
  const signs = positionSigns(row);
  for (const [sign, fill] of [[1, '#111'], [-1, '#fafafa']]) {
    g.fillStyle = fill;
    g.beginPath();
    for (let i = 0; i < signs.length; i++) {
      if (signs[i] !== sign) continue;
      const x = (i % cols + 0.5) * step;
      const y = (Math.floor(i / cols) + 0.5) * step;
      g.moveTo(x + step * 0.48, y);
      g.arc(x, y, step * 0.48, 0, Math.PI * 2);
    }
    g.fill();
    if (sign < 0 && step >= 3) {
      g.strokeStyle = '#555';
      g.lineWidth = 0.5;
      g.stroke();
    }
  }
}

// The board as text, row by row ("x" black, "o" white, "." empty, "/" between rows): for
// whoever reads the page other than by eye.
export function positionText(row) {
  const signs = positionSigns(row);
  let text = '';
  for (let i = 0; i < signs.length; i++) {
    if (i > 0 && i % row.width === 0) text += '/';
    text += signs[i] === 1 ? 'x' : signs[i] === -1 ? 'o' : '.';
  }
  return text;
}
