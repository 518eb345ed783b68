// What the board's pages share: table cells and links made from the board's
// answers, always as text (a name is whatever its player chose), and the
// board's API read as JSON.
'use strict';

const OUTCOMES = {'game-over': 'game over', 'clear': 'clear', 'quit': 'quit'};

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
  if (label) {
    a.setAttribute('aria-label', label);
  }
  parent.appendChild(a);
  return a;
}

// "2026-12-14T10:41:47Z" shown as its day.
function day(date) {
  const text = String(date ?? '');
  return /^\d{4}-\d{2}-\d{2}/.test(text) ? text.slice(0, 10) : text;
}

function playerHref(name) {
  return `player.html?name=${encodeURIComponent(String(name ?? ''))}`;
}

// The player's name in a table's name cell, linked to their page.
function playerName(parent, name) {
  const a = link(parent, playerHref(name), String(name ?? ''));
  a.className = 'player';
  return a;
}

// 60 frames a second: "1 min 4.2 s".
function playTime(frames) {
  const tenths = Math.round(Number(frames) / 6);
  const minutes = Math.floor(tenths / 600);
  const seconds = `${Math.floor(tenths / 10) % 60}.${tenths % 10} s`;
  return minutes > 0 ? `${minutes} min ${seconds}` : seconds;
}

// The answer's JSON; throws with the board's reason when it refuses.
async function fetchJson(path, options = {}) {
  const response = await fetch(path, {...options,
                                      headers: {Accept: 'application/json', ...(options.headers ?? {})}});
  const body = await response.json().catch(() => ({}));
  if (!response.ok) {
    const error = new Error(body.error || `the board answered ${response.status}`);
    error.status = response.status;
    throw error;
  }
  return body;
}
