// The board page's script: reads what kelvane put into the page (the language and the
// record as base64) and starts the viewer, in place of the first board that the page's
// first script drew (first-board.js, which also gives the page its colour). Whatever
// the record holds, the page ends up showing the game or a message, never nothing.
import { h, render, Component } from 'preact';
import { keepLanguage, pageLanguage, readerLanguage } from './language.js';
import { bytesFromBase64 } from './record-bytes.js';
import { texts } from './texts.js';
import { languageMenu } from './view/language-menu.js';
import { Viewer } from './viewer.js';

const root = document.documentElement;
// The reader's language: their last choice, their browser's, else the publisher's.
let lang = readerLanguage(pageLanguage(root.lang) ?? 'en');
root.lang = lang;

const app = document.getElementById('app');

// In a frame of another page the page drops its title and fits the board and the
// controls into the frame (the viewer does the same when the address asks, "#embed").
let framed;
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

// The viewer with the menu that switches the page's language.
class Page extends Component {
  constructor(props) {
    super(props);
    this.state = { lang };
    this.choose = (chosen) => {
      lang = chosen;
      root.lang = chosen;
      keepLanguage(chosen);
      this.setState({ lang: chosen });
    };
  }

  render(props, state) {
    return [languageMenu(state.lang, this.choose), h(Viewer, { ...props, lang: state.lang })];
  }
}

// The record's first part comes before this script, the rest after it: a large record's
// first view is drawn from the first part alone, which holds the game's first position,
// while the browser is still reading the rest; the viewer asks for all of it once the
// first view is painted.
const headBlock = document.getElementById('kelvane-record-head');

// All of the record's bytes, once the browser has read the page to its end.
function wholeRecord(head) {
  return new Promise((done, failed) => {
    const read = () => {
      try {
        done(bytesFromBase64(document.getElementById('kelvane-record').textContent, head));
      } catch (error) {
        failed(error);
      }
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', read, { once: true });
    else read();
  });
}

try {
  const head = bytesFromBase64(headBlock.textContent);
  const partial = head.length < Number(headBlock.getAttribute('data-length'));
  app.replaceChildren();
  render(h(Guard, null, h(Page, {
    bytes: head, partial, whole: () => wholeRecord(head), title: document.title, framed, printContainer,
  })), app);
} catch (error) {
  fail(error);
}
