// The browser build's benchmark, every figure beside its baseline from the same run:
// 1. the headless game's wall time for the same missions, wasm under Node against native;
// 2. the browser's frame times (median, p99) while the truck is driven in mission 1, against a
//    bare WebGL2 page that only clears a canvas of the same size, in the same browser;
// 3. what a player downloads, raw and brotli -q 11, against the 1.2 MB goal.
//   node bench/web/run.js [--missions 1-3] [--seconds 10]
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
const seconds = Number(arg('--seconds', '10'));
const site = path.join(root, 'build-web', 'web');
const nativeSim = path.join(root, 'build', 'bin', 'skipwagon-sim');
const wasmSim = path.join(root, 'build-web', 'bin', 'skipwagon-sim.js');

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

// Frame-to-frame times (ms) of requestAnimationFrame over `secs` seconds.
async function frameTimes(page, secs) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    let last = 0;
    const end = performance.now() + ms;
    function tick(t) {
      if (last) times.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(tick); else resolve(times);
    }
    requestAnimationFrame(tick);
  }), secs * 1000);
}

function summary(times) {
  const s = [...times].sort((a, b) => a - b);
  return { frames: s.length, median: percentile(s, 0.5), p99: percentile(s, 0.99) };
}

// A page with nothing but a WebGL2 canvas of the game's size, cleared every frame.
const barePage = `<!doctype html><html><head><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{position:fixed;inset:0;width:100%;height:100%}</style>
</head><body><canvas id="c"></canvas><script>
const c = document.getElementById('c');
const r = Math.min(2, devicePixelRatio);
c.width = Math.round(c.clientWidth * r); c.height = Math.round(c.clientHeight * r);
const gl = c.getContext('webgl2', { antialias: false, alpha: false });
let k = 0;
function frame() { k = (k + 1) % 256; gl.clearColor(k / 255, 0.3, 0.4, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT); requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script></body></html>`;

async function browserFrames() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'skipwagon-bench-'));
  fs.writeFileSync(path.join(tmp, 'index.html'), barePage);
  const bareServer = await serve(tmp);
  const server = await serve(site);
  const browser = await launch();
  try {
    const bareCtx = await phoneContext(browser);
    const bare = await bareCtx.newPage();
    await bare.goto(`http://127.0.0.1:${bareServer.address().port}/`);
    await bare.waitForTimeout(1000);
    const bareTimes = summary(await frameTimes(bare, seconds));
    await bareCtx.close();

    const ctx = await phoneContext(browser);
    const g = await Game.open(ctx, `http://127.0.0.1:${server.address().port}/`, tmp);
    await g.waitFor('the consent question', (s) => s.panels.includes('TermsPanel'));
    await g.tap('UserConsentManager.OnClickYes');
    await g.waitFor('the main menu', (s) => s.scene === 'MainMenu', 30);
    await g.sleep(1);
    await toMissionOne(g);
    const go = await g.find('object:Accelerate');
    const right = await g.find('object:SteerRight');
    await g.touch('touchStart', [{ id: 1, ...go }]);
    await g.sleep(1);
    await g.touch('touchStart', [{ id: 1, ...go }, { id: 2, ...right }]);
    const gameTimes = summary(await frameTimes(g.page, seconds));
    await g.touch('touchEnd', []);
    await ctx.close();
    return { bare: bareTimes, game: gameTimes };
  } finally {
    await browser.close();
    server.close();
    bareServer.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

function downloadSizes() {
  const rows = [];
  for (const f of fs.readdirSync(site).sort()) {
    const file = path.join(site, f);
    const raw = fs.statSync(file).size;
    const br = execFileSync('brotli', ['-q', '11', '-c', file]).length;
    rows.push({ file: f, raw, br });
  }
  return rows;
}

(async () => {
  const load = os.loadavg()[0].toFixed(1);
  console.log(`machine: ${os.cpus().length} cores, load average ${load} at the start`);

  const native = timed(nativeSim, ['--autoplay', '--missions', missions]);
  const wasm = timed('node', ['--no-experimental-fetch', wasmSim, '--autoplay', '--missions', missions]);
  const same = native.out === wasm.out ? 'same lines' : 'DIFFERENT lines';
  console.log(`\nheadless game, --autoplay --missions ${missions} (${same}):`);
  console.log(`  native ${native.seconds.toFixed(2)} s   wasm (Node) ${wasm.seconds.toFixed(2)} s   ` +
              `ratio ${(wasm.seconds / native.seconds).toFixed(2)}x`);

  const f = await browserFrames();
  const ms = (x) => `${x.toFixed(1)} ms`;
  console.log(`\nbrowser frame time over ${seconds} s, 844x390 phone at scale 3 (buffer capped at 2x), software WebGL2:`);
  console.log(`  bare WebGL2 clear   median ${ms(f.bare.median)}  p99 ${ms(f.bare.p99)}  (${f.bare.frames} frames)`);
  console.log(`  game, driving       median ${ms(f.game.median)}  p99 ${ms(f.game.p99)}  (${f.game.frames} frames)`);
  console.log(`  ratio               median ${(f.game.median / f.bare.median).toFixed(2)}x  p99 ${(f.game.p99 / f.bare.p99).toFixed(2)}x`);

  const rows = downloadSizes();
  const total = rows.reduce((a, r) => a + r.br, 0);
  const rawTotal = rows.reduce((a, r) => a + r.raw, 0);
  console.log('\nwhat a player downloads (build-web/web), bytes:');
  for (const r of rows) console.log(`  ${r.file.padEnd(16)} raw ${String(r.raw).padStart(9)}   brotli ${String(r.br).padStart(8)}`);
  console.log(`  ${'total'.padEnd(16)} raw ${String(rawTotal).padStart(9)}   brotli ${String(total).padStart(8)}` +
              `   (${(total / 1.2e6 * 100).toFixed(0)} % of the 1.2 MB goal)`);
  console.log(`\nload average ${os.loadavg()[0].toFixed(1)} at the end`);
})().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
