// The browser build's benchmark, every figure beside its baseline from the same run:
// 1. the headless game's wall time for the same missions, wasm under Node against native;
// 2. the browser's frame times (median, p95, p99) while the truck drives along mission 1's road,
//    at the level the page chooses by itself and at each render level, against a bare WebGL2
//    page that only clears a canvas of the same size, in the same browser; at the phone's real
//    pixel ratio (844x390 CSS pixels at 3, the page's buffer capped at 2: 1688x780), checked
//    before and after every measured stretch;
// 3. what a player downloads, raw and brotli -q 11, against the 1.2 MB goal.
// The host's load (/proc/loadavg) is printed beside each figure.
//   node bench/web/run.js [--missions 1-3] [--seconds 6 (at most 7)] [--levels chosen,low,medium,high]
//                         [--scales on,off] [--rounds 1] [--site DIR[,DIR2]] [--out FILE.json]
//                         [--no-headless]
// --scales: each level with the page's dynamic resolution scale on, off (?scale=off), or both.
// With two sites (a build before and after a change) the rounds alternate between them.
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const { execFileSync, spawnSync } = require('child_process');
const root = path.join(__dirname, '..', '..');
const { launch, phoneContext, serve, Game } = require(path.join(root, 'tests', 'web', 'browser', 'harness'));
const { toMissionOne } = require(path.join(root, 'tests', 'web', 'browser', 'steps'));

const arg = (name, def) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : def;
};
const missions = arg('--missions', '1-3');
const seconds = Math.min(7, Number(arg('--seconds', '6')));
const levels = arg('--levels', 'chosen,low,medium,high').split(',');
const scales = arg('--scales', 'on,off').split(',');
const rounds = Number(arg('--rounds', '1'));
const sites = arg('--site', path.join(root, 'build-web', 'web')).split(',').map((s) => path.resolve(s));
const out = arg('--out', '');
const headless = !process.argv.includes('--no-headless');
const nativeSim = path.join(root, 'build', 'bin', 'skipwagon-sim');
const wasmSim = path.join(root, 'build-web', 'bin', 'skipwagon-sim.js');

// The phone: 844 x 390 CSS pixels at 3 device pixels each (harness.phoneContext); the game and
// the bare page both cap the drawing buffer at 2 device pixels a CSS pixel.
const kCap = 2;
const kBuffer = [844 * kCap, 390 * kCap];

// "1.2 3.4 5.6": the host's load over 1, 5 and 15 minutes.
function load() {
  try {
    return fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  } catch (e) {
    return os.loadavg().map((x) => x.toFixed(2)).join(' ');
  }
}

function timed(cmd, args) {
  const t = process.hrtime.bigint();
  const r = spawnSync(cmd, args, { encoding: 'utf8' });
  const s = Number(process.hrtime.bigint() - t) / 1e9;
  if (r.status !== 0) throw new Error(`${cmd} ${args.join(' ')} exited ${r.status}: ${r.stderr}`);
  return { seconds: s, out: r.stdout };
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// Frame-to-frame times (ms) of requestAnimationFrame over `secs` seconds, with the canvas's
// drawing buffer and the device pixel ratio at the start and the end of the stretch.
async function frameTimes(page, secs) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const c = document.querySelector('canvas');
    const size = () => [c.width, c.height, window.devicePixelRatio];
    const before = size();
    const times = [];
    let last = 0;
    const end = performance.now() + ms;
    function tick(t) {
      if (last) times.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(tick); else resolve({ times, before, after: size() });
    }
    requestAnimationFrame(tick);
  }), secs * 1000);
}

// Fails unless the stretch was drawn at the phone's real size from its start to its end: a
// screenshot through the DevTools protocol, for one, resets the emulated pixel ratio to 1.
function checkSize(what, r) {
  for (const [when, [w, h, dpr]] of [['before', r.before], ['after', r.after]]) {
    if (w !== kBuffer[0] || h !== kBuffer[1] || dpr !== 3) {
      throw new Error(`${what}: the canvas was ${w}x${h} at device pixel ratio ${dpr} ${when} ` +
        `the measured stretch, not ${kBuffer[0]}x${kBuffer[1]} at 3`);
    }
  }
}

function summary(r, extra = {}) {
  const s = [...r.times].sort((a, b) => a - b);
  return { frames: s.length, median: percentile(s, 0.5), p95: percentile(s, 0.95),
    p99: percentile(s, 0.99), canvas: `${r.before[0]}x${r.before[1]}`, load: load(), ...extra };
}

// A page with nothing but a WebGL2 canvas of the game's size, cleared every frame.
const barePage = `<!doctype html><html><head><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{position:fixed;inset:0;width:100%;height:100%}</style>
</head><body><canvas id="c"></canvas><script>
const c = document.getElementById('c');
const r = Math.min(${kCap}, devicePixelRatio);
c.width = Math.round(c.clientWidth * r); c.height = Math.round(c.clientHeight * r);
const gl = c.getContext('webgl2', { antialias: false, alpha: false });
let k = 0;
function frame() { k = (k + 1) % 256; gl.clearColor(k / 255, 0.3, 0.4, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT); requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script></body></html>`;

async function bareFrames(browser, url) {
  const ctx = await phoneContext(browser);
  try {
    const page = await ctx.newPage();
    await page.goto(url);
    await page.waitForTimeout(1000);
    const r = await frameTimes(page, seconds);
    checkSize('the bare page', r);
    return summary(r);
  } finally {
    await ctx.close();
  }
}

// The saved settings as the game stores them in localStorage (FilePrefsBackend's format), with
// only the render level in them: the game then plays at that level instead of measuring one.
function prefsWithLevel(level) {
  return JSON.stringify({ version: 1, ints: {}, texts: { RenderQuality: level } }, null, 2) + '\n';
}

// Holds GO: the truck starts on mission 1's first straight, facing along it, and reaches the
// first stop about 9 s later, so a measured stretch starts a second after GO and lasts at most
// 7 s. Returns a function that lifts the thumb and says how far the truck went, how fast, and
// how far it strayed from the straight's line (metres across it).
async function driveAlongTheRoad(g) {
  const go = await g.find('object:Accelerate');
  const start = await g.truck();
  await g.touch('touchStart', [{ id: 1, ...go }]);
  return async () => {
    const end = await g.truck();
    await g.touch('touchEnd', []);
    const along = Math.hypot(end.x - start.x, end.z - start.z);
    return { metres: Math.round(along), kmh_at_end: Math.round(Math.abs(end.kmh)),
      across_m: Math.round(Math.min(Math.abs(end.x - start.x), Math.abs(end.z - start.z))) };
  };
}

// Mission 1 at `level` ('chosen': the level the page picks by itself, from a fresh store):
// into the mission by taps, then the frames of `seconds` of driving along the road.
async function gameFrames(browser, url, level) {
  const ctx = await phoneContext(browser);
  const told = [];  // the console's lines naming the level the probe chose
  try {
    if (level !== 'chosen') {
      await ctx.addInitScript(([key, text]) => {
        if (!sessionStorage.getItem('bench-set')) {
          localStorage.setItem(key, text);
          sessionStorage.setItem('bench-set', '1');
        }
      }, ['skipwagon.prefs', prefsWithLevel(level)]);
    }
    // No screenshots on the way: the DevTools protocol's reset the emulated pixel ratio.
    const g = await Game.open(ctx, url, null);
    g.page.on('console', (m) => { if (/render quality/.test(m.text())) told.push(m.text()); });
    await g.waitFor('the consent question', (s) => s.panels.includes('TermsPanel'));
    await g.tap('UserConsentManager.OnClickYes');
    await g.waitFor('the main menu', (s) => s.scene === 'MainMenu', 30);
    await g.sleep(1);
    await toMissionOne(g);
    const hasHook = await g.eval('typeof window.skipwagonQuality === "function"');
    const quality = () => (hasHook ? g.eval('window.skipwagonQuality()') : null);
    // The page's own choice is made from the first frames with the mission's map on screen:
    // wait for it standing (at most 90 s), and say how long after the briefing closed it came
    // (0: before); then drive at the level it chose (or, not chosen by then, at the one it is
    // still measuring at: decided_s is then Infinity, null in the JSON).
    let decided_s = null;
    if (level === 'chosen') {
      const t0 = Date.now();
      for (;;) {
        const q = await quality();
        if (q ? !q.probing : told.length > 0) break;
        // A page that has not chosen by then is timed at the level it is still measuring at.
        if (Date.now() - t0 > 90000) break;
        await g.sleep(0.1);
      }
      decided_s = (Date.now() - t0) / 1000;
      if (decided_s > 90) decided_s = Infinity;
    }
    const stop = await driveAlongTheRoad(g);
    await g.sleep(1);
    const r = await frameTimes(g.page, seconds);
    const q = await quality();
    const drove = await stop();
    checkSize(`the game at ${level}`, r);
    if (drove.kmh_at_end < 10) throw new Error(`the truck at ${level} was not driving at the end (${JSON.stringify(drove)})`);
    const fromLog = told.length ? (/render quality (\w+)/.exec(told[0]) || [])[1] : undefined;
    return summary(r, { level: q ? q.level : (fromLog || level), scale: q ? q.scale : undefined,
      dynamic: q ? q.dynamic : undefined,
      decided_s, ...drove });
  } finally {
    await ctx.close();
  }
}

async function browserFrames() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'skipwagon-bench-'));
  fs.writeFileSync(path.join(tmp, 'index.html'), barePage);
  const bareServer = await serve(tmp);
  const servers = [];
  for (const s of sites) servers.push(await serve(s));
  const browser = await launch();
  const rows = [];
  const ms = (x) => `${x.toFixed(1)} ms`.padStart(8);
  const print = (r) => console.log(`  ${r.what.padEnd(44)} median ${ms(r.median)}  p95 ${ms(r.p95)}  ` +
    `p99 ${ms(r.p99)}  (${r.frames} frames, ${r.canvas}${r.metres !== undefined ? `, ${r.metres} m driven, ${r.kmh_at_end} km/h at the end` : ''}` +
    `${r.scale !== undefined ? `, view at ${r.scale.toFixed(2)} of the buffer` : ''}${r.decided_s === Infinity ? ', NOT CHOSEN within 90 s of the briefing (timed while still measuring)' : r.decided_s !== null && r.decided_s !== undefined ? `, chosen ${r.decided_s.toFixed(1)} s after the briefing` : ''})  load ${r.load}`);
  try {
    for (let round = 1; round <= rounds; ++round) {
      const bare = { what: 'bare WebGL2 clear', round, ...(await bareFrames(browser, `http://127.0.0.1:${bareServer.address().port}/`)) };
      rows.push(bare);
      print(bare);
      for (let i = 0; i < sites.length; ++i) {
        const site = sites[(i + round - 1) % sites.length];
        const server = servers[sites.indexOf(site)];
        for (const level of levels) {
          for (const scale of scales) {
            const query = scale === 'off' ? '?scale=off' : '';
            const r = await gameFrames(browser, `http://127.0.0.1:${server.address().port}/${query}`, level);
            const name = level === 'chosen' ? `chosen (${r.decided_s === Infinity ? 'none yet' : r.level})` : level;
            const row = { what: `${sites.length > 1 ? `${path.basename(path.dirname(path.dirname(site)))}: ` : ''}game, ${name}, scale ${scale}`,
              round, site, dynamic_scale: scale, ...r, x_bare: r.median / bare.median };
            rows.push(row);
            print(row);
          }
        }
      }
    }
  } finally {
    await browser.close();
    for (const s of servers) s.close();
    bareServer.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  return rows;
}

function downloadSizes() {
  const rows = [];
  const site = sites[0];
  for (const f of fs.readdirSync(site).sort()) {
    const file = path.join(site, f);
    // A player downloads each file once, in one encoding: the site's precompressed copies
    // (.br, .gz) are what the server hands over instead, not more to download.
    if (!fs.statSync(file).isFile() || /\.(br|gz)$/.test(f)) continue;
    const raw = fs.statSync(file).size;
    const br = execFileSync('brotli', ['-q', '11', '-c', file]).length;
    rows.push({ file: f, raw, br });
  }
  return rows;
}

(async () => {
  const result = { host: os.hostname(), cores: os.cpus().length, date: new Date().toISOString(),
    load_at_start: load() };
  console.log(`machine: ${os.cpus().length} cores, load average ${load()} at the start`);

  if (headless) {
    const native = timed(nativeSim, ['--autoplay', '--missions', missions]);
    const wasm = timed('node', ['--no-experimental-fetch', wasmSim, '--autoplay', '--missions', missions]);
    const same = native.out === wasm.out ? 'same lines' : 'DIFFERENT lines';
    console.log(`\nheadless game, --autoplay --missions ${missions} (${same}), load ${load()}:`);
    console.log(`  native ${native.seconds.toFixed(2)} s   wasm (Node) ${wasm.seconds.toFixed(2)} s   ` +
                `ratio ${(wasm.seconds / native.seconds).toFixed(2)}x`);
    result.headless = { missions, native_s: native.seconds, wasm_s: wasm.seconds, same };
  }

  console.log(`\nbrowser frame time over ${seconds} s of driving, 844x390 phone at ratio 3 ` +
              `(buffer capped at ${kCap}x: ${kBuffer[0]}x${kBuffer[1]}), software WebGL2:`);
  const frames = await browserFrames();
  result.frames = frames;
  console.log('\n  each game row against the bare page of its round (median):');
  for (const r of frames.filter((f) => f.x_bare !== undefined)) {
    console.log(`  round ${r.round} ${r.what.padEnd(34)} ${r.x_bare.toFixed(2)}x`);
  }

  const rows = downloadSizes();
  const total = rows.reduce((a, r) => a + r.br, 0);
  const rawTotal = rows.reduce((a, r) => a + r.raw, 0);
  console.log(`\nwhat a player downloads (${path.relative(root, sites[0]) || sites[0]}), bytes:`);
  for (const r of rows) console.log(`  ${r.file.padEnd(16)} raw ${String(r.raw).padStart(9)}   brotli ${String(r.br).padStart(8)}`);
  console.log(`  ${'total'.padEnd(16)} raw ${String(rawTotal).padStart(9)}   brotli ${String(total).padStart(8)}` +
              `   (${(total / 1.2e6 * 100).toFixed(0)} % of the 1.2 MB goal)`);
  result.download = { raw: rawTotal, brotli: total };
  result.load_at_end = load();
  console.log(`\nload average ${load()} at the end`);
  if (out) {
    fs.mkdirSync(path.dirname(path.resolve(out)), { recursive: true });
    fs.writeFileSync(out, JSON.stringify(result, null, 2) + '\n');
    console.log(`figures written to ${out}`);
  }
})().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
