// The key this browser holds a name with, where the game of this board's
// /play/ keeps it: board-key in its data folder, in the browser's storage
// (IndexedDB, as the game's file system keeps files there). The board's page
// only reads that store: the game owns its files, and a game open in
// another tab would write its own copy back over a change. A key brought
// here (a link code, a recovery code) waits in localStorage until the game
// takes it into board-key at its next start; a key forgotten here is marked
// so, and the game removes it.
'use strict';

const GAME_STORE = '/home/web_user';
const GAME_KEY_FILE = '/home/web_user/.local/share/zeku/board-key';
const INCOMING_KEY = 'zeku-board-key-incoming';
const FORGOTTEN_KEY = 'zeku-board-key-forgotten';

function storedItem(name) {
  try {
    return window.localStorage.getItem(name);
  } catch (error) {
    return null;
  }
}

// The key in the game's board-key, or '' when the game has none.
async function gameKey() {
  if (!window.indexedDB || !indexedDB.databases ||
      !(await indexedDB.databases()).some(database => database.name === GAME_STORE)) {
    return '';
  }
  return new Promise(resolve => {
    const opening = indexedDB.open(GAME_STORE);
    opening.onerror = () => resolve('');
    opening.onsuccess = () => {
      const database = opening.result;
      if (!database.objectStoreNames.contains('FILE_DATA')) {
        database.close();
        resolve('');
        return;
      }
      const reading = database.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(GAME_KEY_FILE);
      reading.onerror = () => resolve('');
      reading.onsuccess = () => {
        database.close();
        const contents = reading.result?.contents;
        resolve(contents ? new TextDecoder().decode(contents).trim() : '');
      };
    };
  });
}

// This browser's key: one waiting for the game, else the game's own, unless
// it was forgotten here.
async function browserKey() {
  const incoming = JSON.parse(storedItem(INCOMING_KEY) ?? 'null');
  if (incoming && /^[0-9a-f]{64}$/.test(incoming.key ?? '')) {
    return incoming.key;
  }
  const key = await gameKey();
  return /^[0-9a-f]{64}$/.test(key) && key !== storedItem(FORGOTTEN_KEY) ? key : '';
}

// A key, of `name`, for the game to take at its next start.
function keepBrowserKey(key, name) {
  window.localStorage.setItem(INCOMING_KEY, JSON.stringify({key, name}));
  window.localStorage.removeItem(FORGOTTEN_KEY);
}

function forgetBrowserKey(key) {
  window.localStorage.removeItem(INCOMING_KEY);
  window.localStorage.setItem(FORGOTTEN_KEY, key);
}

function newKey() {
  const bytes = new Uint8Array(32);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, byte => byte.toString(16).padStart(2, '0')).join('');
}
