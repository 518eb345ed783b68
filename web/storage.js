// The player's files (the best score, the settings, the replays) live under
// the home folder, which is kept in the browser's storage (IndexedDB): read
// in before the game starts, and written back soon after every change the
// game makes, while it waits for its next frame.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var home = '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);

  var saving = false;
  var saveAgain = false;
  // A save that fails is tried once more at once: it fails when a file
  // changes while it is being copied, which the next save finds settled.
  var triedAgain = false;
  function save() {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    setTimeout(function () {
      FS.syncfs(false, function (error) {
        if (error && !triedAgain) {
          triedAgain = saveAgain = true;
        } else if (error) {
          err('zeku: cannot keep the saved files in the browser: ' + error);
        } else {
          triedAgain = false;
        }
        saving = false;
        if (saveAgain) {
          saveAgain = false;
          save();
        }
      });
    }, 0);
  }

  function inHome(path) {
    return typeof path === 'string' && (path === home || path.indexOf(home + '/') === 0);
  }
  // Every way a file under the home folder changes: written and closed,
  // renamed over another (how files are saved safely), removed. Watched only
  // once the saved files are read in: reading them in writes them too.
  function watchChanges() {
    var close = FS.close;
    FS.close = function (stream) {
      var written = (stream.flags & 3) !== 0 && inHome(stream.path);
      var result = close.apply(this, arguments);
      if (written) {
        save();
      }
      return result;
    };
    ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (path) {
        var result = original.apply(this, arguments);
        if (inHome(path)) {
          save();
        }
        return result;
      };
    });
  }

  addRunDependency('storage');
  FS.syncfs(true, function (error) {
    if (error) {
      err('zeku: cannot read the saved files from the browser: ' + error);
    }
    watchChanges();
    removeRunDependency('storage');
  });
});
