#!/usr/bin/env node
// Finishes the browser build's folder (the build runs it after linking the game):
//   web-site.js PAGE_DIR SITE_DIR [--salt TEXT]
// - copies the page's own files (page.js, page.css, icon.svg) from PAGE_DIR into SITE_DIR;
// - names the build's version: a hash of every file a player downloads (and of TEXT, which
//   the tests use to serve a changed build of the same files);
// - writes index.html, manifest.webmanifest and sw.js from PAGE_DIR's templates: every file
//   URL carries ?v=VERSION, the page knows the sizes of the large files (for its loading bar)
//   and the service worker the list of files with their SHA-256 (it caches exactly those, under
//   the version);
// - writes NAME.br (brotli, quality 11) and NAME.gz (gzip -9) beside each file of 1 KB or more
//   that is not compressed already, skipping those whose copies are newer than the file.
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');

// The files of a build besides the page and the service worker, as the page names them.
const GAME = ['skipwagon.js', 'skipwagon.wasm', 'skipwagon.data'];
const PAGE = ['page.js', 'page.css', 'icon.svg'];
const COMPRESSED_ALREADY = new Set(['.png']);
const MIN_COMPRESS = 1024;  // bytes: below this a compressed copy saves less than its headers

function main(argv) {
  const args = argv.slice();
  let salt = '';
  const at = args.indexOf('--salt');
  if (at >= 0) {
    salt = args[at + 1] || '';
    args.splice(at, 2);
  }
  if (args.length !== 2) {
    console.error('usage: web-site.js PAGE_DIR SITE_DIR [--salt TEXT]');
    process.exit(2);
  }
  const [pageDir, siteDir] = args.map((a) => path.resolve(a));
  stamp(pageDir, siteDir, salt);
}

function sha256(buffer) {
  return crypto.createHash('sha256').update(buffer).digest();
}

function stamp(pageDir, siteDir, salt) {
  for (const f of PAGE) {
    const from = path.join(pageDir, f);
    const to = path.join(siteDir, f);
    // Copied only when changed, so its compressed copies stay valid.
    const body = fs.readFileSync(from);
    if (!fs.existsSync(to) || !fs.readFileSync(to).equals(body)) fs.writeFileSync(to, body);
  }
  const icons = fs.readdirSync(path.join(siteDir, 'icons')).filter((f) => f.endsWith('.png'))
    .sort().map((f) => `icons/${f}`);
  const assets = [...GAME, ...PAGE, ...icons];
  const templates = ['index.html', 'manifest.webmanifest', 'sw.js'];

  const h = crypto.createHash('sha256');
  h.update(`salt\0${salt}\0`);
  for (const f of [...assets.map((a) => path.join(siteDir, a)), ...templates.map((t) => path.join(pageDir, t))]) {
    h.update(`${path.basename(f)}\0`);
    h.update(fs.readFileSync(f));
  }
  const version = h.digest('hex').slice(0, 16);
  const v = (name) => `${name}?v=${version}`;
  const sizes = {};
  for (const f of GAME) sizes[f] = fs.statSync(path.join(siteDir, f)).size;

  const fill = (template, values) => template.replace(/\{\{(\w+)\}\}/g, (m, key) => {
    if (!(key in values)) throw new Error(`no value for ${m}`);
    return values[key];
  });
  const read = (name) => fs.readFileSync(path.join(pageDir, name), 'utf8');
  // Written every time: the build takes their dates for having run.
  const write = (name, text) => fs.writeFileSync(path.join(siteDir, name), text);
  const build = JSON.stringify({ version, sizes });
  write('index.html', fill(read('index.html'), { VERSION: version, BUILD: build }));
  write('manifest.webmanifest', fill(read('manifest.webmanifest'), { VERSION: version }));

  // The worker's list: the page (under the folder's own address) and every versioned file
  // (the manifest too), each with the hash the worker checks it against while installing.
  const files = [{ url: './', file: 'index.html' }, { url: v('manifest.webmanifest'), file: 'manifest.webmanifest' },
    ...assets.map((a) => ({ url: v(a), file: a }))];
  const list = files.map(({ url, file }) => ({
    url, integrity: `sha256-${sha256(fs.readFileSync(path.join(siteDir, file))).toString('base64')}`,
  }));
  write('sw.js', fill(read('sw.js'), { VERSION: JSON.stringify(version), FILES: JSON.stringify(list, null, 1) }));

  for (const f of ['index.html', 'manifest.webmanifest', 'sw.js', ...assets]) compress(path.join(siteDir, f));
  console.log(`web-site: version ${version}`);
  return version;
}

function compress(file) {
  if (COMPRESSED_ALREADY.has(path.extname(file))) return;
  const stat = fs.statSync(file);
  const copies = [
    [`${file}.br`, (b) => zlib.brotliCompressSync(b, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length,
      [zlib.constants.BROTLI_PARAM_MODE]: /\.(js|html|css|svg|webmanifest)$/.test(file)
        ? zlib.constants.BROTLI_MODE_TEXT : zlib.constants.BROTLI_MODE_GENERIC,
    } })],
    [`${file}.gz`, (b) => zlib.gzipSync(b, { level: 9 })],
  ];
  if (stat.size < MIN_COMPRESS) {
    for (const [copy] of copies) fs.rmSync(copy, { force: true });
    return;
  }
  let body = null;
  for (const [copy, squeeze] of copies) {
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= stat.mtimeMs) continue;
    body = body || fs.readFileSync(file);
    fs.writeFileSync(copy, squeeze(body));
  }
}

if (require.main === module) main(process.argv.slice(2));
module.exports = { stamp };
