// The board's page: one page of the board from the board's own API, drawn
// as a table: each player's best score, or (?by=frames) each player's
// fastest clear. It uses the helpers of page_parts.js.
'use strict';

const PAGE_SIZE = 50;

// Pages as deep as this are read by their offset; deeper ones only by the
// cursor of the page before, which the link to each next page carries.
const OFFSET_CAP = 10000;

// The page of the address: ?page=N (from 1), the cursor it was reached by
// (?after=SCORE:ID:RANK, or FRAMES:ID:RANK), if any, and the table.
function currentPage() {
  const query = new URLSearchParams(window.location.search);
  const page = Number(query.get('page'));
  const after = query.get('after') ?? '';
  return {
    number: Number.isSafeInteger(page) && page >= 1 ? page : 1,
    after: /^\d+:\d+(:\d+)?$/.test(after) ? after : '',
    byFrames: query.get('by') === 'frames',
  };
}

function boardQuery(page) {
  const by = page.byFrames ? '&by=frames' : '';
  return (page.after ? `after=${encodeURIComponent(page.after)}` : `offset=${(page.number - 1) * PAGE_SIZE}`) + by;
}

// The address of page `number` of the same table.
function pageHref(page, number, after) {
  return `?${page.byFrames ? 'by=frames&' : ''}page=${number}` +
      (after ? `&after=${encodeURIComponent(after)}` : '');
}

function runRow(run, byFrames) {
  const id = Number(run.id);
  const row = document.createElement('tr');
  row.dataset.id = String(id);
  const outcome = OUTCOMES[run.outcome] ?? String(run.outcome ?? '');
  const frames = Number(run.frames).toLocaleString('en');
  const played = run.live ? 'live' : 'offline';
  cell(row, 'rank', String(run.rank ?? ''));
  const name = cell(row, 'name', '');
  playerName(name, run.name);
  // On a narrow screen the columns below fold into this line under the name.
  const details = document.createElement('span');
  details.className = 'details';
  for (const [i, text] of [outcome, `${frames} frames`, day(run.date), played].entries()) {
    const bit = document.createElement('span');
    bit.textContent = text;
    details.append(i > 0 ? ' · ' : '', bit);
  }
  name.appendChild(details);
  cell(row, 'score', byFrames ? playTime(run.frames) : Number(run.score).toLocaleString('en'));
  cell(row, 'wide outcome', byFrames ? `${Number(run.score).toLocaleString('en')} points` : outcome);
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
  previous.href = pageHref(page, before);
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
    next.href = pageHref(page, page.number + 1, nextCursor);
  }
  document.getElementById('page-number').textContent = `page ${page.number}`;
  document.getElementById('pages').hidden = previous.hidden && next.hidden;
}

// Nothing to show here: a way back to the top of the board.
function offerFirstPage(page, reason) {
  document.getElementById('status').textContent = reason;
  const previous = document.getElementById('previous');
  previous.hidden = false;
  previous.href = pageHref(page, 1);
  previous.onclick = null;
  document.getElementById('next').hidden = true;
  document.getElementById('pages').hidden = false;
}

// The two tables' names, headings and links: the one shown is not a link.
function showTableChoice(page) {
  document.getElementById('score-heading').textContent = page.byFrames ? 'Time' : 'Score';
  document.getElementById('outcome-heading').textContent = page.byFrames ? 'Score' : 'Outcome';
  document.getElementById('previous').textContent = page.byFrames ? '← Faster' : '← Better scores';
  document.getElementById('next').textContent = page.byFrames ? 'Slower →' : 'Lower scores →';
  const scores = document.getElementById('by-score');
  const frames = document.getElementById('by-frames');
  (page.byFrames ? frames : scores).removeAttribute('href');
  (page.byFrames ? frames : scores).setAttribute('aria-current', 'page');
}

async function showBoard() {
  const status = document.getElementById('status');
  const page = currentPage();
  showTableChoice(page);
  if (!page.after && (page.number - 1) * PAGE_SIZE > OFFSET_CAP) {
    offerFirstPage(page, 'A page this far down the board is reached from the one before it.');
    return;
  }
  let runs;
  let nextCursor;
  try {
    const body = await fetchJson(`api/v1/board?limit=${PAGE_SIZE}&${boardQuery(page)}`);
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
  tbody.replaceChildren(...runs.map(run => runRow(run, page.byFrames)));
  document.getElementById('board').hidden = runs.length === 0;
  showPaging(page, runs.length > 0 ? nextCursor : null);
  if (runs.length > 0) {
    status.textContent = '';
  } else if (page.number > 1) {
    offerFirstPage(page, 'No runs this far down the board.');
  } else {
    status.textContent = page.byFrames ? 'No one has cleared the game yet: destroy the boss and be the first.'
                                       : 'No verified runs yet: be the first.';
  }
}

showBoard();
