// The web build's page in Debian's chromium, headless, through playwright-core (never a downloaded
// browser): the page loads with no console error, a bot clears a song, the game-over path and the
// state the page tells, the player's data kept in the browser (a reload, a buy, the save file down
// and up, storage refused, analytics), and a screenshot of each moment into docs/screenshots/web/.
// Usage: node page_test.js PAGE_FOLDER SCREENSHOT_FOLDER [MUSIC_FOLDER (default: PAGE_FOLDER/../music)]
//        [DESKTOP_BIN_FOLDER (default: build/release/bin, for the desktop's save tool)]
'use strict';
const { chromium } = require('playwright-core');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const pageFolder = process.argv[2] || 'build/web/page';
const shots = process.argv[3] || 'docs/screenshots/web';
const repo = path.resolve(__dirname, '../../..');
const musicFolder = process.argv[4] || path.join(pageFolder, '..', 'music');
const music = require('./music_check');
const { smallSong } = require('./small_song');
const desktopBin = process.argv[5] || path.join(repo, 'build/release/bin');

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
const only = process.env.PAGE_TEST_ONLY ? new RegExp(process.env.PAGE_TEST_ONLY) : null;  // a developer's filter
async function check(name, body) {
  if (only && !only.test(name)) return;
  const start = Date.now();
  const took = () => ` (${((Date.now() - start) / 1000).toFixed(1)} s)`;
  try {
    await body();
    results.push([name, true]);
    console.log('ok: ' + name + took());
  } catch (e) {
    results.push([name, false]);
    console.log('FAILED: ' + name + took() + ': ' + e.message);
  }
}
function expect(condition, message) { if (!condition) throw new Error(message); }
// Every control inside a phone's viewport, at least 44 CSS px each way, overlapping no other.
function expectFingerControls(controls, width, height) {
  for (const c of controls) {
    expect(c.x >= -0.5 && c.y >= -0.5 && c.x + c.w <= width + 0.5 && c.y + c.h <= height + 0.5, 'off the viewport: ' + JSON.stringify(c));
    expect(c.w >= 44 && c.h >= 44, 'smaller than a finger: ' + JSON.stringify(c));
    for (const o of controls) {
      if (o === c) continue;
      const w = Math.min(c.x + c.w, o.x + o.w) - Math.max(c.x, o.x), h = Math.min(c.y + c.h, o.y + o.h) - Math.max(c.y, o.y);
      expect(!(w > 1 && h > 1), 'overlapping: ' + JSON.stringify(c) + ' ' + JSON.stringify(o));
    }
  }
}

// `before(page)` runs before the page is opened (routes, listeners).
async function openPage(browser, url, viewport, before) {
  const page = await browser.newPage({ viewport });
  const errors = [], printed = [];
  page.on('console', m => {
    if (m.type() === 'error') errors.push(m.text());
    printed.push(m.text());
  });
  page.on('pageerror', e => errors.push(e.message));
  if (before) await before(page);
  await page.goto(url);
  return { page, errors, printed };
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

// The desktop's own save tool: a save written as the desktop game writes it, and one read back.
const saveTool = path.join(desktopBin, 'glyphrun-save');
function desktopSave(json) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'glyphrun-web-')), 'glyphrun.save');
  execFileSync(saveTool, ['write', '-', file], { input: JSON.stringify(json) });
  return file;
}
function desktopRead(file) { return JSON.parse(execFileSync(saveTool, ['dump', file]).toString()); }

// Centre of the control named `name` (null while it is not on the screen).
async function controlCentre(page, name) {
  const controls = await page.evaluate(() => window.glyphrun.controls()) || [];
  const c = controls.find(x => x.name === name);
  return c ? { x: c.x + c.w / 2, y: c.y + c.h / 2 } : null;
}
async function press(page, name, seconds) {
  let at = null;
  for (const end = Date.now() + (seconds || 10) * 1000; !at && Date.now() < end;) {
    at = await controlCentre(page, name);
    if (!at) await page.waitForTimeout(200);
  }
  expect(at, 'no control ' + name + ' on the screen');
  await page.mouse.click(at.x, at.y);
}
async function keepData(page) {
  return page.evaluate(() => new Promise(done => window.Module.keepData(done)));
}
async function noteText(page, id) {
  return page.evaluate(i => { const e = document.getElementById(i); return e && !e.hidden ? e.textContent : ''; }, id);
}

// A collector on another origin than the page's, as docs/analytics.md asks of one: it allows the
// page's origin and the batch header, and keeps what it is sent. `refuse` answers 503 first.
function collector(pageOrigin) {
  return new Promise(resolve => {
    const seen = { batches: [], preflights: 0, refused: 0, refuse: 0 };
    const allow = { 'Access-Control-Allow-Origin': pageOrigin, 'Access-Control-Allow-Methods': 'POST',
                    'Access-Control-Allow-Headers': 'Content-Type, X-Glyph-Batch-Id' };
    const server = http.createServer((req, res) => {
      if (req.method === 'OPTIONS') { ++seen.preflights; res.writeHead(204, allow); res.end(); return; }
      const chunks = [];
      req.on('data', c => chunks.push(c));
      req.on('end', () => {
        if (seen.refuse > 0) { --seen.refuse; ++seen.refused; res.writeHead(503, { ...allow, 'Retry-After': '1' }); res.end(); return; }
        const lines = Buffer.concat(chunks).toString().split('\n').filter(Boolean).map(l => JSON.parse(l));
        seen.batches.push({ id: req.headers['x-glyph-batch-id'], type: req.headers['content-type'], lines });
        res.writeHead(200, allow);
        res.end('ok');
      });
    });
    server.listen(0, '127.0.0.1', () => resolve({ server, seen, url: `http://127.0.0.1:${server.address().port}/events` }));
  });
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

    await check('before its first screen the page downloads under 20 MB and no music; the splash within 2 s', async () => {
      const bytes = music.pageBytesBeforeMusic(pageFolder);
      console.log(`  the page's download before the first screen: ${(bytes / 1e6).toFixed(1)} MB (all but music/ and synth/)`);
      expect(bytes < 20e6, 'the page downloads ' + bytes + ' bytes before its first screen');
      const requested = [];
      const { page, errors } = await openPage(browser, url, { width: 1280, height: 720 },
                                              p => p.on('request', r => requested.push(r.url())));
      await page.waitForFunction(() => { const s = window.glyphrun && window.glyphrun.state(); return s && s.scene === 'Splash'; },
                                 null, { polling: 20, timeout: 20000 });
      const ms = await page.evaluate(() => performance.now());
      const fetchedMusic = requested.filter(u => u.includes('/music/') || u.includes('/synth/'));
      console.log(`  the splash's first frame: ${Math.round(ms)} ms after the page was opened`);
      expect(ms < 2000, 'the splash came after ' + Math.round(ms) + ' ms');
      expect(fetchedMusic.length === 0, 'music fetched before the splash: ' + fetchedMusic.join(' '));
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });

    // The clear plays its song's 156 s in real time: it goes on in a page of its own while the
    // checks below run (after the splash's time, which is measured alone), and is awaited last.
    const clearing = check('the perfect bot clears Level01 and earns its coins', async () => {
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

    await check('every song\'s music, decoded by the browser, lines up with the desktop\'s render from its first sample', async () => {
      const { page } = await openPage(browser, url + '?song=Level01&bot=miss-all', { width: 640, height: 360 });
      await page.waitForFunction(() => window.Module && window.Module.glyphrunDecodeMusic, null, { timeout: 20000 });
      const songs = music.nativeMusic(musicFolder);
      expect(songs.length > 0, 'no music in ' + musicFolder);
      for (const song of songs) {
        const span = music.excerptSpan(song);
        const decoded = await page.evaluate(async ({ name, frames, from, length }) => {
          const bytes = await (await fetch('music/' + name)).arrayBuffer();
          const m = await window.Module.glyphrunDecodeMusic(bytes, frames, 44100);
          return { decodedFrames: m.decodedFrames, frames: m.left.length, excerpt: Array.from(m.left.subarray(from, from + length)) };
        }, { name: song.mp3, frames: song.frames, from: span.from, length: span.length });
        const line = music.compare(song, span, decoded);
        console.log('  ' + song.mp3 + ': ' + line.text);
        expect(line.ok, song.mp3 + ': ' + line.text);
      }
      await page.close();
    });

    await check('the loading scene\'s bar follows the download of the tutorial\'s music', async () => {
      const { page, errors } = await openPage(browser, url, { width: 1280, height: 720 });
      await waitForState(page, s => s.scene === 'Splash', 20);
      const cdp = await page.context().newCDPSession(page);  // a slow network, from here on
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 150 * 1024,
                                                           uploadThroughput: 150 * 1024 });
      const bars = [];
      let state = null, shot = false;
      for (const end = Date.now() + 60000; Date.now() < end;) {
        state = await page.evaluate(() => window.glyphrun.state());
        if (state.scene === 'LoadingScene' && state.loading !== null) bars.push(state.loading);
        if (!shot && state.loading > 0.3 && state.loading < 0.7) {
          await page.screenshot({ path: path.join(shots, 'loading-1280x720.png') });
          shot = true;
        }
        if (state.scene === 'Tutorial') break;
        await page.waitForTimeout(100);
      }
      expect(state && state.scene === 'Tutorial', 'the tutorial did not start: ' + JSON.stringify(state));
      const between = [...new Set(bars.filter(b => b > 0.02 && b < 0.85))];
      console.log(`  the bar's values while the music came: ${between.map(b => b.toFixed(2)).join(' ')}`);
      expect(between.length >= 3, 'the bar did not move with the download: ' + bars.join(' '));
      expect(bars.every((b, i) => i === 0 || b >= bars[i - 1]), 'the bar went back: ' + bars.join(' '));
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });

    await check('Esc while the music downloads gives the load up: the download stopped, the song selection', async () => {
      const stopped = [];
      const { page, errors } = await openPage(browser, url, { width: 1280, height: 720 },
                                              p => p.on('requestfailed', r => stopped.push(r.url())));
      await waitForState(page, s => s.scene === 'Splash', 20);
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 50 * 1024,
                                                           uploadThroughput: 50 * 1024 });
      const loading = await waitForState(page, s => s.scene === 'LoadingScene' && s.loading > 0.1, 30);
      expect(loading && loading.loading < 0.85, 'the download was not under way: ' + JSON.stringify(loading));
      await page.keyboard.press('Escape');
      const state = await waitForState(page, s => s.scene === 'LevelSelect', 15);
      expect(state && state.scene === 'LevelSelect', 'not back at the selection: ' + JSON.stringify(state));
      for (const end = Date.now() + 5000; Date.now() < end && !stopped.some(u => u.includes('/music/'));)
        await page.waitForTimeout(100);
      expect(stopped.some(u => u.includes('/music/')), 'the music\'s download went on');
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });

    await check('a song whose music cannot be fetched or decoded says why and the page plays on', async () => {
      const cases = [
        ['the server has no such file', r => r.fulfill({ status: 404, body: 'no' }), /server answered 404/],
        ['the file is no music', r => r.fulfill({ status: 200, contentType: 'audio/mpeg', body: Buffer.alloc(50000, 7) }),
         /cannot decode it/],
      ];
      for (const [what, answer, says] of cases) {
        const { page, printed } = await openPage(browser, url + '?song=Level01&bot=miss-all', { width: 640, height: 360 },
                                                 p => p.route('**/music/*', answer));
        const state = await waitForState(page, s => s.scene === 'Level1', 30);
        expect(state && state.scene === 'Level1', what + ': the song did not start: ' + JSON.stringify(state));
        const told = printed.find(t => t.includes('could not be loaded'));
        expect(told && says.test(told), what + ': ' + (told || 'nothing said'));
        await page.close();
      }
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

    await check('a phone held upright (390x844, touch): the splash, the run and its game over fit, every control takes a finger, a tap on RETRY plays again', async () => {
      const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };
      const errors = [];
      const open = async address => {
        const page = await browser.newPage(phone);
        page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
        page.on('pageerror', e => errors.push(e.message));
        await page.goto(address);
        return page;
      };
      const first = await open(url);
      const splash = await waitForState(first, s => s.scene === 'Splash', 20);
      expect(splash && splash.scene === 'Splash', 'no splash: ' + JSON.stringify(splash));
      await first.waitForTimeout(500);
      await first.screenshot({ path: path.join(shots, 'splash-390x844.png') });
      await first.close();

      const page = await open(url + '?song=Level01&bot=miss-all');
      const running = await waitForState(page, s => s.scene === 'Level1', 60);
      expect(running && running.scene === 'Level1', 'no run: ' + JSON.stringify(running));
      await page.waitForTimeout(3000);
      await page.screenshot({ path: path.join(shots, 'run-390x844.png') });
      const over = await waitForState(page, s => s.outcome === 'game_over', 90);
      expect(over && over.outcome === 'game_over', 'not over: ' + JSON.stringify(over));
      let controls = [];
      for (const end = Date.now() + 20000; Date.now() < end && !controls.some(c => c.name === 'RetryButton');) {
        await page.waitForTimeout(250);
        controls = await page.evaluate(() => window.glyphrun.controls());
      }
      await page.waitForTimeout(700);  // the panel's press guard
      await page.screenshot({ path: path.join(shots, 'game-over-390x844.png') });
      controls = await page.evaluate(() => window.glyphrun.controls());
      expect(controls.some(c => c.name === 'RetryButton'), 'no RETRY: ' + JSON.stringify(controls));
      expectFingerControls(controls, 390, 844);
      const retry = controls.find(c => c.name === 'RetryButton');
      await page.touchscreen.tap(retry.x + retry.w / 2, retry.y + retry.h / 2);
      const again = await waitForState(page, s => s.scene === 'Level1' && s.outcome === null, 60);
      expect(again && again.outcome === null, 'the tap on RETRY did not play again: ' + JSON.stringify(again));
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });

    await check('progress stays in the browser: a save file brought in, a reload, a buy, the save file back, a second tab, a closed tab', async () => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
      const page = await context.newPage();
      const errors = [];
      page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', e => errors.push(e.message));
      await page.goto(url);
      const first = await waitForState(page, s => s.scene === 'Tutorial', 30);
      expect(first && first.scene === 'Tutorial', 'the first start is no tutorial: ' + JSON.stringify(first));

      // Not a save: said on the page, and nothing replaced (the page does not start again).
      await page.setInputFiles('#save-file', { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('not a save') });
      await page.waitForFunction(() => /was not loaded/.test(document.getElementById('data-note').textContent), null, { timeout: 10000 });
      const said = await noteText(page, 'data-note');
      expect(/not a Glyph Runner save/.test(said) && /not replaced/.test(said), 'the refusal says: ' + said);
      const still = await page.evaluate(() => window.glyphrun.state());
      expect(still.scene === 'Tutorial' && still.coins === 0, 'a refused file changed the game: ' + JSON.stringify(still));

      // The desktop's save with 100 coins: the page starts again on it, at the selection.
      await page.setInputFiles('#save-file', desktopSave({ currency: 100 }));
      const loaded = await waitForState(page, s => s.scene === 'LevelSelect', 40);
      expect(loaded && loaded.scene === 'LevelSelect' && loaded.coins === 100, 'after the upload: ' + JSON.stringify(loaded));

      // A locked song bought: the coins go down and the card offers PLAY, and so after a reload.
      await press(page, 'Card4');
      await press(page, 'Buy');
      const bought = await waitForState(page, s => s.coins === 55, 10);
      expect(bought && bought.coins === 55, 'Orsolina Drift (45) not bought: ' + JSON.stringify(bought));
      expect(await controlCentre(page, 'Play') && !await controlCentre(page, 'Buy'), 'the card is still locked');
      expect(await keepData(page), 'the browser did not take the data');
      await page.reload();
      const again = await waitForState(page, s => s.scene === 'LevelSelect', 40);
      expect(again && again.coins === 55, 'a reload did not keep the coins: ' + JSON.stringify(again));
      await press(page, 'Card4');
      // The song's panel shows its action once the card is chosen: wait for it (a slow machine takes
      // longer than a fixed pause), then see which one it is.
      for (const end = Date.now() + 10000; Date.now() < end;) {
        if (await controlCentre(page, 'Play') || await controlCentre(page, 'Buy')) break;
        await page.waitForTimeout(200);
      }
      expect(await controlCentre(page, 'Play') && !await controlCentre(page, 'Buy'), 'the buy did not survive a reload');
      await page.screenshot({ path: path.join(shots, 'bought-1280x720.png') });

      // The save file down: the desktop's reader finds the same progress in it.
      await page.click('#data-button');
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-download')]);
      expect(download.suggestedFilename() === 'glyphrun.save', 'download named ' + download.suggestedFilename());
      await page.screenshot({ path: path.join(shots, 'save-file-1280x720.png') });
      const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'glyphrun-web-')), 'glyphrun.save');
      await download.saveAs(file);
      const desktop = desktopRead(file);
      expect(desktop.currency === 55, 'the downloaded save holds ' + desktop.currency + ' coins');
      expect(desktop.LevelScores.some(l => l.levelName === 'Orsolina_Drift'), 'the downloaded save lacks the bought song');

      // A second tab reads the progress in but says it keeps nothing (the first one writes).
      const second = await context.newPage();
      await second.goto(url);
      await second.waitForFunction(() => !document.getElementById('storage-note').hidden, null, { timeout: 15000 });
      const told = await noteText(second, 'storage-note');
      expect(/another tab/.test(told) && /not be kept/.test(told), 'the second tab says: ' + told);
      const seen = await waitForState(second, s => s.scene === 'LevelSelect', 40);
      expect(seen && seen.coins === 55, 'the second tab did not read the progress in: ' + JSON.stringify(seen));
      await second.close();

      // The tab closed, a new one finds the progress and keeps it.
      await page.close();
      const later = await context.newPage();
      await later.goto(url);
      const back = await waitForState(later, s => s.scene === 'LevelSelect', 40);
      expect(back && back.coins === 55, 'a closed tab lost the progress: ' + JSON.stringify(back));
      expect(await noteText(later, 'storage-note') === '', 'a new tab after the old one closed says: ' + await noteText(later, 'storage-note'));
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await context.close();
    });

    await check('a file changed again within the millisecond of its write-out is kept as changed', async () => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
      await page.goto(url);
      await waitForState(page, s => s.scene !== '', 30);
      const written = await page.evaluate(async () => {
        const file = '/data/same-time.txt';
        FS.writeFile(file, 'first');
        await new Promise(done => Module.keepData(done));
        const time = FS.stat(file).mtime.getTime();
        FS.writeFile(file, 'second');
        FS.utime(file, time, time);  // as a write in the same millisecond leaves it
        return new Promise(done => Module.keepData(done));
      });
      expect(written, 'the browser did not take the data');
      await page.reload();
      await waitForState(page, s => s.scene !== '', 30);
      const text = await page.evaluate(() => FS.readFile('/data/same-time.txt', { encoding: 'utf8' }));
      expect(text === 'second', 'after a reload the file holds ' + JSON.stringify(text));
      await page.close();
    });

    await check('storage the browser refuses: the page says progress will not be kept, and the game plays on', async () => {
      const refusals = [
        ['no storage at all', 'keeps no data', () => {
          IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
        }],
        ['storage full', 'stopped keeping', () => {
          IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
        }],
        ['storage full, told when the browser gives the write up', 'stopped keeping', () => {
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function () {
            const request = put.apply(this, arguments), transaction = this.transaction;
            if (!transaction.givenUp) {  // after the write-out's puts, as the browser does when full
              transaction.givenUp = true;
              queueMicrotask(() => transaction.abort());
            }
            return request;
          };
        }],
      ];
      for (const [what, says, refuse] of refusals) {
        const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
        await page.addInitScript(refuse);
        await page.goto(url);
        const state = await waitForState(page, s => s.scene === 'Tutorial', 30);
        expect(state && state.scene === 'Tutorial', what + ': the game did not play on: ' + JSON.stringify(state));
        await page.waitForFunction(() => !document.getElementById('storage-note').hidden, null, { timeout: 10000 });
        const note = await noteText(page, 'storage-note');
        expect(note.includes(says) && note.includes('not be kept'), what + ': the page says ' + note);
        if (what === 'no storage at all') await page.screenshot({ path: path.join(shots, 'storage-refused-1280x720.png') });
        await page.close();
      }
    });

    await check('analytics on the page: events kept in the browser\'s store and sent to a collector on another origin', async () => {
      const { server: sink, seen, url: collectorUrl } = await collector(new URL(url).origin);
      try {
        seen.refuse = 1;  // the first batch meets a busy collector: it stays in the outbox and goes again
        const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
        const errors = [];
        page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
        page.on('pageerror', e => errors.push(e.message));
        await page.goto(url);
        await waitForState(page, s => s.scene !== '', 30);
        // The settings file beside the save, as on the desktop; read at the next start.
        await page.evaluate(u => FS.writeFile('/data/analytics-settings.json', JSON.stringify({ collector_url: u })), collectorUrl);
        expect(await keepData(page), 'the browser did not take the settings');
        await page.goto(url + '?song=Level01&bot=miss-all');
        const over = await waitForState(page, s => s.outcome === 'game_over', 60);
        expect(over && over.outcome === 'game_over', 'not over: ' + JSON.stringify(over));
        for (const end = Date.now() + 20000; Date.now() < end && !seen.batches.some(b => b.lines.some(l => l.name === 'song_start'));)
          await page.waitForTimeout(250);
        const events = [].concat(...seen.batches.map(b => b.lines));
        expect(events.some(l => l.name === 'song_start'), 'no song_start reached the collector: ' + JSON.stringify(seen).slice(0, 400));
        expect(seen.refused === 1 && seen.preflights > 0, 'refused ' + seen.refused + ', preflights ' + seen.preflights);
        expect(seen.batches.every(b => /^\S+$/.test(b.id || '') && /ndjson/.test(b.type)), 'batches without their id: ' + JSON.stringify(seen.batches.map(b => [b.id, b.type])));
        expect(new Set(seen.batches.map(b => b.id)).size === seen.batches.length, 'a batch came twice after its answer');
        const stored = await page.evaluate(() => FS.stat('/data/analytics.sqlite').size);
        expect(stored > 0, 'no store in the data folder');
        expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
        await page.close();
      } finally {
        sink.close();
      }
    });

    await check('a MIDI file picked on the page (or dropped on it) becomes a card and plays to a clear with its music synthesised; a broken one shows its reason', async () => {
      const files = fs.mkdtempSync(path.join(os.tmpdir(), 'glyphrun-songs-'));
      const song = path.join(files, 'Little_Tune.mid');
      fs.writeFileSync(song, smallSong(40, 150));
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await context.newPage();
      const errors = [];
      page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', e => errors.push(e.message));
      const requested = [];
      page.on('request', r => requested.push(r.url()));
      await page.goto(url);
      await page.waitForFunction(() => window.glyphrun && window.glyphrun.state(), null, { timeout: 20000 });
      // Through the page's own song button and its file input, as a player picks one.
      const pick = async (file, said) => {
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#song-add')]);
        await Promise.all([page.waitForEvent('load'), chooser.setFiles(file)]);
        await page.waitForFunction(() => window.glyphrun && window.glyphrun.state(), null, { timeout: 20000 });
        const note = await noteText(page, 'data-note');
        expect(said.test(note), 'the note after the pick: ' + note);
      };
      await pick(song, /"Little_Tune\.mid" is among your songs now/);
      const listed = await page.evaluate(() => window.glyphrun.ownSongs());
      const card = listed.find(s => s.key === 'midi:Little_Tune');
      expect(card && card.error === '' && /^Little.Tune$/.test(card.title), 'no card for the song: ' + JSON.stringify(listed));
      expect(!requested.some(u => u.includes('/synth/')), 'the synthesiser was fetched before a song needed it');

      await pick(path.join(repo, 'tests/fixtures/midi/not_midi.mid'), /"not_midi\.mid" is among your songs, but cannot be played: not a Standard MIDI File/);
      const broken = (await page.evaluate(() => window.glyphrun.ownSongs())).find(s => s.key === 'midi:not_midi');
      expect(broken && /MThd/.test(broken.error), 'the broken file\'s card: ' + JSON.stringify(broken));
      // Dropped on the page: the same.
      await Promise.all([page.waitForEvent('load'), page.evaluate(bytes => {
        const files = new DataTransfer();
        files.items.add(new File([new Uint8Array(bytes)], 'Dropped_Tune.mid'));
        window.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
      }, [...smallSong(24, 150)])]);
      await page.waitForFunction(() => window.glyphrun && window.glyphrun.state(), null, { timeout: 20000 });
      const dropped = (await page.evaluate(() => window.glyphrun.ownSongs())).find(s => s.key === 'midi:Dropped_Tune');
      expect(dropped && dropped.error === '', 'the dropped file\'s card: ' + JSON.stringify(dropped));
      // Not a MIDI file at all: refused with the reason, nothing added.
      const text = path.join(files, 'notes.txt');
      fs.writeFileSync(text, 'hello');
      await page.setInputFiles('#song-file', text);
      await page.waitForFunction(() => /is not a MIDI file/.test(document.getElementById('data-note').textContent), null, { timeout: 5000 });
      expect((await page.evaluate(() => window.glyphrun.ownSongs())).length === 3, 'a text file became a song');

      // The song played by the perfect bot: its music synthesised, and loud enough to hear where
      // it reaches the audio path (watched from the page's start).
      await page.addInitScript(() => {
        window.glyphrunTestPeak = 0;
        let audio = null;
        Object.defineProperty(window, 'glyphrunAudio', {
          configurable: true,
          get: () => audio,
          set: value => {
            const queue = value.queue;
            value.queue = function (heap, offset, frames) {
              let peak = window.glyphrunTestPeak;
              for (let i = 0; i < 2 * frames; ++i) peak = Math.max(peak, Math.abs(heap[offset + i]));
              window.glyphrunTestPeak = peak;
              return queue.apply(this, arguments);
            };
            audio = value;
          }
        });
      });
      await page.goto(url + '?song=midi:Little_Tune&bot=perfect');
      await page.mouse.click(5, 5);  // a tap lets the browser's audio start
      const state = await waitForState(page, s => s.outcome !== null, 120);
      expect(state && state.outcome === 'cleared' && state.song === 'midi:Little_Tune' && state.lives === 3,
             'not cleared: ' + JSON.stringify(state));
      const synth = await page.evaluate(() => Module.glyphrunLastSynth);
      console.log(`  the song synthesised in the page: ${synth && synth.frames} frames, peak ${synth && synth.peak.toFixed(3)}`);
      expect(synth && synth.frames > 44100 * 8 && synth.peak > 0.05, 'the synthesised music: ' + JSON.stringify(synth));
      const heard = await page.evaluate(() => window.glyphrunTestPeak);
      expect(heard > 0.05, 'the audio path\'s peak: ' + heard);
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await context.close();
    });

    await check('an own song\'s practice at 75 %: its music synthesised in the page at 4/3 of its length, the run to its practice result; a built-in song offers none', async () => {
      const files = fs.mkdtempSync(path.join(os.tmpdir(), 'glyphrun-songs-'));
      const song = path.join(files, 'Slow_Tune.mid');
      fs.writeFileSync(song, smallSong(40, 150));  // its notes end at 8 s
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await context.newPage();
      const errors = [];
      page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', e => errors.push(e.message));
      await page.goto(url);
      await page.waitForFunction(() => window.glyphrun && window.glyphrun.state(), null, { timeout: 20000 });
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#song-add')]);
      await Promise.all([page.waitForEvent('load'), chooser.setFiles(song)]);
      await page.waitForFunction(() => window.glyphrun && window.glyphrun.state(), null, { timeout: 20000 });
      const names = async () => (await page.evaluate(() => window.glyphrun.controls()) || []).map(c => c.name);
      const listed = async (name) => {
        for (const end = Date.now() + 15000; Date.now() < end; await page.waitForTimeout(250))
          if ((await names()).includes(name)) return true;
        return false;
      };

      // A built-in song's music is rendered ahead at its own tempo only: PLAY alone.
      await page.goto(url + '?scene=LevelSelect&select=Level01');
      expect(await listed('Play'), 'no PLAY for a built-in song: ' + (await names()));
      expect(!(await names()).includes('Practice'), 'a built-in song offers practice on the page');
      await page.screenshot({ path: path.join(shots, 'practice-none-built-in-1280x720.png') });

      await page.goto(url + '?scene=LevelSelect&select=midi:Slow_Tune');
      expect(await listed('Practice'), 'no PRACTICE for an own song: ' + (await names()));
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(shots, 'practice-own-song-1280x720.png') });
      await press(page, 'Practice');
      await press(page, 'Speed75');
      await press(page, 'StartButton');
      const running = await waitForState(page, s => s.song === 'midi:Slow_Tune' && s.outcome === null && s.loading === null, 60);
      expect(running, 'the practice did not start: ' + JSON.stringify(await page.evaluate(() => window.glyphrun.state())));
      await page.waitForTimeout(1500);
      await page.mouse.click(640, 560);  // the run starts (and the browser's audio with the tap); nothing is drawn
      const ended = await waitForState(page, s => s.outcome !== null, 90);
      expect(ended && ended.outcome === 'cleared' && ended.lives === 3, 'a practice loses no life: ' + JSON.stringify(ended));
      expect(await listed('AgainButton') && (await names()).includes('MenuButton'), 'no practice result: ' + (await names()));
      const synth = await page.evaluate(() => Module.glyphrunLastSynth);
      console.log(`  the practice's music synthesised in the page: ${synth && synth.frames} frames, peak ${synth && synth.peak.toFixed(3)}`);
      // The render's frames: the notes at 4/3 of their 8 s, then the renderer's 2 s tail.
      expect(synth && Math.abs(synth.frames - Math.round((8 * 4 / 3 + 2) * 44100)) <= 1 && synth.peak > 0.05,
             'the practice\'s music: ' + JSON.stringify(synth));
      await page.screenshot({ path: path.join(shots, 'practice-result-1280x720.png') });
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await context.close();
    });

    await check('the first start by touch at a phone held upright: the splash, the tutorial, the first song drawn on the dots, its result, MENU to the song selection', async () => {
      const page = await browser.newPage({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
      const errors = [];
      page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', e => errors.push(e.message));
      // Touches as a finger makes them (the browser's own touch events, no mouse), through the
      // devtools protocol: a press, moves and a release.
      const cdp = await page.context().newCDPSession(page);
      const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at[0], y: at[1] }] : [] });
      await page.goto(url);
      const scenes = [];
      let last = null, shotTutorial = false, lastTap = 0, strokes = 0;
      for (const end = Date.now() + 420000; Date.now() < end;) {
        last = await page.evaluate(() => window.glyphrun.state());
        if (last && scenes[scenes.length - 1] !== last.scene) scenes.push(last.scene);
        if (last && last.outcome) break;
        const gate = last && (last.scene === 'Tutorial' || last.scene === 'Level1') ? await page.evaluate(() => window.glyphrun.gate()) : null;
        if (gate && gate.dots.length === 9) {
          if (!gate.running && Date.now() - lastTap > 1500) {  // the start's tap, on the road above the dots
            lastTap = Date.now();
            await touch('touchStart', [195, 230]);
            await touch('touchEnd');
          } else if (gate.running && gate.stroke && !gate.held && gate.seconds > 0.5) {
            const line = gate.stroke.map(d => gate.dots[d - 1]);
            await touch('touchStart', line[0]);
            for (const at of line.slice(1)) {
              await page.waitForTimeout(35);
              await touch('touchMove', at);
            }
            await page.waitForTimeout(35);
            await touch('touchEnd');
            ++strokes;
            if (last.scene === 'Tutorial' && !shotTutorial) {
              shotTutorial = true;
              await page.screenshot({ path: path.join(shots, 'tutorial-390x844.png') });
            }
            await page.waitForTimeout(120);
          }
        }
        await page.waitForTimeout(50);
      }
      const order = scenes.filter(n => n !== 'LoadingScene').join(' > ');
      expect(order === 'Splash > Tutorial > Level1', 'scenes: ' + scenes.join(' > '));
      expect(last && last.outcome === 'cleared', 'not cleared: ' + JSON.stringify(last) + ', ' + strokes + ' strokes');
      console.log('  the first start by touch: ' + strokes + ' strokes, ' + JSON.stringify(last));
      await page.waitForTimeout(2500);
      await page.screenshot({ path: path.join(shots, 'result-390x844.png') });
      // MENU by touch: the song selection held upright, its controls as a finger needs them.
      const menu = (await page.evaluate(() => window.glyphrun.controls())).find(c => c.name === 'MenuButton');
      expect(menu, 'no MENU on the result');
      await touch('touchStart', [menu.x + menu.w / 2, menu.y + menu.h / 2]);
      await touch('touchEnd');
      const list = await waitForState(page, s => s.scene === 'LevelSelect', 30);
      expect(list && list.scene === 'LevelSelect', 'MENU did not lead to the song selection: ' + JSON.stringify(list));
      // Leaving a run may bring an interstitial: its close button takes a finger and a tap closes it.
      await page.waitForTimeout(1500);
      let controls = await page.evaluate(() => window.glyphrun.controls());
      const ad = controls.find(c => c.name === 'HouseAd');
      if (ad) {
        await page.screenshot({ path: path.join(shots, 'ad-390x844.png') });
        const close = controls.find(c => c.name === 'Close');
        expect(close, 'an interstitial with no close button: ' + JSON.stringify(controls));
        expectFingerControls([close], 390, 844);
        await touch('touchStart', [close.x + close.w / 2, close.y + close.h / 2]);
        await touch('touchEnd');
        for (const end = Date.now() + 10000; Date.now() < end && controls.some(c => c.name === 'HouseAd');) {
          await page.waitForTimeout(250);
          controls = await page.evaluate(() => window.glyphrun.controls());
        }
        expect(!controls.some(c => c.name === 'HouseAd'), 'the tap on Close left the interstitial up');
        await page.waitForTimeout(500);
        controls = await page.evaluate(() => window.glyphrun.controls());
      }
      await page.screenshot({ path: path.join(shots, 'selection-390x844.png') });
      expectFingerControls(controls, 390, 844);
      expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
      await page.close();
    });

    await clearing;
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
