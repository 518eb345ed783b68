// Debian's chromium, headless, for the board's page tests: a phone's screen,
// the page's console and errors on standard error.
'use strict';
const puppeteer = require('puppeteer-core');

async function launchPhone() {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // The machine reaches no outside host: nothing in the background asks.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage();
  page.on('console', message => process.stderr.write(`page: ${message.text()}\n`));
  page.on('pageerror', error => process.stderr.write(`page error: ${error.message}\n`));
  // A small phone: 360 CSS pixels wide at twice the density.
  await page.setViewport({width: 360, height: 640, deviceScaleFactor: 2, isMobile: true});
  return {browser, page};
}

module.exports = {launchPhone};
