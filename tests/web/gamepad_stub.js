// A gamepad with the standard mapping, plugged in before the page loads, as
// the Gamepad API shows one: zekuTestPad.press(BUTTON, DOWN) and
// zekuTestPad.tilt(AXIS, VALUE) change it. (Standard mapping: 0 south,
// 8 back/select, 9 start, 12 to 15 the d-pad's up, down, left, right; axes 0
// and 1 the left stick.) A real pad is sampled: a button let go and pressed
// again between two samples was never let go. So each change waits for a
// sample of its own, one change a read of the pad, and a case may press and
// let go as quickly as it likes.
(function () {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'ZEKU test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
               timestamp: 1, axes: [0, 0, 0, 0], buttons};
  const waiting = [];
  Object.defineProperty(navigator, 'getGamepads', {
    value: () => {
      const change = waiting.shift();
      if (change) {
        change();
        pad.timestamp += 1;
      }
      return [pad, null, null, null];
    },
  });
  window.zekuTestPad = {
    press(button, down) {
      waiting.push(() => { buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0}; });
    },
    tilt(axis, value) {
      waiting.push(() => { pad.axes[axis] = value; });
    },
  };
})();
