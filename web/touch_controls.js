// Playing by touch: the controls under or beside the picture press the keys
// the keyboard would, so the game reads the same pad bits and presses
// whatever plays it. Each press stands at the key bound to its action (the
// kit tells the page which), and names the default key (the arrows, Z, P and
// F1), which the title and the options read by name. The movement area
// steers as the d-pad does: the direction from where the finger came down,
// in the pad's eight directions, still within a small dead zone. A tap on the
// picture is fire (it starts the game from the title and leaves the result
// screen). The controls show once the page is touched and hide when a key or
// a gamepad is used.
(function () {
  // action: its place in the kit's list of actions.
  var Keys = {
    up: {code: 'ArrowUp', key: 'ArrowUp', keyCode: 38, action: 0},
    down: {code: 'ArrowDown', key: 'ArrowDown', keyCode: 40, action: 1},
    left: {code: 'ArrowLeft', key: 'ArrowLeft', keyCode: 37, action: 2},
    right: {code: 'ArrowRight', key: 'ArrowRight', keyCode: 39, action: 3},
    fire: {code: 'KeyZ', key: 'z', keyCode: 90, action: 4},
    pause: {code: 'KeyP', key: 'p', keyCode: 80, action: 5},
    options: {code: 'F1', key: 'F1', keyCode: 112},
  };
  // The keyboard's positions by their numbers in SDL (the USB keyboard
  // usages), named as the browser names them.
  var CodeOfScancode = (function () {
    var codes = {
      40: 'Enter', 41: 'Escape', 42: 'Backspace', 43: 'Tab', 44: 'Space', 45: 'Minus', 46: 'Equal',
      47: 'BracketLeft', 48: 'BracketRight', 49: 'Backslash', 51: 'Semicolon', 52: 'Quote',
      53: 'Backquote', 54: 'Comma', 55: 'Period', 56: 'Slash', 57: 'CapsLock', 73: 'Insert',
      74: 'Home', 75: 'PageUp', 76: 'Delete', 77: 'End', 78: 'PageDown', 79: 'ArrowRight',
      80: 'ArrowLeft', 81: 'ArrowDown', 82: 'ArrowUp', 84: 'NumpadDivide', 85: 'NumpadMultiply',
      86: 'NumpadSubtract', 87: 'NumpadAdd', 88: 'NumpadEnter', 98: 'Numpad0', 99: 'NumpadDecimal',
      224: 'ControlLeft', 225: 'ShiftLeft', 226: 'AltLeft', 227: 'MetaLeft', 228: 'ControlRight',
      229: 'ShiftRight', 230: 'AltRight', 231: 'MetaRight',
    };
    for (var i = 0; i < 26; ++i) {
      codes[4 + i] = 'Key' + String.fromCharCode(65 + i);
    }
    for (var digit = 1; digit <= 10; ++digit) {
      codes[29 + digit] = 'Digit' + digit % 10;
      codes[88 + digit] = 'Numpad' + digit % 10;
      codes[57 + digit] = 'F' + digit;
    }
    codes[68] = 'F11';
    codes[69] = 'F12';
    return codes;
  })();

  // Where the key of an action stands now: the key bound to it.
  function codeOf(name) {
    var key = Keys[name];
    var bound = Module['zekuTouchScancodes'];
    return (key.action !== undefined && bound && CodeOfScancode[bound[key.action]]) || key.code;
  }
  // The game reads the keys once a frame: a press is held at least this
  // long, so that a quick tap is never lost between two frames.
  var ShortestPressMillis = 50;
  // How far (CSS pixels) the finger moves before it steers.
  var DeadZone = 12;

  var holders = {};
  var pressedAt = {};
  var releaseTimers = {};
  // The key each held press went down at: it comes up there.
  var pressedCodes = {};

  function send(type, name) {
    var key = Keys[name];
    if (type === 'keydown') {
      pressedCodes[name] = codeOf(name);
    }
    var event = new KeyboardEvent(type, {code: pressedCodes[name], key: key.key,
                                         keyCode: key.keyCode, which: key.keyCode, bubbles: true,
                                         cancelable: true});
    window.dispatchEvent(event);
  }

  function press(name) {
    holders[name] = (holders[name] || 0) + 1;
    if (holders[name] > 1) {
      return;
    }
    if (releaseTimers[name]) {
      clearTimeout(releaseTimers[name]);
      releaseTimers[name] = null;
      return;
    }
    pressedAt[name] = performance.now();
    send('keydown', name);
  }

  function release(name) {
    holders[name] = Math.max(0, (holders[name] || 0) - 1);
    if (holders[name] > 0) {
      return;
    }
    var wait = Math.max(0, pressedAt[name] + ShortestPressMillis - performance.now());
    releaseTimers[name] = setTimeout(function () {
      releaseTimers[name] = null;
      send('keyup', name);
    }, wait);
  }

  // The eight directions of the pad: a sector of 45 degrees around each.
  function directionsOf(dx, dy) {
    if (Math.hypot(dx, dy) < DeadZone) {
      return [];
    }
    var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
    return [['right'], ['right', 'down'], ['down'], ['down', 'left'], ['left'],
            ['left', 'up'], ['up'], ['up', 'right'], ['right']][(sector + 8) % 8];
  }

  var moveArea = document.getElementById('move-area');
  var knob = document.getElementById('move-knob');
  var canvas = document.getElementById('canvas');
  var moveTouch = null;
  var steering = [];

  function steer(directions) {
    directions.forEach(function (name) {
      if (steering.indexOf(name) < 0) {
        press(name);
      }
    });
    steering.forEach(function (name) {
      if (directions.indexOf(name) < 0) {
        release(name);
      }
    });
    steering = directions;
  }

  function showKnob(dx, dy) {
    var reach = moveArea.clientWidth * 0.3;
    var length = Math.hypot(dx, dy);
    var cut = length > reach ? reach / length : 1;
    knob.style.transform = 'translate(' + dx * cut + 'px, ' + dy * cut + 'px)';
  }

  function onMove(event) {
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function (touch) {
      if (event.type === 'touchstart' && moveTouch === null) {
        moveTouch = {id: touch.identifier, x: touch.clientX, y: touch.clientY};
        moveArea.classList.add('held');
      }
      if (moveTouch === null || touch.identifier !== moveTouch.id) {
        return;
      }
      if (event.type === 'touchend' || event.type === 'touchcancel') {
        moveTouch = null;
        moveArea.classList.remove('held');
        showKnob(0, 0);
        steer([]);
        return;
      }
      var dx = touch.clientX - moveTouch.x, dy = touch.clientY - moveTouch.y;
      showKnob(dx, dy);
      steer(directionsOf(dx, dy));
    });
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    moveArea.addEventListener(type, onMove, {passive: false});
  });

  // A button held by a finger holds its key; each finger counts once.
  function holdsKey(element, name) {
    var fingers = {};
    function onTouch(event) {
      event.preventDefault();
      Array.prototype.forEach.call(event.changedTouches, function (touch) {
        var down = event.type === 'touchstart';
        if (down === Boolean(fingers[touch.identifier])) {
          return;
        }
        fingers[touch.identifier] = down;
        if (down) {
          press(name);
        } else {
          delete fingers[touch.identifier];
          release(name);
        }
      });
      element.classList.toggle('held', Object.keys(fingers).length > 0);
    }
    ['touchstart', 'touchend', 'touchcancel'].forEach(function (type) {
      element.addEventListener(type, onTouch, {passive: false});
    });
  }
  holdsKey(document.getElementById('fire'), 'fire');
  holdsKey(document.getElementById('pause'), 'pause');
  holdsKey(document.getElementById('options'), 'options');
  holdsKey(canvas, 'fire');

  function showControls(shown) {
    if (document.body.classList.contains('touch') !== shown) {
      document.body.classList.toggle('touch', shown);
      window.dispatchEvent(new Event('resize'));
      if (shown) {
        watchForGamepads();
      }
    }
  }
  // Capturing, so that the first touch shows the controls whatever it lands on.
  document.addEventListener('touchstart', function () { showControls(true); },
                            {capture: true, passive: true});
  // Keys typed into the line under the picture stop there and never get here.
  window.addEventListener('keydown', function (event) {
    if (event.isTrusted) {
      showControls(false);
    }
  });
  window.addEventListener('gamepadconnected', function () { showControls(false); });
  // A gamepad plugged in before the controls showed hides them when used:
  // looked for at each of the browser's frames while they show and the
  // browser lists a gamepad. (One it lists later comes with gamepadconnected.)
  var watching = false;
  function watchForGamepads() {
    if (!watching) {
      watching = true;
      requestAnimationFrame(watchGamepads);
    }
  }
  function watchGamepads() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    watching = document.body.classList.contains('touch') && Array.prototype.some.call(pads, Boolean);
    if (!watching) {
      return;
    }
    var used = Array.prototype.some.call(pads, function (pad) {
      return pad && (pad.buttons.some(function (button) { return button.pressed; }) ||
                     pad.axes.some(function (axis) { return Math.abs(axis) > 0.5; }));
    });
    if (used) {
      showControls(false);
    }
    requestAnimationFrame(watchGamepads);
  }
  watchForGamepads();

  // The sound starts with the first key press; a browser lets it play once
  // the page has been touched, which counts when the finger lifts.
  document.addEventListener('touchend', function () {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended' && !document.hidden) {
      context.resume();
    }
  }, {capture: true, passive: true});
})();
