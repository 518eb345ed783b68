// Drives Debian's chromium, headless, on the page, for the browser cases:
//   node driver.js URL PROFILE_FOLDER
// One command a line on standard input, one answer a line on standard output
// ("ok [value]" or "error <reason>"):
//   shot FILE         the canvas, 640 x 480, as a PNG
//   down KEY | up KEY a key (puppeteer's names: KeyZ, ArrowLeft, Escape)
//   reload            the page again, with the same browser storage
//   read PATH FILE    a file of the page's file system, copied out
//   list FOLDER       the names in a folder of the page's file system
//   ended             "ok yes" once the game has ended, else "ok no"
//   hide | show       another tab in front of the page's, and the page's again
//   sound             the state of the page's sound: running, suspended or none
//   play ADDRESS      another address of the game's page, once its game runs
//   open ADDRESS      another page (the board's), once it has loaded
//   text SELECTOR     the text of the first element it selects ("" if none)
//   href SELECTOR     the address its link leads to
//   type SELECTOR TEXT  the field's text replaced by TEXT, typed key by key
//   click SELECTOR    a click on it
//   picture FILE      the canvas's own 640 x 480 pixels as a PNG, at any size shown
//   screen FILE       the whole page as shown, as a PNG
//   phone portrait|landscape  a phone's viewport (390 x 844 CSS pixels, 3 device
//                     pixels each) with touch, turned as asked; the page is loaded
//                     again (the same browser storage) when it had no touch
//   touch TYPE [ID:X,Y ...]  a touch event (touchStart, touchMove, touchEnd) with
//                     the fingers on the page at CSS pixels X, Y
//   eval EXPRESSION   the expression's value in the page, as JSON
//   before FILE       the script runs in every page loaded from now on, first
//   offline on|off    the network cut, or back
//   installability    what keeps the page from installing (Page.getInstallabilityErrors)
//   quit
// The browser's console goes to standard error.
'use strict';
const fs = require('fs');
const readline = require('readline');
const puppeteer = require('puppeteer-core');

const [url, profile] = process.argv.slice(2);

async function openPage(browser) {
  const page = (await browser.pages())[0] || (await browser.newPage());
  page.on('console', message => process.stderr.write(`page: ${message.text()}\n`));
  page.on('pageerror', error => process.stderr.write(`page error: ${error.message}\n`));
  // Room for the picture at one to one, and for the line a board's page
  // shows under it.
  await page.setViewport({width: 640, height: 540, deviceScaleFactor: 1});
  return page;
}

// Until the game's files are read in and it runs: the status line is
// emptied then.
async function load(page, address = url) {
  await page.goto(address, {waitUntil: 'load'});
  await page.waitForFunction(
      () => document.getElementById('status').textContent === '' && typeof Module.FS === 'object',
      {timeout: 30000});
  await page.focus('#canvas');
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // The case ends the driver by closing its input, or kills it.
    handleSIGTERM: false,
    userDataDir: profile,
    // The machine reaches no outside host: nothing in the background asks.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = await openPage(browser);
  await load(page);

  let otherTab = null;
  const devtools = await page.createCDPSession();
  const commands = {
    // The canvas of the page as it is now: a reload makes another. The page
    // moves the canvas when the line under it shows or hides; a shot taken
    // across that move would hold a part of the page beside the canvas, so
    // it is taken again.
    shot: async file => {
      const canvas = await page.$('#canvas');
      for (let box = await canvas.boundingBox(); ;) {
        await page.screenshot({path: file, clip: box});
        const after = await canvas.boundingBox();
        if (JSON.stringify(after) === JSON.stringify(box)) {
          return;
        }
        box = after;
      }
    },
    down: async key => page.keyboard.down(key),
    up: async key => page.keyboard.up(key),
    reload: async () => load(page),
    read: async (path, file) => {
      const bytes = await page.evaluate(p => Array.from(Module.FS.readFile(p)), path);
      fs.writeFileSync(file, Buffer.from(bytes));
    },
    list: async folder => (await page.evaluate(f => Module.FS.readdir(f), folder))
        .filter(name => name !== '.' && name !== '..').join(' '),
    ended: async () => (await page.evaluate(() => document.body.dataset.ended === 'yes'))
        ? 'yes' : 'no',
    hide: async () => {
      otherTab = otherTab || (await browser.newPage());
      await otherTab.bringToFront();
      return page.evaluate(() => document.visibilityState);
    },
    show: async () => {
      await page.bringToFront();
      return page.evaluate(() => document.visibilityState);
    },
    sound: async () => page.evaluate(() => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      return context ? context.state : 'none';
    }),
    play: async address => load(page, address),
    open: async address => {
      await page.goto(address, {waitUntil: 'load'});
    },
    text: async (...selector) => page.evaluate(
        s => (document.querySelector(s)?.textContent ?? '').replace(/\s+/g, ' ').trim(),
        selector.join(' ')),
    href: async (...selector) => page.$eval(selector.join(' '), a => a.href),
    type: async (selector, ...words) => {
      await page.$eval(selector, field => {
        field.focus();
        field.select();
      });
      await page.keyboard.type(words.join(' '));
    },
    click: async (...selector) => page.click(selector.join(' ')),
    picture: async file => {
      const url = await page.$eval('#canvas', canvas => canvas.toDataURL('image/png'));
      fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
    },
    phone: async turn => {
      const [width, height] = turn === 'landscape' ? [844, 390] : [390, 844];
      const turnedOnly = page.viewport().hasTouch;
      await page.setViewport({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                              isLandscape: turn === 'landscape'});
      if (!turnedOnly) {
        await load(page, page.url());
      }
    },
    screen: async file => {
      await page.screenshot({path: file});
    },
    touch: async (type, ...fingers) => {
      const touchPoints = fingers.map(finger => {
        const [id, x, y] = finger.split(/[:,]/).map(Number);
        return {id, x, y, radiusX: 4, radiusY: 4, force: 1};
      });
      await devtools.send('Input.dispatchTouchEvent', {type, touchPoints});
    },
    eval: async (...expression) => JSON.stringify(await page.evaluate(expression.join(' '))),
    before: async file => {
      await page.evaluateOnNewDocument(fs.readFileSync(file, 'utf8'));
    },
    offline: async state => page.setOfflineMode(state === 'on'),
    installability: async () => JSON.stringify(
        (await devtools.send('Page.getInstallabilityErrors')).installabilityErrors),
    quit: async () => {
      await browser.close();
      process.exit(0);
    },
  };

  process.on('SIGTERM', async () => {
    await browser.close();
    process.exit(1);
  });
  process.stdout.write('ok ready\n');
  const lines = readline.createInterface({input: process.stdin});
  for await (const line of lines) {
    const [name, ...args] = line.trim().split(/\s+/);
    try {
      if (!commands[name]) {
        throw new Error(`no command ${name}`);
      }
      const value = await commands[name](...args);
      process.stdout.write(`ok${value === undefined ? '' : ' ' + value}\n`);
    } catch (error) {
      process.stdout.write(`error ${String(error.message).split('\n')[0]}\n`);
    }
  }
  await browser.close();
  process.exit(0);
}

main().catch(error => {
  process.stdout.write(`error ${error.message.split('\n')[0]}\n`);
  process.exit(1);
});
