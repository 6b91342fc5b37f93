// Calls `then` once the first view is on the screen: the browser's first contentful paint
// is its presentation, some frames after the frame that drew it, and work started before it
// (the rest of the page) would hold it up. A page opened in the background gets no paint
// to wait for; a browser that does not report paints, one frame; and should the paint never
// come (a frame out of view), a second is enough.
export function afterFirstPaint(then) {
  let called = false;
  const once = () => {
    if (called) return;
    called = true;
    setTimeout(then, 0);
  };
  if (document.visibilityState === 'hidden') {
    once();
    return;
  }
  // The page's first board (first-board.js) may be on the screen already: what waits
  // then comes with the next frame.
  if (performance.getEntriesByName?.('first-contentful-paint').length > 0) {
    requestAnimationFrame(once);
    return;
  }
  if (typeof PerformanceObserver === 'function' && PerformanceObserver.supportedEntryTypes?.includes('paint')) {
    new PerformanceObserver((list, observer) => {
      if (list.getEntriesByName('first-contentful-paint').length === 0) return;
      observer.disconnect();
      once();
    }).observe({ type: 'paint', buffered: true });
  } else {
    requestAnimationFrame(once);
  }
  setTimeout(once, 1000);
}
