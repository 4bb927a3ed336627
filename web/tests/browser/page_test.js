// The web build's page in Debian's chromium, headless, through playwright-core (never a downloaded
// browser): the page loads with no console error, a bot clears a song, the game-over path and the
// state the page tells, and a screenshot of each moment into docs/screenshots/web/.
// Usage: node page_test.js PAGE_FOLDER SCREENSHOT_FOLDER
'use strict';
const { chromium } = require('playwright-core');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const pageFolder = process.argv[2] || 'build/web/page';
const shots = process.argv[3] || 'docs/screenshots/web';
const repo = path.resolve(__dirname, '../../..');

function browserPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on the PATH (scripts/setup installs Debian\'s)');
}

// web/serve.py on a free port; resolves to its address once it says it.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'web/serve.py'), pageFolder], { env: { ...process.env, PORT: '0' } });
    server.stderr.on('data', d => process.stderr.write(d));
    server.stdout.on('data', d => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(d.toString());
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', code => reject(new Error('web/serve.py ended with ' + code)));
  });
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, true]);
    console.log('ok: ' + name);
  } catch (e) {
    results.push([name, false]);
    console.log('FAILED: ' + name + ': ' + e.message);
  }
}
function expect(condition, message) { if (!condition) throw new Error(message); }

async function openPage(browser, url, viewport) {
  const page = await browser.newPage({ viewport });
  const errors = [];
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', e => errors.push(e.message));
  await page.goto(url);
  return { page, errors };
}

// Polls the page's state until `done` holds or `seconds` pass; returns the last state.
async function waitForState(page, done, seconds) {
  let state = null;
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    state = await page.evaluate(() => window.glyphrun ? window.glyphrun.state() : null);
    if (state && done(state)) return state;
    await page.waitForTimeout(250);
  }
  return state;
}

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const { server, url } = await serve();
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await chromium.launch({ executablePath: browserPath(), args: root ? ['--no-sandbox'] : [] });
  try {
    await check('the page loads with no console error and shows the splash', async () => {
      const { page, errors } = await openPage(browser, url, { width: 1280, height: 720 });
      const state = await waitForState(page, s => s.scene === 'Splash', 20);
      expect(state && state.scene === 'Splash', 'no splash: ' + JSON.stringify(state));
      await page.screenshot({ path: path.join(shots, 'splash-1280x720.png') });
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });

    await check('the miss-all bot loses every life: game over, the controls on the screen', async () => {
      const { page, errors } = await openPage(browser, url + '?song=Level01&bot=miss-all', { width: 1280, height: 720 });
      const state = await waitForState(page, s => s.outcome === 'game_over', 60);
      expect(state && state.outcome === 'game_over', 'not over: ' + JSON.stringify(state));
      expect(state.song === 'Level01' && state.lives === 0 && state.score === 0, JSON.stringify(state));
      await page.waitForTimeout(1500);
      await page.screenshot({ path: path.join(shots, 'game-over-1280x720.png') });
      const controls = await page.evaluate(() => window.glyphrun.controls());
      for (const c of controls) {
        expect(c.x >= 0 && c.y >= 0 && c.x + c.w <= 1280.5 && c.y + c.h <= 720.5, 'off the viewport: ' + JSON.stringify(c));
      }
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });

    await check('the perfect bot clears Level01 and earns its coins', async () => {
      const { page, errors } = await openPage(browser, url + '?song=Level01&bot=perfect', { width: 1280, height: 720 });
      const playing = await waitForState(page, s => s.score >= 5, 60);
      expect(playing && playing.score >= 5, 'no score: ' + JSON.stringify(playing));
      await page.screenshot({ path: path.join(shots, 'run-1280x720.png') });
      const state = await waitForState(page, s => s.outcome !== null, 240);
      expect(state && state.outcome === 'cleared', 'not cleared: ' + JSON.stringify(state));
      expect(state.lives === 3 && state.score === 72 && state.coins === 15, JSON.stringify(state));
      await page.waitForTimeout(2500);
      await page.screenshot({ path: path.join(shots, 'result-1280x720.png') });
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });
  } finally {
    await browser.close();
    server.kill();
  }
  const passed = results.filter(r => r[1]).length;
  console.log(`web page: ${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
})().catch(e => {
  console.log('web page: ' + e.stack);
  process.exit(1);
});
