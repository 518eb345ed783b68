// Where the page's frame goes: chromium's processor profile of five seconds of
// play, two seconds after it started, on the phone (processor slowed four
// times, as `./dev web bench` plays it) or the desktop page; the functions
// that took the most time themselves, as shares of the profile.
//   node bench/web_profile.js SITE_DIR [phone|desktop] [ROWS]
// The wasm functions have names where the page was linked with
// --profiling-funcs (a build of its own: the page as served has none).
'use strict';
const path = require('path');
const {serve, inBrowser, startDesktopPlay, startPhonePlay} = require('./web_page.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const where = process.argv[3] || 'phone';
const rows = Number(process.argv[4] || 25);

const wait = millis => new Promise(resolve => setTimeout(resolve, millis));

// Each sample's time goes to the function it was taken in.
function selfTimes(profile) {
  const byId = new Map(profile.nodes.map(node => [node.id, node]));
  const times = new Map();
  profile.samples.forEach((id, i) => {
    const frame = byId.get(id).callFrame;
    const script = frame.url ? path.basename(frame.url.split('?')[0]) : '';
    const name = `${frame.functionName || '(anonymous)'}${script ? ' ' + script : ''}`;
    times.set(name, (times.get(name) || 0) + profile.timeDeltas[i]);
  });
  return times;
}

async function main() {
  const {server, url} = await serve(site);
  try {
    const profile = await inBrowser(async page => {
      await (where === 'phone' ? startPhonePlay(page, url) : startDesktopPlay(page, url));
      const devtools = await page.createCDPSession();
      await devtools.send('Profiler.enable');
      await devtools.send('Profiler.setSamplingInterval', {interval: 200});
      await wait(2000);
      await devtools.send('Profiler.start');
      await wait(5000);
      return (await devtools.send('Profiler.stop')).profile;
    });
    const times = selfTimes(profile);
    const total = [...times.values()].reduce((sum, time) => sum + time, 0);
    const busy = total - (times.get('(idle)') || 0);
    console.log(`${where}: ${(total / 1000).toFixed(0)} ms profiled, ${(100 * busy / total).toFixed(1)} % not idle`);
    console.log('| Function | Share of the profile | Share of the busy time |');
    console.log('|---|---|---|');
    [...times.entries()].sort((a, b) => b[1] - a[1]).slice(0, rows).forEach(([name, time]) => {
      console.log(`| ${name} | ${(100 * time / total).toFixed(1)} % | ` +
                  `${name === '(idle)' ? '' : (100 * time / busy).toFixed(1) + ' %'} |`);
    });
  } finally {
    server.kill();
  }
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
