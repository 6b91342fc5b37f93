// The board page's keys: what each does, when focus is not in a control that takes the
// key itself; an action that returns false leaves the key to the browser.
import { readingKeys } from './view/reading.js';

export const keys = {
  ArrowLeft: (act) => act.step(-1),
  ArrowRight: (act) => act.step(1),
  Home: (act) => act.goTo(0),
  End: (act) => act.goTo(Infinity),
  PageUp: (act) => act.step(-10),
  PageDown: (act) => act.step(10),
  ArrowUp: (act) => act.chooseVariation(-1),
  ArrowDown: (act) => act.chooseVariation(1),
  ' ': (act) => act.togglePlay(),
  ...readingKeys,
};
