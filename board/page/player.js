// A player's page (player.html?name=NAME): what they played, their daily
// streak, a chart of their daily scores and their runs, newest first. It
// uses the helpers of page_parts.js and score_chart.js.
'use strict';

const RUNS_PAGE = 20;

function chosenName() {
  return new URLSearchParams(window.location.search).get('name') ?? '';
}

function fact(list, term, text, href) {
  const dt = document.createElement('dt');
  dt.textContent = term;
  const dd = document.createElement('dd');
  if (href) {
    link(dd, href, text);
  } else {
    dd.textContent = text;
  }
  list.append(dt, dd);
}

function days(count) {
  return count === 1 ? '1 day' : `${Number(count).toLocaleString('en')} days`;
}

function showFacts(player) {
  const list = document.getElementById('player-facts');
  list.replaceChildren();
  const best = player.best;
  fact(list, 'Best run', best ? `${Number(best.score).toLocaleString('en')} points, ` +
                                    `${OUTCOMES[best.outcome] ?? best.outcome}, ${day(best.date)}`
                              : 'none verified yet',
       best ? `play/?watch=${Number(best.id)}` : '');
  const clear = player.fastest_clear;
  fact(list, 'Fastest clear', clear ? `${playTime(clear.frames)} (${Number(clear.frames).toLocaleString('en')} frames), ${day(clear.date)}`
                                    : 'the boss still stands',
       clear ? `play/?watch=${Number(clear.id)}` : '');
  fact(list, 'Runs', `${Number(player.runs).toLocaleString('en')} verified, on ${days(player.days)}`);
  const streak = player.streak ?? {};
  fact(list, 'Daily streak', `${days(streak.current ?? 0)} now; the longest ${days(streak.best ?? 0)}`);
}

function showDaily(player, today) {
  const results = Array.isArray(player.daily) ? player.daily : [];
  const drawn = drawScoreChart(document.getElementById('chart'), results, today);
  document.getElementById('chart-caption').textContent = drawn > 0
      ? `Score of each day's run, ${drawn} of the last 30 days played.`
      : 'No daily run in the last 30 days.';
  document.getElementById('daily-result-rows').replaceChildren(...results.slice().reverse().map(result => {
    const row = document.createElement('tr');
    cell(row, 'day', String(result.day ?? ''));
    cell(row, 'rank', String(result.rank ?? ''));
    cell(row, 'score', Number(result.score).toLocaleString('en'));
    return row;
  }));
  document.getElementById('daily-results').hidden = results.length === 0;
}

function runRow(run) {
  const row = document.createElement('tr');
  row.dataset.id = String(Number(run.id));
  cell(row, 'date', day(run.date)).title = String(run.date ?? '');
  const verified = run.status === 'verified';
  cell(row, 'score', verified ? Number(run.score).toLocaleString('en') : '');
  cell(row, 'outcome', verified ? (OUTCOMES[run.outcome] ?? String(run.outcome ?? '')) +
                                      (run.daily ? ' · daily' : '')
                                : run.status === 'pending' ? 'being verified' : 'refused');
  cell(row, 'wide frames', run.frames === null ? '' : Number(run.frames).toLocaleString('en'));
  const links = cell(row, 'links', '');
  if (verified) {
    link(links, `play/?watch=${Number(run.id)}`, 'watch', `watch run ${Number(run.id)}`);
  }
  return row;
}

async function showRuns(name) {
  const query = new URLSearchParams(window.location.search);
  const after = /^\d+$/.test(query.get('after') ?? '') ? query.get('after') : '';
  const page = await fetchJson(`api/v1/players/${encodeURIComponent(name)}/runs?limit=${RUNS_PAGE}` +
                               (after ? `&after=${after}` : ''));
  const runs = Array.isArray(page.runs) ? page.runs : [];
  document.getElementById('player-run-rows').replaceChildren(...runs.map(runRow));
  const older = document.getElementById('older-runs');
  const newer = document.getElementById('newer-runs');
  older.hidden = typeof page.next !== 'string';
  older.href = `?name=${encodeURIComponent(name)}&after=${encodeURIComponent(page.next ?? '')}`;
  newer.hidden = !after;
  newer.href = `?name=${encodeURIComponent(name)}`;
  document.getElementById('run-pages').hidden = older.hidden && newer.hidden;
}

async function showPlayer() {
  const status = document.getElementById('player-status');
  const name = chosenName();
  let player, daily;
  try {
    [player, daily] = await Promise.all([
      fetchJson(`api/v1/players/${encodeURIComponent(name)}`), fetchJson('api/v1/daily')]);
  } catch (error) {
    document.getElementById('player-name').textContent = name || 'No name';
    status.textContent = error.status === 404
        ? `No player is called ${name} on this board: the name was never claimed, or it was taken off the board.`
        : `The player cannot be shown: ${error.message}.`;
    return;
  }
  document.title = `${player.name} on the ZEKU score board`;
  document.getElementById('player-name').textContent = String(player.name);
  document.getElementById('player-claimed').textContent = `On the board since ${day(player.claimed)}.`;
  if (player.restricted) {
    status.textContent = `${player.name} is restricted: their runs are on no table of this board.`;
  } else {
    status.textContent = '';
  }
  showFacts(player);
  showDaily(player, String(daily.today ?? day(new Date().toISOString())));
  document.getElementById('player').hidden = false;
  try {
    await showRuns(String(player.name));
  } catch (error) {
    status.textContent = `The player's runs cannot be shown: ${error.message}.`;
  }
}

showPlayer();
