#!/usr/bin/env node
// Serves the browser build's folder on 127.0.0.1 (no other interface), with the types a
// browser needs for wasm: serve-web.js [DIR] [PORT]. PORT 0 picks a free one; the first line
// printed is the address.
//
// As any static host should (docs/web.md): a file's precompressed copy (NAME.br, NAME.gz,
// written by the build) when the browser accepts it, with Content-Encoding and
// Vary: Accept-Encoding; a year's caching for versioned addresses (?v=VERSION: that address
// never changes content), revalidation (ETag) for the rest (the page and the service worker,
// which must always be fresh).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build-web', 'web'));
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Which encodings the request accepts, best first (q=0 refuses one).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ['br', 'gzip'].filter((e) => ok.has(e) || ok.has('*'));
}

// A request handler for the folder `dir` (a function: the tests switch builds under one address).
function createHandler(dir) {
  const base = path.resolve(dir);
  return (req, res) => {
    let url;
    let rel;
    try {
      url = new URL(req.url, 'http://x');
      rel = decodeURIComponent(url.pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(base, path.normalize(rel));
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': url.searchParams.has('v') ? 'public, max-age=31536000, immutable' : 'no-cache',
        Vary: 'Accept-Encoding',
      };
      let send = file;
      let size = stat.size;
      for (const encoding of accepted(req.headers['accept-encoding'])) {
        const copy = `${file}.${encoding === 'gzip' ? 'gz' : 'br'}`;
        try {
          size = fs.statSync(copy).size;
        } catch (e) {
          continue;
        }
        send = copy;
        headers['Content-Encoding'] = encoding;
        break;
      }
      // One tag per file and encoding, so a cached copy of either form revalidates as itself.
      headers.ETag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${headers['Content-Encoding'] ? `-${headers['Content-Encoding']}` : ''}"`;
      if (req.headers['if-none-match'] === headers.ETag) {
        res.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(send).pipe(res);
    });
  };
}

function createServer(dir) {
  return http.createServer(createHandler(dir));
}

if (require.main === module) {
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`no index.html in ${root}: build the web preset first`);
    process.exit(1);
  }
  const server = createServer(root);
  server.listen(port, '127.0.0.1', () => {
    console.log(`http://127.0.0.1:${server.address().port}/`);
  });
}
module.exports = { createServer, createHandler, accepted };
