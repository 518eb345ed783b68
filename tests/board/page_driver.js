// Loads the board's page in Debian's chromium, headless, as a phone shows
// it, and reports what the page shows:
//   node page_driver.js URL SCREENSHOT_FILE
// Waits until the page has drawn the board (or said why it cannot), then
// prints one line of JSON: {"status", "rows": [{"id", "rank", "name",
// "score", "links", "player"}], "daily": {"title", "about", "rows",
// "fastest", "days", "history"}, "overflow"}, where overflow is how many
// pixels the page is wider than the phone's screen, and "player" the href
// of the name. A player's page (player.html) gives {"status", "name",
// "facts": [[term, text]], "bars", "caption", "runs", "overflow"}. The
// browser's console goes to standard error.
'use strict';
const {launchPhone} = require('./chromium.js');

const [url, screenshot] = process.argv.slice(2);

async function main() {
  const {browser, page} = await launchPhone();
  try {
    await page.goto(url, {waitUntil: 'load'});
    if (new URL(url).pathname.endsWith('/player.html')) {
      await page.waitForFunction(
          () => document.getElementById('player-status').textContent !== 'Loading the player…' &&
              (document.getElementById('player').hidden ||
               document.querySelectorAll('#player-run-rows tr').length > 0),
          {timeout: 30000});
      const player = await page.evaluate(() => ({
        status: document.getElementById('player-status').textContent,
        name: document.getElementById('player-name').textContent,
        facts: Array.from(document.querySelectorAll('#player-facts dt'))
                   .map(dt => [dt.textContent, dt.nextElementSibling.textContent]),
        bars: document.querySelectorAll('#chart rect.bar').length,
        caption: document.getElementById('chart-caption').textContent,
        runs: document.querySelectorAll('#player-run-rows tr').length,
        overflow: document.documentElement.scrollWidth - window.innerWidth,
      }));
      await page.screenshot({path: screenshot, fullPage: true});
      process.stdout.write(JSON.stringify(player) + '\n');
      return;
    }
    await page.waitForFunction(
        () => document.getElementById('status').textContent !== 'Loading the board…' &&
            document.getElementById('daily-status').textContent !== "Loading today's run…",
        {timeout: 30000});
    const shown = await page.evaluate(() => {
      const rows = body => Array.from(document.querySelectorAll(`#${body} tr`)).map(row => ({
        id: Number(row.dataset.id),
        rank: row.querySelector('.rank').textContent,
        name: row.querySelector('.player').textContent,
        score: row.querySelector('.score').textContent,
        links: Array.from(row.querySelectorAll('.links a')).map(a => a.getAttribute('href')),
        player: row.querySelector('a.player')?.getAttribute('href') ?? null,
      }));
      return {
        status: document.getElementById('status').textContent,
        rows: rows('runs'),
        daily: {
          title: document.getElementById('daily-title').textContent,
          about: document.getElementById('daily-about').textContent,
          rows: rows('daily-runs'),
          fastest: rows('daily-fastest-runs'),
          days: Array.from(document.querySelectorAll('#daily-days a')).map(a => a.textContent),
          history: !document.getElementById('daily-history').hidden,
        },
        overflow: document.documentElement.scrollWidth - window.innerWidth,
        pageNumber: document.getElementById('page-number').textContent,
        previous: document.getElementById('previous').hidden ? null : document.getElementById('previous').href,
        next: document.getElementById('next').hidden ? null : document.getElementById('next').href,
      };
    });
    await page.screenshot({path: screenshot, fullPage: true});
    process.stdout.write(JSON.stringify(shown) + '\n');
  } finally {
    await browser.close();
  }
}

main().catch(error => {
  process.stderr.write(`page_driver: ${error.message}\n`);
  process.exit(1);
});
