// Today's run on the board's page: the day's table beside the main board,
// the time left in the day, and a link to every day that had one. ?day=DATE
// shows that day instead, with its seed once the day is over. It uses the
// helpers of page_parts.js.
'use strict';

const DAILY_SIZE = 50;

// The day of the address (?day=YYYY-MM-DD), or today.
function chosenDay() {
  const day = new URLSearchParams(window.location.search).get('day');
  return /^\d{4}-\d{2}-\d{2}$/.test(day ?? '') ? day : 'today';
}

// "5 h 12 min left" until `ends`, an ISO time.
function timeLeft(ends) {
  const minutes = Math.max(0, Math.floor((Date.parse(ends) - Date.now()) / 60000));
  const hours = Math.floor(minutes / 60);
  return hours > 0 ? `${hours} h ${minutes % 60} min left` : `${minutes} min left`;
}

function dailyRow(run, over, byFrames) {
  const id = Number(run.id);
  const row = document.createElement('tr');
  row.dataset.id = String(id);
  const outcome = OUTCOMES[run.outcome] ?? String(run.outcome ?? '');
  cell(row, 'rank', String(run.rank ?? ''));
  const name = cell(row, 'name', '');
  playerName(name, run.name);
  const details = document.createElement('span');
  details.className = 'details';
  details.textContent = byFrames ? `${Number(run.score).toLocaleString('en')} points`
                                 : `${outcome} · ${Number(run.frames).toLocaleString('en')} frames`;
  name.append(details);
  const score = Number(run.score).toLocaleString('en');
  cell(row, 'score', byFrames ? playTime(run.frames) : score);
  cell(row, 'wide outcome', byFrames ? score : outcome);
  const links = cell(row, 'links', '');
  // The day's runs keep its seed until the day is over: watched after.
  if (over) {
    link(links, `api/v1/runs/${id}/replay`, 'replay', `the replay of run ${id}`);
    link(links, `play/?watch=${id}`, 'watch', `watch run ${id}`);
  } else {
    links.textContent = 'after the day';
  }
  return row;
}

function showDays(days, today) {
  document.getElementById('daily-history').hidden = days.length === 0;
  const list = document.getElementById('daily-days');
  list.replaceChildren(...days.map(entry => {
    const item = document.createElement('li');
    const day = String(entry.day ?? '');
    link(item, day === today ? '?' : `?day=${day}`, day, `the run of ${day}`);
    item.append(` (${Number(entry.players)} playing)`);
    return item;
  }));
}

async function showDaily() {
  const status = document.getElementById('daily-status');
  const about = document.getElementById('daily-about');
  let days, table, fastest;
  try {
    days = await fetchJson('api/v1/daily');
    table = await fetchJson(`api/v1/daily/${chosenDay()}?limit=${DAILY_SIZE}`);
    fastest = await fetchJson(`api/v1/daily/${chosenDay()}?by=frames&limit=10`);
  } catch (error) {
    status.textContent = `Today's run cannot be shown: ${error.message}.`;
    return;
  }
  const isToday = table.day === days.today;
  const over = table.seed !== null && table.seed !== undefined;
  document.getElementById('daily-title').textContent =
      isToday ? "Today's run" : `The run of ${table.day}`;
  const tell = () => {
    about.textContent = isToday
        ? `One seed for everyone today (${table.day}, UTC), one attempt each: press D on the ` +
              `game's title. ${timeLeft(table.ends)}.`
        : over ? `Seed ${table.seed}, public now: practise it with zeku --seed ${table.seed}.`
               : 'This day is still to come or going on.';
  };
  tell();
  if (isToday) {
    setInterval(tell, 30000);
  }
  about.hidden = false;
  const runs = Array.isArray(table.runs) ? table.runs : [];
  document.getElementById('daily-runs').replaceChildren(...runs.map(run => dailyRow(run, over, false)));
  document.getElementById('daily-table').hidden = runs.length === 0;
  const clears = Array.isArray(fastest.runs) ? fastest.runs : [];
  document.getElementById('daily-fastest-runs').replaceChildren(...clears.map(run => dailyRow(run, over, true)));
  document.getElementById('daily-fastest').hidden = clears.length === 0;
  const started = Number(table.players);
  const playing = started === 1 ? 'One player has started it' : `${started.toLocaleString('en')} players have started it`;
  status.textContent = runs.length > 0 ? ''
      : started > 0 ? `${playing}; no run of it is verified yet.`
                    : isToday ? 'No one has played today\'s run yet: be the first.'
                              : 'No one played this day\'s run.';
  showDays(Array.isArray(days.days) ? days.days : [], days.today);
}

showDaily();
