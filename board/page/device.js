// "This browser on the board": the name this browser holds (if any) and its
// devices; a link code for another device, a new recovery code, and
// forgetting this browser (its key taken away on the board first); or,
// holding none, a link code or the recovery code typed to bring a name
// here. It uses page_parts.js and browser_key.js.
'use strict';

function meElement(id) {
  return document.getElementById(id);
}

function note(text) {
  meElement('me-note').textContent = text;
}

// A code shown large, with what to do with it.
function showCode(code, words) {
  meElement('me-code').textContent = code;
  meElement('me-code').hidden = false;
  note(words);
}

function authorized(key, method) {
  return {method, headers: {Authorization: `Bearer ${key}`}};
}

function showDevices(me) {
  meElement('me-devices').replaceChildren(...(Array.isArray(me.devices) ? me.devices : []).map(device => {
    const item = document.createElement('li');
    item.textContent = `${String(device.label)}${device.this ? ' (this browser)' : ''}, ` +
        `added ${day(device.added)}, last used ${day(device.last_used)}`;
    return item;
  }));
  meElement('me-devices').hidden = false;
}

async function showMe() {
  const key = await browserKey();
  meElement('me-code').hidden = true;
  const holdsNone = () => {
    meElement('me-status').textContent =
        'This browser holds no name on this board. Play at play/ to claim one, or bring yours ' +
        'from another device:';
    meElement('me-devices').hidden = true;
    meElement('me-actions').hidden = true;
    meElement('use-code').hidden = false;
    meElement('use-recovery').hidden = false;
  };
  if (!key) {
    holdsNone();
    return;
  }
  let me;
  try {
    me = await fetchJson('api/v1/me', authorized(key, 'GET'));
  } catch (error) {
    if (error.status === 401) {
      holdsNone();
    } else {
      meElement('me-status').textContent = `The board cannot say who this browser is: ${error.message}.`;
    }
    return;
  }
  meElement('me-status').textContent = '';
  const status = meElement('me-status');
  status.append('This browser is ');
  link(status, playerHref(me.name), String(me.name));
  status.append(` on the board, on ${me.devices.length === 1 ? '1 device' : `${me.devices.length} devices`}` +
                (me.recovery ? '.' : ', with no recovery code yet: ask for one and write it down.'));
  showDevices(me);
  meElement('me-actions').hidden = false;
  meElement('use-code').hidden = true;
  meElement('use-recovery').hidden = true;
  meElement('forget-yes').hidden = true;

  meElement('link-device').onclick = async () => {
    try {
      const link = await fetchJson('api/v1/me/links', authorized(key, 'POST'));
      showCode(String(link.code), `On the other device, open ${new URL('.', window.location.href).href}, ` +
                                  `choose "Use a code" and type this within ${Number(link.minutes)} minutes. It works once.`);
    } catch (error) {
      note(`No code now: ${error.message}.`);
    }
  };
  meElement('new-recovery').onclick = async () => {
    try {
      const answer = await fetchJson('api/v1/me/recovery', authorized(key, 'POST'));
      showCode(String(answer.recovery), 'Your new recovery code: write it down, it is shown only this once. ' +
                                        'It replaces the old one, which no longer works.');
    } catch (error) {
      note(`No recovery code now: ${error.message}.`);
    }
  };
  meElement('forget-browser').onclick = () => {
    meElement('forget-yes').hidden = false;
    note(`Its key is taken away on the board: this browser no longer sends runs as ${me.name}.`);
  };
  meElement('forget-yes').onclick = async () => {
    try {
      await fetchJson(`api/v1/me/devices/${Number(me.device)}`, authorized(key, 'DELETE'));
    } catch (error) {
      note(error.status === 409
               ? `This browser is the last device of ${me.name}: link another device first, or the name is lost.`
               : `This browser is not forgotten: ${error.message}.`);
      return;
    }
    forgetBrowserKey(key);
    await showMe();
    note(`This browser is forgotten: ${me.name} stays on the board, on its other devices.`);
  };
}

// A name brought here with `request` (a link or a recovery).
async function bringName(path, body) {
  const key = newKey();
  const answer = await fetchJson(path, {method: 'POST', body: JSON.stringify({...body, key, label: 'browser'})});
  keepBrowserKey(key, String(answer.name));
  await showMe();
  return answer;
}

function setUpForms() {
  for (const form of [meElement('use-code'), meElement('use-recovery')]) {
    form.addEventListener('submit', async event => {
      event.preventDefault();
      const button = form.querySelector('button');
      button.disabled = true;
      try {
        if (form.id === 'use-code') {
          const answer = await bringName('api/v1/links', {code: meElement('link-code').value});
          note(`This browser now holds ${answer.name}: the game here sends its runs under it.`);
        } else {
          const answer = await bringName('api/v1/recover', {name: meElement('recover-name').value.trim(),
                                                            code: meElement('recovery-code').value});
          showCode(String(answer.recovery), `${answer.name} is back. Your new recovery code: write it down, ` +
                                            'it is shown only this once. The one you used no longer works.');
        }
      } catch (error) {
        note(error.status === 404 ? (form.id === 'use-code'
                                        ? 'No such code: it may have run out (after 10 minutes) or been used.'
                                        : 'That name and recovery code do not match.')
                                  : `${error.message}.`);
      } finally {
        button.disabled = false;
      }
    });
  }
}

setUpForms();
showMe();
