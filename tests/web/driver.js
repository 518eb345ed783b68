// Drives a browser on the page, for the browser cases:
//   node driver.js URL PROFILE_FOLDER [ENGINE]
// ENGINE is chromium (the default: Debian's, headless), firefox (Debian's
// Firefox ESR, headless, over WebDriver BiDi) or webkit (WebKitGTK's
// MiniBrowser under Xvfb, over WebDriver: webkit_page.js).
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
//   viewport W H      the page's room, W x H CSS pixels at one device pixel each
//   installability    what keeps the page from installing (Page.getInstallabilityErrors)
//   quit
// phone, touch and installability need chromium, and hide, show, before,
// offline and viewport chromium or firefox: another engine answers "error" to them.
// The browser's console goes to standard error (chromium and firefox).
'use strict';
const fs = require('fs');
const readline = require('readline');

const [url, profile, engine = 'chromium'] = process.argv.slice(2);

// Room for the picture at one to one, and for the line under it.
const Width = 640, Height = 540;

// The machine reaches no outside host: nothing in the background asks.
const Launches = {
  chromium: {
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  },
  firefox: {
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: '/usr/bin/firefox-esr',
    extraPrefsFirefox: {
      'app.update.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'browser.safebrowsing.update.enabled': false,
      'extensions.update.enabled': false,
    },
  },
};

// The page's face the commands use, over puppeteer's page (chromium and
// firefox), with what only those engines offer.
async function openPuppeteer() {
  const puppeteer = require('puppeteer-core');
  const sound = engine === 'firefox'
      ? await require('./null_sound.js').startNullSound(`${profile}-sound`) : null;
  const browser = await puppeteer.launch({
    ...Launches[engine],
    env: sound ? {...process.env, PULSE_SERVER: sound.server} : process.env,
    headless: true,
    // The case ends the driver by closing its input, or kills it.
    handleSIGTERM: false,
    userDataDir: profile,
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  page.on('console', message => process.stderr.write(`page: ${message.text()}\n`));
  page.on('pageerror', error => process.stderr.write(`page error: ${error.message}\n`));
  await page.setViewport({width: Width, height: Height, deviceScaleFactor: 1});
  let otherTab = null;
  let devtools = null;
  const chromiumOnly = async () => {
    if (engine !== 'chromium') {
      throw new Error(`not in ${engine}`);
    }
    devtools = devtools || (await page.createCDPSession());
    return devtools;
  };
  return {
    goto: async address => page.goto(address, {waitUntil: 'load'}),
    evaluate: (script, ...args) => page.evaluate(script, ...args),
    keyDown: key => page.keyboard.down(key),
    keyUp: key => page.keyboard.up(key),
    typeText: text => page.keyboard.type(text),
    click: selector => page.click(selector),
    // Shots beyond the viewport lay the page out again in a room of another
    // size for a moment, which moves the picture (a layout shift the page
    // never made): the cases' shots are of what the viewport shows.
    shot: async (selector, file) => page.screenshot({
      path: file, clip: await (await page.$(selector)).boundingBox(), captureBeyondViewport: false,
    }),
    screen: file => page.screenshot({path: file, captureBeyondViewport: false}),
    close: async () => {
      await browser.close();
      if (sound) {
        sound.stop();
      }
    },
    extras: {
      hide: async () => {
        otherTab = otherTab || (await browser.newPage());
        await otherTab.bringToFront();
        return page.evaluate(() => document.visibilityState);
      },
      show: async () => {
        await page.bringToFront();
        return page.evaluate(() => document.visibilityState);
      },
      before: async file => {
        await page.evaluateOnNewDocument(fs.readFileSync(file, 'utf8'));
      },
      offline: async state => page.setOfflineMode(state === 'on'),
      viewport: async (width, height) => page.setViewport(
          {width: Number(width), height: Number(height), deviceScaleFactor: 1}),
      phone: async (turn, reload) => {
        const [width, height] = turn === 'landscape' ? [844, 390] : [390, 844];
        const turnedOnly = page.viewport().hasTouch;
        await page.setViewport({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                                isLandscape: turn === 'landscape'});
        if (!turnedOnly) {
          await reload(page.url());
        }
      },
      touch: async (type, ...fingers) => {
        const touchPoints = fingers.map(finger => {
          const [id, x, y] = finger.split(/[:,]/).map(Number);
          return {id, x, y, radiusX: 4, radiusY: 4, force: 1};
        });
        await (await chromiumOnly()).send('Input.dispatchTouchEvent', {type, touchPoints});
      },
      installability: async () => JSON.stringify(
          (await (await chromiumOnly()).send('Page.getInstallabilityErrors')).installabilityErrors),
    },
  };
}

async function open() {
  if (engine === 'webkit') {
    return {...(await require('./webkit_page.js').openWebKit(Width, Height)), extras: {}};
  }
  if (!Launches[engine]) {
    throw new Error(`no engine ${engine}`);
  }
  return openPuppeteer();
}

// Until the expression holds in the page, tried every tenth of a second.
async function waitInPage(page, script, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (!(await page.evaluate(script).catch(() => false))) {
    if (Date.now() > deadline) {
      throw new Error(`not within ${seconds} s: ${script}`);
    }
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

async function main() {
  const page = await open();
  // Until the game's files are read in and it runs: the status line is
  // emptied then.
  const load = async (address = url) => {
    await page.goto(address);
    await waitInPage(page, "document.readyState === 'complete' && typeof Module.FS === 'object'" +
                     " && document.getElementById('status').textContent === ''", 30);
    await page.evaluate(() => document.getElementById('canvas').focus());
  };
  await load();

  const commands = {
    // The canvas of the page as it is now: a reload makes another. A shot
    // taken across a move of the canvas (the page laid out again) would hold
    // a part of the page beside it, so it is taken again.
    shot: async file => {
      const box = () => page.evaluate(
          () => JSON.stringify(document.getElementById('canvas').getBoundingClientRect()));
      for (let before = await box(); ;) {
        await page.shot('#canvas', file);
        const after = await box();
        if (after === before) {
          return;
        }
        before = after;
      }
    },
    down: async key => page.keyDown(key),
    up: async key => page.keyUp(key),
    reload: async () => load(),
    read: async (path, file) => {
      const bytes = await page.evaluate(p => Array.from(Module.FS.readFile(p)), path);
      fs.writeFileSync(file, Buffer.from(bytes));
    },
    list: async folder => (await page.evaluate(f => Module.FS.readdir(f), folder))
        .filter(name => name !== '.' && name !== '..').join(' '),
    ended: async () => (await page.evaluate(() => document.body.dataset.ended === 'yes'))
        ? 'yes' : 'no',
    sound: async () => page.evaluate(() => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      return context ? context.state : 'none';
    }),
    play: async address => load(address),
    open: async address => {
      await page.goto(address);
    },
    text: async (...selector) => page.evaluate(
        s => ((document.querySelector(s) || {}).textContent || '').replace(/\s+/g, ' ').trim(),
        selector.join(' ')),
    href: async (...selector) => page.evaluate(
        s => document.querySelector(s).href, selector.join(' ')),
    type: async (selector, ...words) => {
      await page.evaluate(s => {
        const field = document.querySelector(s);
        field.focus();
        field.select();
      }, selector);
      await page.typeText(words.join(' '));
    },
    click: async (...selector) => page.click(selector.join(' ')),
    picture: async file => {
      const url = await page.evaluate(
          () => document.getElementById('canvas').toDataURL('image/png'));
      fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
    },
    screen: async file => {
      await page.screen(file);
    },
    eval: async (...expression) => JSON.stringify(await page.evaluate(expression.join(' '))),
    // Loaded again by the driver's own load, which waits for the game.
    phone: async turn => {
      if (engine !== 'chromium') {
        throw new Error(`not in ${engine}`);
      }
      return page.extras.phone(turn, load);
    },
    quit: async () => {
      await page.close();
      process.exit(0);
    },
  };
  for (const name of ['hide', 'show', 'before', 'offline', 'viewport', 'touch', 'installability']) {
    commands[name] = async (...args) => {
      if (!page.extras[name]) {
        throw new Error(`not in ${engine}`);
      }
      return page.extras[name](...args);
    };
  }

  process.on('SIGTERM', async () => {
    await page.close();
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
  await page.close();
  process.exit(0);
}

main().catch(error => {
  process.stdout.write(`error ${error.message.split('\n')[0]}\n`);
  process.exit(1);
});
