// The page served by a score board (under its /play/) puts runs on that
// board. After each game with a score the game asks here whether to send it:
// the line under the picture offers it under the player's name. The sending
// itself is the game's: its sender (app/page/page_sender.cpp, the desktop's
// rules and outbox) asks this script to carry each request with fetch and
// takes the answer at a later frame, and tells what the player is to hear,
// which the line under the picture shows. The page never calls into the game:
// the game is paused in a wait whenever this script runs.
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

  var here = false;
  boardHere.then(function (yes) { here = yes; });

  // The request the game's sender is waiting on, carried by fetch; its
  // answer waits here for the game's next frame. A transfer gives up after
  // 20 s, as the desktop's does, so that the sender is never left waiting.
  var answer = null;
  var LONGEST_TRANSFER_MILLIS = 20000;
  function carry(get, url, body, type, key, longest) {
    var headers = get ? {Accept: 'application/json'} : {'Content-Type': type};
    if (key) {
      headers.Authorization = 'Bearer ' + key;
    }
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, LONGEST_TRANSFER_MILLIS);
    fetch(url, {method: get ? 'GET' : 'POST', headers: headers, body: get ? undefined : body,
                signal: abort.signal})
        .then(function (response) {
          return response.text().then(function (text) {
            answer = text.length > longest
                ? {status: 0, body: '', failure: 'its answer is too long', retryAfter: 0}
                : {status: response.status, body: text, failure: '',
                   retryAfter: Number(response.headers.get('Retry-After')) || 0};
          });
        })
        .catch(function (error) {
          answer = {status: 0, body: '', failure: String(error && error.message || error), retryAfter: 0};
        })
        .finally(function () { clearTimeout(timer); });
  }

  // What the game's sender has to tell, in the page's words.
  function told(kind, detail, name) {
    switch (kind) {
    case 'run-taken':
      say('Your run is on the board' + (detail ? ' (run ' + detail + ')' : '') + '.', true);
      break;
    case 'unreachable':
      console.error('zeku: the board cannot take runs now (' + detail + '); they wait in the browser and are tried again');
      say('The board cannot take your run now: it waits here and is sent later.');
      break;
    case 'name-held':
      console.error('zeku: the name ' + name + ' is taken on the board: the runs stay unsent');
      askForAnotherName(name);
      break;
    case 'name-refused':
      say('The board does not take the name ' + name + ': ' + detail + '.');
      break;
    case 'run-refused':
      console.error('zeku: the board refuses a run for good: ' + detail);
      say('The board refuses your run: ' + detail + '.');
      break;
    case 'key-unreadable':
      say('No run is sent: ' + detail + '.');
      break;
    case 'answers-again':
      break;
    default:
      console.error('zeku: ' + detail);
    }
  }

  // Back online: what waits is tried at once, not after the pause.
  var onlineAgain = false;
  window.addEventListener('online', function () { onlineAgain = true; });

  // The board's page (browser_key.js there) brings a key to this browser
  // (a link or a recovery code) or forgets one, but leaves the game's files
  // to the game: a key brought waits in localStorage until the game takes it
  // into board-key, its name the one runs are sent under; a key forgotten
  // leaves board-key.
  var INCOMING_KEY = 'zeku-board-key-incoming';
  var FORGOTTEN_KEY = 'zeku-board-key-forgotten';
  var keyChange = null;
  function lookForKeyFromBoardPage() {
    try {
      var incoming = JSON.parse(window.localStorage.getItem(INCOMING_KEY) || 'null');
      var forgotten = window.localStorage.getItem(FORGOTTEN_KEY);
      if (incoming && typeof incoming.key === 'string') {
        keyChange = {key: incoming.key, name: typeof incoming.name === 'string' ? incoming.name : ''};
      } else if (forgotten) {
        keyChange = {key: forgotten, forgotten: true};
      }
    } catch (error) {
      // Without the browser's storage, no key comes from the board's page.
    }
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
  // the settings then keep and the game sends under. Keys typed here never
  // reach the game.
  function askName(question, name, sent) {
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

  function askForAnotherName(name) {
    askName('The name ' + name + ' is taken on this board. Send your runs as', name, function () {
      say('Sending your runs to the board…');
    });
  }

  function sending() {
    say('Sending your run to the board…');
  }

  return {
    // Asked by the game once a frame (app/page/page_sender.cpp).
    isHere: function () { return here; },
    fetch: carry,
    answer: function () { return answer; },
    takeAnswer: function () {
      var taken = answer;
      answer = null;
      return taken;
    },
    told: told,
    takeOnline: function () {
      var again = onlineAgain;
      onlineAgain = false;
      return again;
    },
    takeKeyChange: function () {
      var change = keyChange;
      keyChange = null;
      if (change && !change.forgotten) {
        window.localStorage.removeItem(INCOMING_KEY);
      }
      return change;
    },
    keyForgotten: function () {
      window.localStorage.removeItem(FORGOTTEN_KEY);
    },
    // The board's line on the game's title, in words for a screen reader.
    titleLine: function (text) {
      document.getElementById('board-title-line').textContent = text;
    },
    takeTypedName: function () {
      var typed = typedName;
      typedName = null;
      return typed;
    },
    nameAnswered: function (kept) {
      var answered = nameAnswer;
      nameAnswer = null;
      if (answered) {
        answered(kept);
      }
    },
    // The game runs: a key the board's page left is looked for now and
    // whenever that page changes it.
    start: function () {
      lookForKeyFromBoardPage();
      window.addEventListener('storage', function (event) {
        if (event.key === INCOMING_KEY || event.key === FORGOTTEN_KEY) {
          lookForKeyFromBoardPage();
        }
      });
    },
    // A game ended with a score: sent at once (`now`: sending is switched on
    // in the options, or it is today's run), else offered.
    offer: function (score, name, now) {
      boardHere.then(function (yes) {
        if (!yes) {
          return;
        }
        if (now && name) {
          keepName(name).then(function (kept) {
            if (kept) {
              sending();
            }
          });
        } else {
          askName('Put this run (' + score.toLocaleString('en') + ') on the board as', name, sending);
        }
      });
    },
  };
})();
