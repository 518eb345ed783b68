// A sound server of the case's own, playing into nothing: Firefox opens no
// audio context without a sound device, and the machines that run the cases
// have none. PulseAudio with a null sink, on a socket in FOLDER; left behind
// by a driver that was killed, it ends itself after five idle minutes.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const path = require('path');

async function startNullSound(folder) {
  fs.mkdirSync(folder, {recursive: true});
  const socket = path.join(folder, 'native');
  const server = spawn('pulseaudio', [
    '--daemonize=no', '-n', '--exit-idle-time=300', '--use-pid-file=no', '--disable-shm',
    '-L', 'module-null-sink', '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
  ], {
    stdio: ['ignore', 'ignore', 'ignore'],
    env: {...process.env, HOME: folder, XDG_RUNTIME_DIR: folder},
  });
  const deadline = Date.now() + 30000;
  while (!fs.existsSync(socket)) {
    if (Date.now() > deadline || server.exitCode !== null) {
      server.kill();
      throw new Error('PulseAudio did not serve its socket within 30 s');
    }
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  return {server: `unix:${socket}`, stop: () => server.kill()};
}

module.exports = {startNullSound};
