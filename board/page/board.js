// The board's page: one page of the board from the board's own API, drawn
// as a table. Every value from the board is set as text, never as HTML: a
// name is whatever its player chose.
'use strict';

const PAGE_SIZE = 50;
const OUTCOMES = {'game-over': 'game over', 'clear': 'clear', 'quit': 'quit'};

// The page number of the address (?page=N, from 1), and the board's offset.
function currentPage() {
  const page = Number(new URLSearchParams(window.location.search).get('page'));
  return Number.isSafeInteger(page) && page >= 1 ? page : 1;
}

function cell(row, className, text) {
  const td = document.createElement('td');
  td.className = className;
  td.textContent = text;
  row.appendChild(td);
  return td;
}

function link(parent, href, text, label) {
  const a = document.createElement('a');
  a.href = href;
  a.textContent = text;
  a.setAttribute('aria-label', label);
  parent.appendChild(a);
}

// "2026-12-14T10:41:47Z" shown as its day; the whole moment on hover.
function day(date) {
  const text = String(date ?? '');
  return /^\d{4}-\d{2}-\d{2}/.test(text) ? text.slice(0, 10) : text;
}

function runRow(run) {
  const id = Number(run.id);
  const row = document.createElement('tr');
  row.dataset.id = String(id);
  const outcome = OUTCOMES[run.outcome] ?? String(run.outcome ?? '');
  const frames = Number(run.frames).toLocaleString('en');
  const played = run.live ? 'live' : 'offline';
  cell(row, 'rank', String(run.rank ?? ''));
  const name = cell(row, 'name', '');
  const nameText = document.createElement('span');
  nameText.className = 'player';
  nameText.textContent = String(run.name ?? '');
  name.appendChild(nameText);
  // On a narrow screen the columns below fold into this line under the name.
  const details = document.createElement('span');
  details.className = 'details';
  for (const [i, text] of [outcome, `${frames} frames`, day(run.date), played].entries()) {
    const bit = document.createElement('span');
    bit.textContent = text;
    details.append(i > 0 ? ' · ' : '', bit);
  }
  name.appendChild(details);
  cell(row, 'score', Number(run.score).toLocaleString('en'));
  cell(row, 'wide outcome', outcome);
  cell(row, 'wide frames', frames);
  cell(row, 'wide date', day(run.date)).title = String(run.date ?? '');
  cell(row, `wide played ${played}`, played);
  const links = cell(row, 'links', '');
  link(links, `api/v1/runs/${id}/replay`, 'replay', `the replay of run ${id}`);
  link(links, `play/?watch=${id}`, 'watch', `watch run ${id}`);
  return row;
}

function showPaging(page, runCount) {
  const previous = document.getElementById('previous');
  const next = document.getElementById('next');
  previous.hidden = page <= 1;
  previous.href = `?page=${page - 1}`;
  // A full page may have more behind it; the next page says if not.
  next.hidden = runCount < PAGE_SIZE;
  next.href = `?page=${page + 1}`;
  document.getElementById('page-number').textContent = `page ${page}`;
  document.getElementById('pages').hidden = previous.hidden && next.hidden;
}

async function showBoard() {
  const status = document.getElementById('status');
  const page = currentPage();
  const offset = (page - 1) * PAGE_SIZE;
  let runs;
  try {
    const response = await fetch(`api/v1/board?limit=${PAGE_SIZE}&offset=${offset}`,
                                 {headers: {Accept: 'application/json'}});
    const body = await response.json().catch(() => ({}));
    if (!response.ok) {
      throw new Error(body.error || `the board answered ${response.status}`);
    }
    if (!Array.isArray(body.runs)) {
      throw new Error('the board sent no list of runs');
    }
    runs = body.runs;
  } catch (error) {
    status.textContent = `The board cannot be shown: ${error.message}.`;
    return;
  }
  const tbody = document.getElementById('runs');
  tbody.replaceChildren(...runs.map(runRow));
  document.getElementById('board').hidden = runs.length === 0;
  showPaging(page, runs.length);
  if (runs.length > 0) {
    status.textContent = '';
  } else if (page > 1) {
    status.textContent = 'No runs this far down the board.';
    document.getElementById('previous').href = '?page=1';
  } else {
    status.textContent = 'No verified runs yet: be the first.';
  }
}

showBoard();
