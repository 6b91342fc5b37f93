// What a problem's page tells others: its host page, when it is shown in a frame (a
// message when a line ends), and the browser's storage, which keeps the problems this
// reader solved where the browser lets the page keep data. Neither is needed: a refused
// message or storage changes nothing on the page.

// The message a framed problem sends to its host when a line ends:
//   { type: 'kelvane-problem', result: 'solved' | 'failed' | 'ended', game, title }
// game counts from 1 in a record of several problems.
export function tellHost(result, game, title) {
  try {
    if (window.parent && window.parent !== window) window.parent.postMessage({ type: 'kelvane-problem', result, game, title }, '*');
  } catch {
    // A host that cannot be reached hears nothing.
  }
}

const storageKey = (pathname) => `kelvane-solved:${pathname}`;

// The numbers (from 1) of the games that the reader solved on the page at `pathname`
// (this page by default); the index asks it of each board page it lists.
export function solvedGames(pathname = window.location.pathname) {
  try {
    const value = JSON.parse(window.localStorage.getItem(storageKey(pathname)) ?? '[]');
    return new Set(Array.isArray(value) ? value.filter((n) => Number.isInteger(n)) : []);
  } catch {
    return new Set();
  }
}

export function keepSolved(game) {
  try {
    const solved = solvedGames();
    if (solved.has(game)) return;
    solved.add(game);
    window.localStorage.setItem(storageKey(window.location.pathname), JSON.stringify([...solved].sort((a, b) => a - b)));
  } catch {
    // Storage refused (a file:// page in some browsers, private windows, full storage).
  }
}
