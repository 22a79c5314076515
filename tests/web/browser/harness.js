// What the browser tests and the benchmark share: Debian's chromium through playwright-core
// (no browser download), a phone-landscape context, a local server for the built site, and a
// Game handle that reads the page's hooks (apps/web/page/page.js) and taps like a finger.
'use strict';
const path = require('path');
const fs = require('fs');
const { execFileSync } = require('child_process');
const { chromium } = require(path.join(__dirname, '..', '..', '..', 'node_modules', 'playwright-core'));
const { createServer } = require(path.join(__dirname, '..', '..', '..', 'scripts', 'serve-web.js'));

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/install-web-deps.sh installs it)');
}

// Software WebGL2 (SwiftShader through ANGLE), no network chatter.
function browserArgs() {
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--disable-gpu-sandbox', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// A fresh profile per launch; its contexts are off the record, as a private window.
async function launch() {
  return chromium.launch({ executablePath: findChromium(), args: browserArgs(), headless: true });
}

// A phone held in landscape: 844 x 390 CSS pixels at 3 device pixels each, touch.
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
function phoneContext(browser) {
  return browser.newContext(phone);
}

// The phone as a browser profile of its own in `dir` (a fresh folder), not off the record:
// where Chrome offers installing a web app. The browser closes with the context.
function launchPhoneProfile(dir) {
  return chromium.launchPersistentContext(dir, { executablePath: findChromium(), args: browserArgs(),
    headless: true, ...phone });
}

// A laptop: 1280 x 720 CSS pixels, one device pixel each, a mouse and no touch.
function laptopContext(browser) {
  return browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
}

// An init script: audio as a browser that enforces its autoplay rule (headless chromium lets
// every context run at once). A context reads 'suspended' until it is resumed during a user's
// activation: a click, a key, or a touch's end (a touch's start does not count).
function autoplayRule() {
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    get state() { return this.allowed ? super.state : 'suspended'; }
    resume() {
      if (navigator.userActivation.isActive) this.allowed = true;
      return super.resume();
    }
  };
}

async function serve(dir) {
  const server = createServer(dir);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

class Game {
  static async open(ctx, url, shots, { mouse = false } = {}) {
    const g = new Game();
    g.page = await ctx.newPage();
    g.shots = shots;
    g.mouse = mouse;
    g.cdp = await ctx.newCDPSession(g.page);
    g.page.on('pageerror', (e) => console.log('page error:', e.message));
    g.page.on('console', (m) => { if (m.type() === 'error') console.log('console:', m.text()); });
    await g.page.goto(url);
    await g.started();
    return g;
  }

  // Evaluates `expression` in the page as a script would, not as a user's gesture (which
  // Playwright's page.evaluate counts as): the page's gesture checks (sound, fullscreen, the
  // motion sensor's permission) see only the test's taps, clicks and keys.
  async eval(expression) {
    const r = await this.cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text}`);
    return r.result.value;
  }

  async started() {
    const end = Date.now() + 60000;
    for (;;) {
      try {
        if (await this.eval('!!(window.skipwagonPage && window.skipwagonPage.started)')) return;
      } catch (e) { /* the page is still loading */ }
      if (Date.now() > end) throw new Error('the game did not start within 60 s');
      await this.sleep(0.2);
    }
  }

  sleep(seconds) { return new Promise((r) => setTimeout(r, seconds * 1000)); }
  async state2() { this.state = await this.eval('window.skipwagonState()'); return this.state; }
  truck() { return this.eval('window.skipwagonTruck()'); }
  controls() { return this.eval('window.skipwagonControls()'); }
  find(binding) { return this.eval(`window.skipwagonButton(${JSON.stringify(binding)})`); }

  // Polls until `test(state)` holds (it may be async), or fails naming `what`.
  async waitFor(what, test, seconds = 15) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const s = await this.state2();
      if (await test(s)) return s;
      if (Date.now() > end) {
        throw new Error(`gave up waiting for ${what} after ${seconds} s; scene ${s.scene}, ` +
          `panels ${JSON.stringify(s.panels)}`);
      }
      await this.sleep(0.25);
    }
  }

  // A finger's tap at the centre of a button ("Class.Op", "button:NAME", "object:NAME"), or
  // a mouse click there when the Game was opened with { mouse: true }.
  async tap(binding) {
    const at = await this.find(binding);
    if (!at || at.error) throw new Error(`cannot tap ${binding}: ${at && at.error}`);
    if (this.mouse) await this.page.mouse.click(at.x, at.y);
    else await this.page.touchscreen.tap(at.x, at.y);
  }

  // Several fingers at once: `points` are every finger on the glass after this event.
  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', { type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 8, radiusY: 8, force: 1 })) });
  }

  async shot(name) {
    if (!this.shots) return;  // steps shared with the phone journey, whose pictures these are
    // CSS pixels (844 x 390), not the phone's 3 device pixels each: small files to look at.
    // Through the DevTools protocol, because Playwright's screenshot counts as a user's gesture
    // and would let the page ask for fullscreen or sound before the player touched it.
    const size = await this.eval("[innerWidth, innerHeight]");
    const { data } = await this.cdp.send('Page.captureScreenshot', { format: 'png',
      clip: { x: 0, y: 0, width: size[0], height: size[1], scale: 1 } });
    fs.writeFileSync(path.join(this.shots, `${name}.png`), Buffer.from(data, 'base64'));
  }
}

// A browser test's frame: serves `site`, launches the browser and runs `body(browser, url)`,
// then closes both; prints "NAME passed", or the failure and exits with 1.
function runTest(name, site, body) {
  (async () => {
    const server = await serve(site);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await launch();
    try {
      await body(browser, url);
      console.log(`${name} passed`);
    } finally {
      await browser.close();
      server.close();
    }
  })().catch((e) => {
    console.error(e && e.stack ? e.stack : e);
    process.exit(1);
  });
}

module.exports = { launch, phoneContext, launchPhoneProfile, laptopContext, serve, Game, autoplayRule, runTest, fs };
