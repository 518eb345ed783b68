// The page's figures: what it weighs, as built and as the build compressed
// it; how long it takes from loading to the title, and the share of the
// browser's main thread the game takes in play; the same play on a phone's
// viewport (390 x 844, 3 device pixels each, with touch) with the processor
// slowed four times, and the game's frames a second there; and the phone on
// a slow mobile link (1.6 Mbit/s down, 150 ms round trip): the bytes the
// server sent for a first and a second visit, and the time to the title
// beside the time those bytes alone take on that link.
//   node bench/web_page.js SITE_DIR [RUNS]
// Debian's chromium, headless, on the page served on 127.0.0.1 by
// web/serve.js, which sends the build's compressed copies; each run starts a
// fresh browser with an empty profile, so nothing comes from a cache.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 5);

// The build's own copies (zopfli's gzip, brotli --best) where it wrote them.
function compressedSize(file, suffix, compress) {
  if (fs.existsSync(file + suffix)) {
    return fs.statSync(file + suffix).size;
  }
  return compress(fs.readFileSync(file)).length;
}

function weights() {
  const rows = [];
  for (const name of ['index.html', 'service_worker.js', 'zeku.js', 'zeku.wasm', 'zeku.data']) {
    const file = path.join(site, name);
    rows.push({
      name,
      bytes: fs.statSync(file).size,
      gzip: compressedSize(file, '.gz', bytes => zlib.gzipSync(bytes, {level: 9})),
      brotli: compressedSize(file, '.br', bytes => zlib.brotliCompressSync(bytes)),
    });
  }
  return rows;
}

// The server, and its answers as it logs them: {status, bytes} of each body.
function serve(dir = site) {
  return new Promise((resolve, reject) => {
    const server = spawn('node', [path.join(__dirname, '../web/serve.js'), dir, '0']);
    const answers = [];
    let partial = '';
    server.stdout.on('data', data => {
      const lines = (partial + data).split('\n');
      partial = lines.pop();
      for (const line of lines) {
        const served = /served at (\S+)/.exec(line);
        if (served) {
          resolve({server, url: served[1], answers});
        }
        const answer = /^[A-Z]+ (\S+) (\d+) \S+ (\d+)$/.exec(line);
        if (answer) {
          answers.push({target: answer[1], status: Number(answer[2]), bytes: Number(answer[3])});
        }
      }
    });
    server.on('error', reject);
  });
}

// The best score is drawn at (510, 5) from the title's first frame on: the
// canvas is black there until then.
async function titleShown(page) {
  return page.evaluate(() => new Promise(resolve => {
    const probe = document.createElement('canvas');
    probe.width = 130;
    probe.height = 20;
    const context = probe.getContext('2d');
    requestAnimationFrame(() => {
      context.drawImage(document.getElementById('canvas'), 505, 0, 130, 20, 0, 0, 130, 20);
      resolve(context.getImageData(0, 0, 130, 20).data.some((value, i) => i % 4 !== 3 && value > 0));
    });
  }));
}

// Each run in a fresh browser with an empty profile.
async function inBrowser(work) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zeku-bench-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    return await work(await browser.newPage());
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// Long enough for the page as it weighed uncompressed (4.3 MB) on the slow
// link.
const loadLimitMillis = 60000;

async function loadGame(page, url) {
  const start = Date.now();
  await page.goto(url, {waitUntil: 'load', timeout: loadLimitMillis});
  await page.waitForFunction(() => document.getElementById('status').textContent === '',
                             {polling: 10, timeout: loadLimitMillis});
  const running = Date.now() - start;
  while (!(await titleShown(page))) {
    if (Date.now() - start > loadLimitMillis) {
      throw new Error('no title within 60 s');
    }
  }
  return {running, title: Date.now() - start};
}

// Ten seconds of play, two seconds after fire started it: the main thread's
// share of a core, and the frames the game handed to its canvas a second.
async function measurePlay(page) {
  await new Promise(resolve => setTimeout(resolve, 2000));
  const before = await page.metrics();
  const framesBefore = await page.evaluate(() => window.zekuFramesShown);
  const wallBefore = Date.now();
  await new Promise(resolve => setTimeout(resolve, 10000));
  const after = await page.metrics();
  const framesAfter = await page.evaluate(() => window.zekuFramesShown);
  const wall = (Date.now() - wallBefore) / 1000;
  return {mainThread: (after.TaskDuration - before.TaskDuration) / wall,
          framesPerSecond: (framesAfter - framesBefore) / wall};
}

// The kit hands each frame to SDL's 2D canvas in one putImageData.
function countFrames() {
  window.zekuFramesShown = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === 'canvas') {
      window.zekuFramesShown += 1;
    }
    return put.apply(this, args);
  };
}

// The desktop page: Z held starts the game and fires.
async function startDesktopPlay(page, url) {
  await page.evaluateOnNewDocument(countFrames);
  await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1});
  const times = await loadGame(page, url);
  await page.keyboard.down('KeyZ');
  return times;
}

async function oneRun(url) {
  return inBrowser(async page => {
    const times = await startDesktopPlay(page, url);
    return {...times, ...await measurePlay(page)};
  });
}

// A phone's viewport, its processor slowed four times.
async function asPhone(page) {
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  const devtools = await page.createCDPSession();
  await devtools.send('Emulation.setCPUThrottlingRate', {rate: 4});
  return devtools;
}

// The phone: a tap on the title starts the game, a finger holds fire.
async function startPhonePlay(page, url) {
  await page.evaluateOnNewDocument(countFrames);
  const devtools = await asPhone(page);
  const times = await loadGame(page, url);
  const centre = async selector => page.$eval(selector, element => {
    const box = element.getBoundingClientRect();
    return {x: box.left + box.width / 2, y: box.top + box.height / 2};
  });
  const picture = await centre('#canvas');
  await devtools.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{id: 0, ...picture}]});
  await devtools.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  const fire = await centre('#fire');
  await devtools.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{id: 1, ...fire}]});
  return times;
}

async function phoneRun(url) {
  return inBrowser(async page => {
    const times = await startPhonePlay(page, url);
    return {...times, ...await measurePlay(page)};
  });
}

// Lighthouse's slow mobile link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms a
// round trip.
const slowLink = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8};
// Before the title: the page, then its script, then the wasm and the data
// side by side.
const roundTripsToTitle = 3;

function bodyBytes(answers) {
  return answers.reduce((sum, answer) => sum + answer.bytes, 0);
}

// The phone on the slow link: a first visit to the title, and all it asked
// of the server until the service worker kept the page; then a second visit
// to the title. The worker's own requests are slowed alike, though on a
// link of their own: the browser slows each target apart.
async function slowLinkRun(url, answers) {
  return inBrowser(async page => {
    page.browser().on('targetcreated', async target => {
      if (target.type() === 'service_worker') {
        const worker = await target.createCDPSession();
        await worker.send('Network.emulateNetworkConditions', slowLink);
      }
    });
    const devtools = await asPhone(page);
    await devtools.send('Network.enable');
    await devtools.send('Network.emulateNetworkConditions', slowLink);
    // What the page itself received, headers included: the server's log
    // cannot tell, since the link is slowed in the browser, after the
    // server has sent.
    let pageBytes = 0;
    devtools.on('Network.loadingFinished', event => {
      pageBytes += event.encodedDataLength;
    });
    const first = answers.length;
    const firstTimes = await loadGame(page, url);
    const toTitle = pageBytes;
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 120000});
    const firstVisit = answers.slice(first);
    const second = answers.length;
    const secondTimes = await loadGame(page, url);
    const secondVisit = answers.slice(second);
    return {
      title: firstTimes.title, toTitle, firstBytes: bodyBytes(firstVisit), firstAnswers: firstVisit.length,
      secondTitle: secondTimes.title, secondBytes: bodyBytes(secondVisit),
      secondAnswers: secondVisit.map(answer => `${answer.target} ${answer.status}`).join(', '),
    };
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  console.log('| File | Bytes | gzip -9 | brotli |');
  console.log('|---|---|---|---|');
  let total = {bytes: 0, gzip: 0, brotli: 0};
  for (const row of weights()) {
    console.log(`| ${row.name} | ${row.bytes} | ${row.gzip} | ${row.brotli} |`);
    for (const key of Object.keys(total)) {
      total[key] += row[key];
    }
  }
  console.log(`| all | ${total.bytes} | ${total.gzip} | ${total.brotli} |`);

  const {server, url, answers} = await serve();
  try {
    const slow = [];
    for (let run = 0; run < runs; ++run) {
      slow.push(await slowLinkRun(url, answers));
    }
    const ofSlow = key => `${slow.map(r => r[key]).join(', ')}; median ${median(slow.map(r => r[key]))}`;
    console.log(`\nslow mobile link (1.6 Mbit/s, 150 ms), phone, processor slowed 4 x:`);
    console.log(`first visit, bytes the server sent (bodies): ${ofSlow('firstBytes')} ` +
                `(${slow[0].firstAnswers} answers)`);
    console.log(`first visit, the page's own bytes on the wire up to its title ` +
                `(headers included, the worker's apart): ${ofSlow('toTitle')}`);
    const alone = median(slow.map(r => r.toTitle)) * 8 / 1.6e6 + roundTripsToTitle * slowLink.latency / 1000;
    console.log(`first visit, load to the title shown (ms): ${ofSlow('title')}; ` +
                `those bytes alone take ${(alone * 1000).toFixed(0)} ms on the link ` +
                `(bytes x 8 / 1.6 Mbit/s + ${roundTripsToTitle} round trips)`);
    console.log(`second visit, bytes the server sent (bodies): ${ofSlow('secondBytes')} ` +
                `(${slow[0].secondAnswers})`);
    console.log(`second visit, load to the title shown (ms): ${ofSlow('secondTitle')}`);

    const results = [];
    for (let run = 0; run < runs; ++run) {
      results.push(await oneRun(url));
    }
    const show = key => results.map(r => r[key]).join(', ');
    console.log(`\nload to the game running (ms): ${show('running')}; median ${median(results.map(r => r.running))}`);
    console.log(`load to the title shown (ms): ${show('title')}; median ${median(results.map(r => r.title))}`);
    const shares = results.map(r => (100 * r.mainThread).toFixed(1));
    console.log(`main thread in play, share of one core (%): ${shares.join(', ')}; ` +
                `median ${median(results.map(r => 100 * r.mainThread)).toFixed(1)}, ` +
                `${(median(results.map(r => r.mainThread)) * 1000 / 60).toFixed(2)} ms a frame`);
    console.log(`frames a second in play: ${results.map(r => r.framesPerSecond.toFixed(1)).join(', ')}`);

    const phone = [];
    for (let run = 0; run < runs; ++run) {
      phone.push(await phoneRun(url));
    }
    const phoneShow = key => phone.map(r => r[key].toFixed(1)).join(', ');
    console.log(`\nphone, processor slowed 4 x: load to the title shown (ms): ${phone.map(r => r.title).join(', ')}; ` +
                `median ${median(phone.map(r => r.title))}`);
    console.log(`phone, processor slowed 4 x: frames a second in play: ${phoneShow('framesPerSecond')}; ` +
                `median ${median(phone.map(r => r.framesPerSecond)).toFixed(1)}`);
    console.log(`phone, processor slowed 4 x: main thread in play, share of one core (%): ` +
                `${phone.map(r => (100 * r.mainThread).toFixed(1)).join(', ')}; ` +
                `median ${median(phone.map(r => 100 * r.mainThread)).toFixed(1)}`);
  } finally {
    server.kill();
  }
}

if (require.main === module) {
  main().catch(error => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = {serve, inBrowser, startDesktopPlay, startPhonePlay};
