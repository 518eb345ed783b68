// ?watch=N: the page plays run N of the board it came from, as
// `zeku --replay` plays a file: "REPLAY" and the speed in the right-hand
// panel, the viewer's keys, and the bar of watch_bar.js. The line under the
// picture says whose run it is, its score and what the board made of it.
(function () {
  var asked = new URLSearchParams(window.location.search).get('watch');
  if (asked === null) {
    return;
  }
  Module['watching'] = true;
  var status = document.getElementById('status');
  if (!/^[1-9][0-9]{0,15}$/.test(asked)) {
    status.textContent = 'There is no run "' + asked + '" to watch.';
    // Nothing to play: the game never starts.
    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function () { addRunDependency('watch'); });
    return;
  }
  var file = '/tmp/run-' + asked + '.replay';
  var run = new URL('../api/v1/runs/' + asked, window.location.href).href;
  Module['arguments'] = ['--replay', file];

  function fetched(address, read) {
    return fetch(address).then(function (response) {
      if (response.ok) {
        return read(response);
      }
      return response.json().catch(function () { return {}; }).then(function (body) {
        throw new Error(body.error || 'the board answered ' + response.status);
      });
    });
  }

  // A board keeps replays of up to 64 KiB, as the desktop game reads them:
  // a longer answer is dropped as it arrives rather than held whole.
  var longestReplay = 80 * 1024;
  function boundedBytes(response) {
    var reader = response.body.getReader();
    var parts = [];
    var length = 0;
    function readOn() {
      return reader.read().then(function (part) {
        if (part.done) {
          var bytes = new Uint8Array(length);
          var at = 0;
          parts.forEach(function (piece) { bytes.set(piece, at); at += piece.length; });
          return bytes;
        }
        length += part.value.length;
        if (length > longestReplay) {
          reader.cancel();
          throw new Error('the replay is longer than a board keeps');
        }
        parts.push(part.value);
        return readOn();
      });
    }
    return readOn();
  }

  function verdict(run) {
    if (run.status === 'verified') {
      return 'verified by the board';
    }
    if (run.status === 'refused') {
      return 'refused by the board: ' + run.error;
    }
    return 'not verified yet';
  }

  function describe(run) {
    var line = document.getElementById('board-line');
    var words = document.createElement('span');
    var score = run.score === null ? 'no score yet' : Number(run.score).toLocaleString('en');
    words.textContent = String(run.name) + ' · ' + score + ' · ' + verdict(run) + ' · ';
    var board = document.createElement('a');
    board.href = '../';
    board.textContent = 'the board';
    line.replaceChildren(words, board);
    line.hidden = false;
    window.dispatchEvent(new Event('resize'));
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    addRunDependency('watch');
    Promise.all([
      fetched(run, function (response) { return response.json(); }),
      fetched(run + '/replay', boundedBytes),
    ]).then(function (answers) {
      FS.writeFile(file, answers[1]);
      describe(answers[0]);
      removeRunDependency('watch');
    }).catch(function (error) {
      status.textContent = 'Run ' + asked + ' cannot be watched: ' + error.message + '.';
    });
  });
})();
