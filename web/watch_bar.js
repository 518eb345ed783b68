// The watch's bar under the picture: the whole run's length, a mark at each
// life lost, where the boss came and where it fell, and the frame shown. A
// click or a drag shows that frame (a mark's own frame when on a mark); the
// keys are the window's (P, . and ,, [ and ], Left, Right, Home, N). By
// touch, the pause button holds and goes on.
(function () {
  if (!Module['watching']) {
    return;
  }
  var MarkColours = {life: '#f66', boss: '#fc4', 'boss-down': '#6cf'};
  var bar = null, track = null, cursor = null, told = null;

  function element(tag, style) {
    var made = document.createElement(tag);
    made.style.cssText = style;
    return made;
  }

  function askFrame(frame) {
    var watch = Module['zekuWatch'];
    Module['zekuWatchJump'] = Math.max(1, Math.min(watch.frames, Math.round(frame)));
  }

  function frameAt(clientX) {
    var box = track.getBoundingClientRect();
    return (clientX - box.left) / box.width * Module['zekuWatch'].frames;
  }

  function build(watch) {
    // Compact, so that the line and the bar fit under the picture shown whole;
    // inset, so that a mark at either end shows whole.
    bar = element('div', 'position: relative; margin: 0.2em auto 0; width: calc(100% - 8px);' +
                         'max-width: 632px; height: 18px; touch-action: none; cursor: pointer;');
    bar.id = 'watch-bar';
    bar.setAttribute('role', 'slider');
    bar.setAttribute('aria-label', 'frame of the run');
    bar.setAttribute('aria-valuemin', '1');
    bar.setAttribute('aria-valuemax', String(watch.frames));
    track = element('div', 'position: absolute; left: 0; right: 0; top: 7px; height: 4px;' +
                           'background: #2c4870; border-radius: 2px;');
    bar.appendChild(track);
    watch.marks.forEach(function (mark) {
      var tick = element('span', 'position: absolute; top: 1px; width: 6px; height: 16px;' +
                                 'margin-left: -3px; border-radius: 2px; background: ' +
                                 MarkColours[mark.kind] + '; left: ' +
                                 (100 * mark.frame / watch.frames) + '%;');
      tick.className = 'mark';
      tick.dataset.frame = mark.frame;
      tick.dataset.kind = mark.kind;
      tick.title = mark.kind === 'life' ? 'life lost, frame ' + mark.frame
          : mark.kind === 'boss' ? 'the boss comes, frame ' + mark.frame
          : 'the boss falls, frame ' + mark.frame;
      bar.appendChild(tick);
    });
    cursor = element('span', 'position: absolute; top: 0; width: 2px; height: 18px; margin-left: -1px;' +
                             'background: #fff; pointer-events: none;');
    bar.appendChild(cursor);

    var dragging = false;
    bar.addEventListener('pointerdown', function (event) {
      dragging = true;
      bar.setPointerCapture(event.pointerId);
      var mark = event.target.classList.contains('mark') ? event.target : null;
      askFrame(mark ? Number(mark.dataset.frame) : frameAt(event.clientX));
      event.preventDefault();
    });
    bar.addEventListener('pointermove', function (event) {
      if (dragging) {
        askFrame(frameAt(event.clientX));
      }
    });
    function stop() {
      dragging = false;
      canvas.focus();
    }
    bar.addEventListener('pointerup', stop);
    bar.addEventListener('pointercancel', stop);

    var line = document.getElementById('board-line');
    line.appendChild(bar);
    line.hidden = false;
    var pause = document.getElementById('pause');
    if (pause) {
      pause.textContent = 'HOLD';
    }
    window.dispatchEvent(new Event('resize'));
  }

  function follow() {
    var watch = Module['zekuWatch'];
    if (watch && watch.marks && !bar) {
      build(watch);
    }
    if (bar && watch.frame !== told) {
      told = watch.frame;
      cursor.style.left = (100 * watch.frame / watch.frames) + '%';
      bar.setAttribute('aria-valuenow', String(watch.frame));
    }
    if (document.body.dataset.ended !== 'yes') {
      window.requestAnimationFrame(follow);
    }
  }
  window.requestAnimationFrame(follow);
})();
