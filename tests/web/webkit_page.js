// WebKitGTK for the browser cases: MiniBrowser under a private Xvfb display,
// driven by WebKitWebDriver over classic WebDriver (JSON over HTTP on the
// loopback). Only the few commands the cases need; openWebKit() answers with
// the same page's face that driver.js gives puppeteer's pages.
'use strict';
const {execFileSync, spawn} = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');

// The key of an element in WebDriver's answers.
const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

// Puppeteer's key names, as WebDriver's key values.
const SpecialKeys = {
  Escape: '\uE00C', Enter: '\uE007', Space: ' ', Backspace: '\uE003', Tab: '\uE004',
  ShiftLeft: '\uE008', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015',
};
function keyValue(name) {
  if (SpecialKeys[name]) {
    return SpecialKeys[name];
  }
  let match = /^Key([A-Z])$/.exec(name) || /^Digit([0-9])$/.exec(name);
  if (match) {
    return match[1].toLowerCase();
  }
  match = /^F([1-9]|1[0-2])$/.exec(name);
  if (match) {
    return String.fromCharCode(0xE030 + Number(match[1]));
  }
  throw new Error(`no WebDriver key for ${name}`);
}

// MiniBrowser ships in the WebKitGTK library's own folder, under the
// machine's multiarch name.
function miniBrowser() {
  for (const folder of fs.readdirSync('/usr/lib')) {
    const file = path.join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(file)) {
      return file;
    }
  }
  throw new Error('no MiniBrowser: is webkit2gtk-driver installed?');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// A program of the case's, ended with the browser.
function start(command, args, options) {
  const child = spawn(command, args, options);
  child.on('error', error => process.stderr.write(`${command}: ${error.message}\n`));
  return child;
}

// Xvfb on a free display: it writes the display's number once it serves.
function startDisplay() {
  const display = start('Xvfb',
                        ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                        {stdio: ['ignore', 'ignore', 'inherit', 'pipe']});
  return new Promise((resolve, reject) => {
    let text = '';
    display.stdio[3].on('data', data => {
      text += data;
      if (text.includes('\n')) {
        resolve({display, name: `:${text.trim()}`});
      }
    });
    display.on('exit', () => reject(new Error('Xvfb ended before it served a display')));
  });
}

async function until(what, seconds, test) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    try {
      const value = await test();
      if (value) {
        return value;
      }
    } catch (error) {
      if (Date.now() > deadline) {
        throw new Error(`${what}: ${error.message}`);
      }
    }
    if (Date.now() > deadline) {
      throw new Error(`${what} within ${seconds} s`);
    }
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

async function openWebKit(width, height) {
  const {display, name} = await startDisplay();
  const port = await freePort();
  const driver = start('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
                       {stdio: ['ignore', 'ignore', 'inherit'],
                        env: {...process.env, DISPLAY: name}});
  const base = `http://127.0.0.1:${port}`;
  let session = '';

  async function command(method, route, body) {
    const response = await fetch(`${base}${session}${route}`, {
      method,
      headers: {'content-type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`${answer.value.error}: ${answer.value.message}`);
    }
    return answer.value;
  }

  await until('WebKitWebDriver answers', 30, async () => (await command('GET', '/status')).ready);
  const opened = await command('POST', '/session', {
    capabilities: {alwaysMatch: {
      'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation']},
    }},
  });
  session = `/session/${opened.sessionId}`;

  // The script's value, awaited when it is a promise; its error thrown here.
  async function evaluate(script, ...args) {
    const body = typeof script === 'function' ? `return (${script}).apply(null, arguments)`
                                                : `return (${script}\n)`;
    const answer = await command('POST', '/execute/async', {
      script: `var done = arguments[arguments.length - 1];
               Promise.resolve().then(() => (function () { ${body} }).apply(null,
                   Array.prototype.slice.call(arguments, 0, -1)))
                 .then(value => done({value: value}), error => done({error: String(error)}));`,
      args,
    });
    if (answer && answer.error !== undefined) {
      throw new Error(answer.error);
    }
    return answer && answer.value;
  }

  async function element(selector) {
    const found = await command('POST', '/element', {using: 'css selector', value: selector});
    return found[ElementKey];
  }

  function keys(actions) {
    return command('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
  }

  function writeShot(file, base64) {
    fs.writeFileSync(file, Buffer.from(base64, 'base64'));
  }

  // The window's outer size is set; the room it leaves the page is what
  // counts.
  await command('POST', '/window/rect', {width, height});
  const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
  await command('POST', '/window/rect',
                {width: 2 * width - inner[0], height: 2 * height - inner[1]});

  return {
    goto: async address => {
      await command('POST', '/url', {url: address});
    },
    evaluate,
    keyDown: async key => keys([{type: 'keyDown', value: keyValue(key)}]),
    keyUp: async key => keys([{type: 'keyUp', value: keyValue(key)}]),
    typeText: async text => keys(
        [...text].flatMap(c => [{type: 'keyDown', value: c}, {type: 'keyUp', value: c}])),
    click: async selector => command('POST', `/element/${await element(selector)}/click`, {}),
    // WebKitWebDriver's shot of an element can miss parts of what the
    // element shows (the canvas's last drawing): the page's whole shot,
    // cut to the element's box, has all of it.
    shot: async (selector, file) => {
      const box = await evaluate(s => {
        const [width, height, left, top] = ['width', 'height', 'left', 'top']
            .map(side => Math.round(document.querySelector(s).getBoundingClientRect()[side]));
        return `${width}x${height}+${left}+${top}`;
      }, selector);
      writeShot(file, await command('GET', '/screenshot'));
      execFileSync('convert', [file, '-crop', box, '+repage', file]);
    },
    screen: async file => writeShot(file, await command('GET', '/screenshot')),
    close: async () => {
      try {
        await command('DELETE', '');
      } finally {
        driver.kill();
        display.kill();
      }
    },
  };
}

module.exports = {openWebKit};
