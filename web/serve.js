// Serves the built page on this machine alone:
//   node web/serve.js SITE_FOLDER [PORT]
// PORT 0 takes any free port. The address is printed once it is served, then
// one line for each answer: the method, the target, the status, the encoding
// and the body's bytes.
// A file with FILE.br or FILE.gz beside it (the build writes them) is sent as
// that, Brotli first, to a browser that accepts it, as zeku-board does: every
// answer varies by Accept-Encoding, and each encoding of a file has an ETag
// of its own, which a browser's If-None-Match is answered with 304.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');

const site = path.resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || 8640);

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The encodings this server keeps copies in, in the order it prefers them,
// with the suffix of each copy.
const encodings = [{name: 'br', suffix: '.br'}, {name: 'gzip', suffix: '.gz'}];

// The encodings the Accept-Encoding header accepts: those named, and all for
// "*", less those it gives a q of 0.
function accepted(header) {
  const named = new Map();
  for (const part of String(header || '').split(',')) {
    const [coding, ...parameters] = part.split(';').map(piece => piece.trim().toLowerCase());
    const q = parameters.find(parameter => parameter.startsWith('q='));
    if (coding) {
      named.set(coding, q === undefined || Number(q.slice(2)) > 0);
    }
  }
  return name => named.has(name) ? named.get(name) : named.get('*') === true;
}

// The copy of `file` to send, with its encoding, or the file itself.
function chooseCopy(file, accepts) {
  for (const encoding of encodings) {
    if (accepts(encoding.name) && fs.existsSync(file + encoding.suffix)) {
      return {file: file + encoding.suffix, encoding: encoding.name};
    }
  }
  return {file, encoding: null};
}

function etagOf(body) {
  return '"' + crypto.createHash('sha256').update(body).digest('hex').slice(0, 32) + '"';
}

function matches(ifNoneMatch, etag) {
  return ifNoneMatch !== undefined &&
         (ifNoneMatch.trim() === '*' ||
          ifNoneMatch.split(',').some(tag => tag.trim().replace(/^W\//, '') === etag));
}

function answer(request, response, status, headers, body) {
  response.writeHead(status, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
  const encoding = headers['Content-Encoding'] || 'identity';
  console.log(`${request.method} ${request.url} ${status} ${encoding} ${body ? body.length : 0}`);
}

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    answer(request, response, 400, {});
    return;
  }
  if (name.endsWith('/')) {
    name += 'index.html';
  }
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site + path.sep)) {
    answer(request, response, 403, {});
    return;
  }
  const copy = chooseCopy(file, accepted(request.headers['accept-encoding']));
  fs.readFile(copy.file, (error, body) => {
    if (error) {
      answer(request, response, 404, {'Content-Type': 'text/plain'}, Buffer.from('not found\n'));
      return;
    }
    const etag = etagOf(body);
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
      'ETag': etag,
    };
    if (copy.encoding) {
      headers['Content-Encoding'] = copy.encoding;
    }
    if (matches(request.headers['if-none-match'], etag)) {
      delete headers['Content-Type'];
      delete headers['Content-Encoding'];
      answer(request, response, 304, headers);
      return;
    }
    answer(request, response, 200, headers, body);
  });
});

server.listen(port, '127.0.0.1', () => {
  console.log(`ZEKU is served at http://127.0.0.1:${server.address().port}/`);
});
