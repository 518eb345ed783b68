// This browser on the board, as a phone's player meets it on the board's
// page in Debian's chromium, headless:
//   node device_driver.js URL KEY RECOVERY SCREENSHOT_FILE
// where KEY and RECOVERY are those of a name claimed with curl. The page
// takes a link code made with KEY, says who the browser is (after a reload
// too), makes a link code another client takes, brings the name back with
// RECOVERY once its storage is cleared, and forgets the browser. Prints one
// line of JSON of what the page said at each step and what the board
// answered the other clients; the browser's console goes to standard error.
'use strict';
const {launchPhone} = require('./chromium.js');

const [url, key, recovery, screenshot] = process.argv.slice(2);
const api = new URL('api/v1/', url).href;

async function call(path, method, body, bearer) {
  const response = await fetch(api + path, {
    method,
    headers: bearer ? {Authorization: `Bearer ${bearer}`} : {},
    body: body ? JSON.stringify(body) : undefined,
  });
  return {status: response.status, body: await response.json().catch(() => ({}))};
}

async function main() {
  const {browser, page} = await launchPhone();
  const seen = {};
  try {
    const text = id => page.$eval(`#${id}`, element => element.hidden ? '' : element.textContent);
    const settled = async () => {
      await page.waitForFunction(
          () => document.getElementById('me-status').textContent !== "Looking for this browser's name…",
          {timeout: 30000});
      return text('me-status');
    };
    const statusSays = words => page.waitForFunction(
        w => document.getElementById('me-status').textContent.includes(w), {timeout: 30000}, words);

    await page.goto(url, {waitUntil: 'load'});
    seen.fresh = await settled();

    const link = await call('me/links', 'POST', null, key);
    await page.type('#link-code', link.body.code.toLowerCase().replace('-', ' '));
    await page.click('#use-code button');
    await statusSays('This browser is');
    seen.linked = await text('me-status');
    seen.linkedNote = await text('me-note');
    seen.devices = await page.$$eval('#me-devices li', items => items.map(item => item.textContent));
    seen.nameHref = await page.$eval('#me-status a', a => a.getAttribute('href'));
    await page.screenshot({path: screenshot, fullPage: true});
    seen.overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);

    await page.reload({waitUntil: 'load'});
    seen.reloaded = await settled();

    await page.click('#link-device');
    await page.waitForFunction(() => !document.getElementById('me-code').hidden, {timeout: 30000});
    seen.shownCode = await text('me-code');
    seen.taken = await call('links', 'POST', {code: seen.shownCode, label: 'tablet'});

    await page.evaluate(async () => {
      window.localStorage.clear();
      for (const database of await indexedDB.databases()) {
        indexedDB.deleteDatabase(database.name);
      }
    });
    await page.reload({waitUntil: 'load'});
    seen.cleared = await settled();

    await page.type('#recover-name', 'phone pilot');
    await page.type('#recovery-code', recovery);
    await page.click('#use-recovery button');
    await statusSays('This browser is');
    seen.recovered = await text('me-status');
    seen.newRecovery = await text('me-code');
    seen.oldRecoveryAgain = (await call('recover', 'POST', {name: 'Phone Pilot', code: recovery})).status;

    await page.click('#forget-browser');
    await page.click('#forget-yes');
    await statusSays('holds no name');
    seen.forgotten = await text('me-status');
    seen.forgottenNote = await text('me-note');
    seen.devicesAfter = (await call('me', 'GET', null, key)).body.devices.map(device => device.label);
  } finally {
    await browser.close();
    process.stdout.write(JSON.stringify(seen) + '\n');
  }
}

main().catch(error => {
  process.stderr.write(`device_driver: ${error.message}\n`);
  process.exit(1);
});
