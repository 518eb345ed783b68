// Two or more builds of the page side by side: the processor time the
// browser's main thread spends a frame in play, on the desktop page and on
// the phone (processor slowed four times), as `./dev web bench` plays them.
// The time is the thread's own (a performance trace's thread time of each of
// its tasks), so that other work on a busy machine counts far less than in
// the share of wall time the benchmark reports; the builds take turns, ROUNDS
// times, and the medians are printed.
//   node bench/web_frame_cost.js ROUNDS SITE_DIR...
'use strict';
const path = require('path');
const {serve, inBrowser, startDesktopPlay, startPhonePlay} = require('./web_page.js');

const rounds = Number(process.argv[2]);
const sites = process.argv.slice(3).map(site => path.resolve(site));

const wait = millis => new Promise(resolve => setTimeout(resolve, millis));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Five seconds of play, two seconds after it started.
async function frameCost(url, start) {
  return inBrowser(async page => {
    await start(page, url);
    await wait(2000);
    await page.tracing.start({categories: ['toplevel']});
    const framesBefore = await page.evaluate(() => window.zekuFramesShown);
    const wallBefore = Date.now();
    await wait(5000);
    const frames = (await page.evaluate(() => window.zekuFramesShown)) - framesBefore;
    const wall = (Date.now() - wallBefore) / 1000;
    const events = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
    // The page's renderer is the one whose main thread worked the most.
    const byThread = new Map();
    for (const event of events) {
      if (event.ph === 'X' && event.name === 'ThreadControllerImpl::RunTask') {
        const thread = `${event.pid}:${event.tid}`;
        byThread.set(thread, (byThread.get(thread) || 0) + (event.tdur || 0));
      }
    }
    const mainThreads = new Set(events.filter(event => event.name === 'thread_name' &&
                                                       event.args.name === 'CrRendererMain')
                                    .map(event => `${event.pid}:${event.tid}`));
    const micros = Math.max(...[...byThread].filter(([thread]) => mainThreads.has(thread))
                                            .map(([, time]) => time));
    return {millisAFrame: micros / 1000 / frames, framesPerSecond: frames / wall};
  });
}

async function main() {
  const served = [];
  const results = sites.map(() => ({desktop: [], phone: [], phoneFrames: []}));
  try {
    for (const site of sites) {
      served.push(await serve(site));
    }
    for (let round = 0; round < rounds; ++round) {
      for (let i = 0; i < sites.length; ++i) {
        const desktop = await frameCost(served[i].url, startDesktopPlay);
        const phone = await frameCost(served[i].url, startPhonePlay);
        results[i].desktop.push(desktop.millisAFrame);
        results[i].phone.push(phone.millisAFrame);
        results[i].phoneFrames.push(phone.framesPerSecond);
        console.log(`round ${round + 1}, ${sites[i]}: desktop ${desktop.millisAFrame.toFixed(2)} ms a frame, ` +
                    `phone ${phone.millisAFrame.toFixed(2)} ms a frame at ${phone.framesPerSecond.toFixed(1)} a second`);
      }
    }
  } finally {
    served.forEach(({server}) => server.kill());
  }
  console.log('\n| Build | Desktop: ms a frame | Phone, slowed 4 x: ms a frame | Phone: frames a second |');
  console.log('|---|---|---|---|');
  sites.forEach((site, i) => {
    const show = values => `**${median(values).toFixed(2)}** (${values.map(v => v.toFixed(2)).join(', ')})`;
    console.log(`| ${site} | ${show(results[i].desktop)} | ${show(results[i].phone)} | ` +
                `${median(results[i].phoneFrames).toFixed(1)} |`);
  });
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
