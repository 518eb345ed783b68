// The board's page: one page of the board from the board's own API, drawn
// as a table. Every value from the board is set as text, never as HTML: a
// name is whatever its player chose.
'use strict';

const PAGE_SIZE = 50;
const OUTCOMES = {'game-over': 'game over', 'clear': 'clear', 'quit': 'quit'};

// Pages as deep as this are read by their offset; deeper ones only by the
// cursor of the page before, which the link to each next page carries.
const OFFSET_CAP = 10000;

// The page of the address: ?page=N (from 1), and the cursor it was reached
// by (?after=SCORE:ID:RANK), if any.
function currentPage() {
  const query = new URLSearchParams(window.location.search);
  const page = Number(query.get('page'));
  const after = query.get('after') ?? '';
  return {
    number: Number.isSafeInteger(page) && page >= 1 ? page : 1,
    after: /^\d+:\d+(:\d+)?$/.test(after) ? after : '',
  };
}

function boardQuery(page) {
  return page.after ? `after=${encodeURIComponent(page.after)}` : `offset=${(page.number - 1) * PAGE_SIZE}`;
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

// The board gives the cursor of the next page; the page before is read by
// its offset, or, deeper than offsets go, is the one the browser came from.
function showPaging(page, nextCursor) {
  const previous = document.getElementById('previous');
  const next = document.getElementById('next');
  const before = page.number - 1;
  previous.hidden = before < 1;
  previous.href = `?page=${before}`;
  previous.onclick = null;
  const cameFromBoard = document.referrer.startsWith(window.location.origin + window.location.pathname);
  if ((before - 1) * PAGE_SIZE > OFFSET_CAP && cameFromBoard) {
    previous.onclick = event => {
      event.preventDefault();
      window.history.back();
    };
  }
  next.hidden = typeof nextCursor !== 'string';
  if (!next.hidden) {
    next.href = `?page=${page.number + 1}&after=${encodeURIComponent(nextCursor)}`;
  }
  document.getElementById('page-number').textContent = `page ${page.number}`;
  document.getElementById('pages').hidden = previous.hidden && next.hidden;
}

// Nothing to show here: a way back to the top of the board.
function offerFirstPage(reason) {
  document.getElementById('status').textContent = reason;
  const previous = document.getElementById('previous');
  previous.hidden = false;
  previous.href = '?page=1';
  previous.onclick = null;
  document.getElementById('next').hidden = true;
  document.getElementById('pages').hidden = false;
}

async function showBoard() {
  const status = document.getElementById('status');
  const page = currentPage();
  if (!page.after && (page.number - 1) * PAGE_SIZE > OFFSET_CAP) {
    offerFirstPage('A page this far down the board is reached from the one before it.');
    return;
  }
  let runs;
  let nextCursor;
  try {
    const response = await fetch(`api/v1/board?limit=${PAGE_SIZE}&${boardQuery(page)}`,
                                 {headers: {Accept: 'application/json'}});
    const body = await response.json().catch(() => ({}));
    if (!response.ok) {
      throw new Error(body.error || `the board answered ${response.status}`);
    }
    if (!Array.isArray(body.runs)) {
      throw new Error('the board sent no list of runs');
    }
    runs = body.runs;
    nextCursor = body.next;
  } catch (error) {
    status.textContent = `The board cannot be shown: ${error.message}.`;
    return;
  }
  const tbody = document.getElementById('runs');
  tbody.replaceChildren(...runs.map(runRow));
  document.getElementById('board').hidden = runs.length === 0;
  showPaging(page, runs.length > 0 ? nextCursor : null);
  if (runs.length > 0) {
    status.textContent = '';
  } else if (page.number > 1) {
    offerFirstPage('No runs this far down the board.');
  } else {
    status.textContent = 'No verified runs yet: be the first.';
  }
}

showBoard();
