// The page's figures: what it weighs, how long it takes from loading to the
// title, and the share of the browser's main thread the game takes in play.
//   node bench/web_page.js SITE_DIR [RUNS]
// Debian's chromium, headless, on the page served on 127.0.0.1; each run
// starts a fresh browser with an empty profile, so nothing comes from a cache.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 5);

function weights() {
  const rows = [];
  for (const name of ['index.html', 'zeku.js', 'zeku.wasm', 'zeku.data']) {
    const bytes = fs.readFileSync(path.join(site, name));
    rows.push({
      name,
      bytes: bytes.length,
      gzip: zlib.gzipSync(bytes, {level: 9}).length,
      brotli: zlib.brotliCompressSync(bytes).length,
    });
  }
  return rows;
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('node', [path.join(__dirname, '../web/serve.js'), site, '0']);
    server.stdout.on('data', data => {
      const match = /served at (\S+)/.exec(String(data));
      if (match) {
        resolve({server, url: match[1]});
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

async function oneRun(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zeku-bench-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1});
    const start = Date.now();
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => document.getElementById('status').textContent === '',
                               {polling: 10, timeout: 30000});
    const running = Date.now() - start;
    while (!(await titleShown(page))) {
      if (Date.now() - start > 30000) {
        throw new Error('no title within 30 s');
      }
    }
    const title = Date.now() - start;

    await page.keyboard.down('KeyZ');
    await new Promise(resolve => setTimeout(resolve, 2000));
    const before = await page.metrics();
    const wallBefore = Date.now();
    await new Promise(resolve => setTimeout(resolve, 10000));
    const after = await page.metrics();
    const wall = (Date.now() - wallBefore) / 1000;
    await page.keyboard.up('KeyZ');
    const mainThread = (after.TaskDuration - before.TaskDuration) / wall;
    return {running, title, mainThread};
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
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

  const {server, url} = await serve();
  try {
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
  } finally {
    server.kill();
  }
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
