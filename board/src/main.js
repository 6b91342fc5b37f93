// The board page's script: reads what kelvane put into the page (the language, the page
// colour and the record as base64) and starts the viewer. Whatever the record holds, the
// page ends up showing the game or a message, never nothing.
import { h, render, Component } from 'preact';
import { bytesFromBase64 } from './record-bytes.js';
import { texts } from './texts.js';
import { Viewer } from './viewer.js';

const root = document.documentElement;
const lang = root.lang === 'ja' ? 'ja' : 'en';
const colour = root.getAttribute('data-colour') ?? '';
// Set through the CSS object model, which the page's content security policy allows.
if (/^[0-9A-Fa-f]{6}$/.test(colour)) document.body.style.backgroundColor = '#' + colour;

const app = document.getElementById('app');

// In a frame of another page the page drops its title and fits the board and the
// controls into the frame (the viewer does the same when the address asks, "#embed").
let framed = false;
try {
  framed = window.self !== window.top;
} catch {
  framed = true;
}

// The kifu sheets, drawn just before printing; only print media show them.
const printContainer = document.createElement('div');
printContainer.className = 'kv-print';
document.body.append(printContainer);

function fail(error) {
  const t = texts[lang];
  const message = document.createElement('p');
  message.className = 'kv-notice';
  message.setAttribute('role', 'alert');
  message.textContent = `${t.failed} ${error && error.message ? error.message : String(error)}`;
  app.replaceChildren(message);
}

// Shows a message in place of the viewer should drawing it ever fail.
class Guard extends Component {
  componentDidCatch(error) {
    this.setState({ error });
  }

  render({ children }, { error }) {
    if (!error) return children;
    return h('p', { class: 'kv-notice', role: 'alert' }, `${texts[lang].failed} ${error.message ?? String(error)}`);
  }
}

// A large record's first view is drawn from its first part alone, which holds the game's
// first position; the rest is read once the board shows (the viewer asks for it).
const firstPartLength = 1 << 16; // base64 characters

try {
  const base64 = document.getElementById('kelvane-record').textContent;
  let bytes = null;
  let firstPart = null;
  if (base64.length > 2 * firstPartLength) {
    const head = base64.slice(0, firstPartLength).replace(/\s+/g, '');
    firstPart = bytesFromBase64(head.slice(0, head.length - (head.length % 4)));
  } else {
    bytes = bytesFromBase64(base64);
  }
  const readAll = () => bytes ?? bytesFromBase64(base64);
  render(h(Guard, null, h(Viewer, {
    bytes: bytes ?? firstPart, partial: firstPart !== null, readAll, lang, title: document.title, framed, printContainer,
  })), app);
} catch (error) {
  fail(error);
}
