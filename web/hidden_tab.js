// A hidden tab is silent: the game waits for it to show again (it gets no
// frames), and its sound waits with it. (SDL itself starts the sound on the
// first key press or click, as browsers ask.)
document.addEventListener('visibilitychange', function () {
  var sdl = Module['SDL2'];
  var context = sdl && sdl.audioContext;
  if (!context) {
    return;
  }
  if (document.hidden) {
    context.suspend();
  } else {
    context.resume();
  }
});
