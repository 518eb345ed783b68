// The page served by a score board (under its /play/) puts runs on that
// board. After each game with a score the game hands the run over here; the
// line under the picture offers to send it under the player's name. A run the
// player sends waits in outbox/ of the data folder, in the browser's storage,
// until the board has it, exactly as the desktop game's outbox does: sent
// oldest first, removed only once the board has answered that it has it, set
// aside in outbox/refused/ when the board refuses it for good, and tried again
// after growing pauses, and at the next visit, when the board cannot take it
// now. The key that proves the name is the player's is made here, from the
// browser's random source, and kept in board-key of the data folder.
Module['zekuBoard'] = (function () {
  var api = new URL('../api/v1/', window.location.href).href;
  // Whether the page came from a board: its health route answers (503 while
  // the board's database is away: runs then wait in the outbox). Played
  // offline, the page came from the board that answered last time, and the
  // runs wait in the outbox until the network is back.
  var boardSeen = 'zeku-board-seen ' + api;
  function remember(here) {
    try {
      window.localStorage.setItem(boardSeen, here ? 'yes' : 'no');
    } catch (error) {
      // Without the browser's storage, a board is only known while it answers.
    }
    return here;
  }
  function seenBefore() {
    try {
      return window.localStorage.getItem(boardSeen) === 'yes';
    } catch (error) {
      return false;
    }
  }
  var boardHere = fetch(api + 'health', {headers: {Accept: 'application/json'}})
      .then(function (response) { return remember(response.ok || response.status === 503); })
      .catch(seenBefore);

  var folder = '';
  var name = '';
  var nameClaimed = '';
  var sending = false;
  var failures = 0;
  var retryTimer = null;
  var refusedKeys = 0;

  function outbox() { return folder + '/outbox'; }

  function line() { return document.getElementById('board-line'); }

  // The line under the picture: text, and a link to the board's page.
  function say(text, withBoardLink) {
    var element = line();
    var words = document.createElement('span');
    words.textContent = text;
    element.replaceChildren(words);
    if (withBoardLink) {
      var link = document.createElement('a');
      link.href = '../';
      link.textContent = 'See the board';
      element.append(' ', link);
    }
    showLine();
  }

  function showLine() {
    line().hidden = false;
    window.dispatchEvent(new Event('resize'));
  }

  function exists(path) {
    return FS.analyzePath(path).exists;
  }

  // The names of the runs waiting, oldest first: they begin with the date.
  function waitingRuns() {
    if (!exists(outbox())) {
      return [];
    }
    return FS.readdir(outbox()).filter(function (file) {
      return /^\d{4}-\d\d-\d\d_.*\.replay$/.test(file);
    }).sort();
  }

  // Written under a temporary name, then renamed: whole or absent.
  function putInOutbox(file, text) {
    if (!exists(outbox())) {
      FS.mkdir(outbox());
    }
    var temporary = outbox() + '/.replay-' + Math.random().toString(36).slice(2, 8);
    FS.writeFile(temporary, text);
    FS.rename(temporary, outbox() + '/' + file);
  }

  // What a write cut off by a closed page left behind.
  function clearInterruptedWrites() {
    if (exists(outbox())) {
      FS.readdir(outbox()).forEach(function (file) {
        if (file.indexOf('.replay-') === 0) {
          FS.unlink(outbox() + '/' + file);
        }
      });
    }
  }

  function setAside(file) {
    var refused = outbox() + '/refused';
    if (!exists(refused)) {
      FS.mkdir(refused);
    }
    FS.rename(outbox() + '/' + file, refused + '/' + file);
  }

  // The key in board-key: made once, and never written over when the file
  // holds something else (the player may want it back).
  function boardKey() {
    var path = folder + '/board-key';
    if (exists(path)) {
      var text = FS.readFile(path, {encoding: 'utf8'}).replace(/\n$/, '');
      if (!/^[0-9a-f]{64}$/.test(text)) {
        throw new Error('board-key in the browser\'s storage holds no key: no run is sent');
      }
      return text;
    }
    var bytes = new Uint8Array(32);
    crypto.getRandomValues(bytes);
    var key = Array.from(bytes, function (b) { return b.toString(16).padStart(2, '0'); }).join('');
    var temporary = folder + '/.board-key-new';
    FS.writeFile(temporary, key + '\n');
    FS.rename(temporary, path);
    return key;
  }

  // The board's page (browser_key.js there) brings a key to this browser
  // (a link or a recovery code) or forgets one, but leaves the game's files
  // to the game: a key brought waits in localStorage and becomes board-key
  // here, its name the one runs are sent under; a key forgotten leaves
  // board-key.
  var INCOMING_KEY = 'zeku-board-key-incoming';
  var FORGOTTEN_KEY = 'zeku-board-key-forgotten';
  function takeKeyFromBoardPage() {
    var incoming, forgotten;
    try {
      incoming = JSON.parse(window.localStorage.getItem(INCOMING_KEY) || 'null');
      forgotten = window.localStorage.getItem(FORGOTTEN_KEY);
    } catch (error) {
      return;
    }
    var path = folder + '/board-key';
    var held = exists(path) ? FS.readFile(path, {encoding: 'utf8'}).replace(/\n$/, '') : '';
    if (incoming && /^[0-9a-f]{64}$/.test(incoming.key)) {
      var temporary = folder + '/.board-key-new';
      FS.writeFile(temporary, incoming.key + '\n');
      FS.rename(temporary, path);
      window.localStorage.removeItem(INCOMING_KEY);
      nameClaimed = '';
      if (typeof incoming.name === 'string' && incoming.name && incoming.name !== name) {
        name = incoming.name;
        keepName(incoming.name);
      }
    } else if (forgotten && held === forgotten) {
      FS.unlink(path);
      window.localStorage.removeItem(FORGOTTEN_KEY);
      nameClaimed = '';
    }
  }

  function reason(response) {
    return response.json().then(function (body) {
      return body && typeof body.error === 'string' ? body.error : 'the board answered ' + response.status;
    }, function () { return 'the board answered ' + response.status; });
  }

  // Each step ends in one of these.
  var SENT = 'sent', RETRY = 'retry', STOP = 'stop', NEXT = 'next';
  var retryAfterSeconds = 0;

  // The rules of sending are the game's own (app/board/send_rules.h): the
  // board's final word, and not only "not now", for this status.
  function lasting(status) {
    return !Module['_zeku_board_passing'](status);
  }

  function claimName(key) {
    if (nameClaimed === name) {
      return Promise.resolve(NEXT);
    }
    return fetch(api + 'players', {
      method: 'POST',
      headers: {'Content-Type': 'application/json'},
      body: JSON.stringify({name: name, key: key}),
    }).then(function (response) {
      if (response.ok) {
        nameClaimed = name;
        return NEXT;
      }
      if (response.status === 409) {
        console.error('zeku: the name ' + name + ' is taken on the board: the runs stay unsent');
        askForAnotherName();
        return STOP;
      }
      return reason(response).then(function (why) {
        if (lasting(response.status)) {
          say('The board does not take the name ' + name + ': ' + why + '.');
          return STOP;
        }
        retryAfterSeconds = Number(response.headers.get('Retry-After')) || 0;
        return RETRY;
      });
    });
  }

  // Today's run: the game asks for it (askDaily) and looks for the answer at
  // its next frames; the run from its seed is watched until the board has
  // played it.
  var here = false;
  boardHere.then(function (yes) { here = yes; });
  var dailyAnswer = null;
  var dailySeed = null;
  var dailyVerdict = null;

  // The last run queued, followed to the board's verdict for the title's
  // line: its stage as the game numbers them (app/board/last_run.h).
  var WAITING = 1, UNREACHABLE = 2, ON_BOARD = 3, VERIFIED = 4, REFUSED = 5, NOT_SENT = 6;
  var lastFile = null;
  var lastRunId = null;
  var lastRun = null;
  function setLastRun(stage, score, rank, why) {
    lastRun = {stage: stage, score: score || 0, rank: rank || 0, why: why || ''};
  }

  function seedOf(text) {
    var found = /^seed (\d+)$/m.exec(text);
    return found ? Number(found[1]) : null;
  }

  function askDaily(attempt) {
    dailyAnswer = null;
    var key;
    try {
      key = boardKey();
    } catch (error) {
      dailyAnswer = {started: false, reason: error.message};
      return;
    }
    if (!name) {
      dailyAnswer = {started: false, reason: 'choose a name in the options (F1)'};
      return;
    }
    claimName(key).then(function (step) {
      if (step !== NEXT) {
        return {started: false, reason: 'the board does not take the name ' + name + ' now'};
      }
      return fetch(api + 'daily', {
        method: 'POST',
        headers: {Authorization: 'Bearer ' + key, 'Content-Type': 'application/json'},
        body: JSON.stringify({attempt: attempt}),
      }).then(function (response) {
        if (response.status !== 201) {
          return reason(response).then(function (why) { return {started: false, reason: why}; });
        }
        return response.json().then(function (body) {
          if (typeof body.seed !== 'number' || typeof body.day !== 'string') {
            throw new Error('no seed');
          }
          return {started: true, seed: body.seed, day: body.day};
        });
      });
    }).catch(function () {
      return {started: false, reason: 'the board cannot be reached now'};
    }).then(function (answer) {
      dailyAnswer = answer;
    });
  }

  // Asks after a run until the board has played it; `heard` takes the
  // board's answer.
  function watchRun(id, heard) {
    var pause = Module['_zeku_board_verdict_poll_millis']();
    fetch(api + 'runs/' + id, {headers: {Accept: 'application/json'}}).then(function (response) {
      return response.json();
    }).then(function (body) {
      if (body.status === 'verified' || body.status === 'refused') {
        heard(body, body.status === 'refused' ? String(body.error || 'refused') : '');
        return;
      }
      setTimeout(function () { watchRun(id, heard); }, pause);
    }).catch(function () {
      setTimeout(function () { watchRun(id, heard); }, pause);
    });
  }

  function watchDailyRun(id) {
    watchRun(id, function (body, refusal) {
      dailyVerdict = {rank: Number(body.daily_rank) || 0, refusal: refusal};
    });
  }

  // The last run queued, taken by the board: followed to its verdict.
  function noteLastRun(file, body) {
    if (file !== lastFile) {
      return;
    }
    lastFile = null;
    setLastRun(ON_BOARD);
    if (body.id) {
      lastRunId = Number(body.id);
      watchRun(lastRunId, function (answer, refusal) {
        if (lastRunId !== Number(body.id)) {
          return;
        }
        if (refusal) {
          setLastRun(REFUSED, 0, 0, refusal);
        } else {
          setLastRun(VERIFIED, Number(answer.score) || 0, Number(answer.rank) || 0);
        }
      });
    }
  }

  // A run the board has taken: the watched daily run is followed to its verdict.
  function noteDailyRun(text, body) {
    if (dailySeed === null || seedOf(text) !== dailySeed) {
      return;
    }
    dailySeed = null;
    if (typeof body.daily === 'string' && body.id) {
      watchDailyRun(Number(body.id));
    } else {
      dailyVerdict = {rank: 0, refusal: ''};
    }
  }

  function sendRun(file, key) {
    var bytes = FS.readFile(outbox() + '/' + file);
    return fetch(api + 'runs', {
      method: 'POST',
      headers: {Authorization: 'Bearer ' + key, 'Content-Type': 'text/plain'},
      body: bytes,
    }).then(function (response) {
      if (response.status === 201 || response.status === 202) {
        return response.json().catch(function () { return {}; }).then(function (body) {
          noteDailyRun(new TextDecoder().decode(bytes), body);
          noteLastRun(file, body);
          FS.unlink(outbox() + '/' + file);
          refusedKeys = 0;
          say('Your run is on the board' + (body.id ? ' (run ' + body.id + ')' : '') + '.', true);
          return SENT;
        });
      }
      if (response.status === 401) {
        // The board has forgotten the name (taken off, or a new board): it
        // is claimed again, once; then the run waits.
        nameClaimed = '';
        return Module['_zeku_board_claim_again'](++refusedKeys) ? NEXT : RETRY;
      }
      if (lasting(response.status)) {
        return reason(response).then(function (why) {
          setAside(file);
          if (file === lastFile) {
            lastFile = null;
            setLastRun(REFUSED, 0, 0, why);
          }
          console.error('zeku: the board refuses the run ' + file + ' for good: ' + why);
          say('The board refuses your run: ' + why + '.');
          return SENT;
        });
      }
      retryAfterSeconds = Number(response.headers.get('Retry-After')) || 0;
      return RETRY;
    });
  }

  function sendOldest(file) {
    var key;
    try {
      key = boardKey();
    } catch (error) {
      say(error.message + '.');
      return Promise.resolve(STOP);
    }
    return claimName(key).then(function (step) {
      return step === NEXT ? sendRun(file, key) : step;
    });
  }

  function retryPause() {
    return Module['_zeku_board_retry_pause'](failures, retryAfterSeconds) * 1000;
  }

  function sendWaiting() {
    if (sending || !name) {
      return;
    }
    var runs = waitingRuns();
    if (runs.length === 0) {
      return;
    }
    sending = true;
    retryAfterSeconds = 0;
    sendOldest(runs[0]).catch(function () {
      return RETRY;
    }).then(function (step) {
      sending = false;
      if (step === RETRY) {
        failures += 1;
        if (lastFile !== null) {
          setLastRun(UNREACHABLE);
        }
        if (failures === 1) {
          console.error('zeku: the board cannot take runs now; they wait in the browser and are tried again');
          say('The board cannot take your run now: it waits here and is sent later.');
        }
        clearTimeout(retryTimer);
        retryTimer = setTimeout(sendWaiting, retryPause());
      } else if (step !== STOP) {
        failures = 0;
        sendWaiting();
      } else if (lastFile !== null) {
        setLastRun(NOT_SENT, 0, 0, 'the board does not take the name ' + name);
      }
    });
  }

  // Back online: what waits is tried at once, not after the pause.
  window.addEventListener('online', function () {
    clearTimeout(retryTimer);
    failures = 0;
    sendWaiting();
  });

  function queue(file, text) {
    putInOutbox(file, text);
    lastFile = file;
    lastRunId = null;
    setLastRun(WAITING);
    say('Sending your run to the board…');
    failures = 0;
    clearTimeout(retryTimer);
    sendWaiting();
  }

  // The settings keep the name when the board's rules allow it: the game
  // takes it at its next frame and answers (the page never calls into the
  // game, which is paused in a wait whenever this script runs).
  var typedName = null;
  var nameAnswer = null;
  function keepName(typed) {
    typedName = typed;
    return new Promise(function (resolve) { nameAnswer = resolve; });
  }

  // A question under the picture with a name to type (the one kept shown),
  // Send and Not now; `sent` hears of a name the board's rules allow, which
  // the settings then keep. Keys typed here never reach the game.
  function askName(question, sent) {
    var form = document.createElement('form');
    var words = document.createElement('span');
    words.textContent = question + ' ';
    var field = document.createElement('input');
    field.id = 'board-name';
    field.value = name;
    field.maxLength = 24;
    field.placeholder = 'your name';
    field.setAttribute('aria-label', 'your name on the board');
    var send = document.createElement('button');
    send.id = 'board-send';
    send.textContent = 'Send';
    var later = document.createElement('button');
    later.id = 'board-not-now';
    later.type = 'button';
    later.textContent = 'Not now';
    var note = document.createElement('span');
    note.className = 'note';
    form.append(words, field, '? ', send, ' ', later, ' ', note);
    ['keydown', 'keyup', 'keypress'].forEach(function (type) {
      form.addEventListener(type, function (event) { event.stopPropagation(); });
    });
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      var typed = field.value.trim();
      send.disabled = true;
      keepName(typed).then(function (kept) {
        send.disabled = false;
        if (!kept) {
          note.textContent = 'A name is 1 to 24 letters, digits, spaces, - _ and .';
          return;
        }
        name = typed;
        Module.canvas.focus();
        sent();
      });
    });
    later.addEventListener('click', function () {
      line().hidden = true;
      window.dispatchEvent(new Event('resize'));
      Module.canvas.focus();
    });
    line().replaceChildren(form);
    showLine();
  }

  function askForAnotherName() {
    askName('The name ' + name + ' is taken on this board. Send your runs as', function () {
      say('Sending your runs to the board…');
      sendWaiting();
    });
  }

  return {
    // Today's run, asked by the game (app/page/page_board.cpp).
    isHere: function () { return here; },
    askDaily: askDaily,
    takeDailyStart: function () {
      var answer = dailyAnswer;
      dailyAnswer = null;
      return answer;
    },
    watchDaily: function (seed) {
      dailySeed = seed;
      dailyVerdict = null;
    },
    dailyVerdict: function () { return dailyVerdict; },
    lastRun: function () { return lastRun; },
    // The board's line on the game's title, in words for a screen reader.
    titleLine: function (text) {
      document.getElementById('board-title-line').textContent = text;
    },
    // Asked by the game once a frame.
    takeTypedName: function () {
      var typed = typedName;
      typedName = null;
      return typed;
    },
    nameAnswered: function (kept) {
      var answer = nameAnswer;
      nameAnswer = null;
      if (answer) {
        answer(kept);
      }
    },
    // The game runs, in its data folder: what earlier visits left waiting
    // is sent.
    start: function (dataFolder, keptName) {
      folder = dataFolder;
      name = keptName;
      takeKeyFromBoardPage();
      window.addEventListener('storage', function (event) {
        if (event.key === INCOMING_KEY || event.key === FORGOTTEN_KEY) {
          takeKeyFromBoardPage();
        }
      });
      boardHere.then(function (here) {
        if (here) {
          clearInterruptedWrites();
          sendWaiting();
        }
      });
    },
    // A game ended with a score: sent at once when the player has switched
    // sending on in the options, else offered.
    offer: function (file, text, score, keptName, sendAlways) {
      name = keptName;
      boardHere.then(function (here) {
        if (!here) {
          return;
        }
        // Today's run goes at once: the player asked the board for it.
        if ((sendAlways || (dailySeed !== null && seedOf(text) === dailySeed)) && name) {
          queue(file, text);
        } else {
          askName('Put this run (' + score.toLocaleString('en') + ') on the board as', function () {
            queue(file, text);
          });
        }
      });
    },
  };
})();
