// The page's frame against the desktop's, in one run: the desktop's BM_DesktopFrameFullRoad (the
// frame of a run 20 s in, built and painted by the software painter at 1280x720) and the same
// frame built and painted by the page's painter in Debian's chromium, headless
// (web/bench/frame_bench.cpp); prints both, their ratio, and the timing of a run's frames in the
// browser (median, worst). Usage: node web/bench/frame_bench.js [NATIVE_BUILD] [WEB_BUILD]
'use strict';
const { chromium } = require('../tests/browser/node_modules/playwright-core');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const repo = path.resolve(__dirname, '../..');
const native = path.resolve(process.argv[2] || path.join(repo, 'build/release'));
const web = path.resolve(process.argv[3] || path.join(repo, 'build/web'));
const benchPage = path.join(web, 'bench');

function nativeFrame() {
  const out = execFileSync(path.join(native, 'bin/simulate_bench'), [
    '--benchmark_filter=^BM_DesktopFrameFullRoad/', '--benchmark_repetitions=5', '--benchmark_format=json'],
  { cwd: repo, maxBuffer: 1 << 24 }).toString();
  const runs = JSON.parse(out).benchmarks.filter(b => b.run_type === 'iteration').map(b => b.real_time).sort((a, b) => a - b);
  if (runs.length === 0) throw new Error('simulate_bench gave no BM_DesktopFrameFullRoad');
  const vertices = JSON.parse(out).benchmarks.find(b => b.run_type === 'iteration').vertices;
  return { median_ms: runs[Math.floor(runs.length / 2)], runs_ms: runs, vertices };
}

// Level01's music as the desktop renders it, beside the bench page (the run's clock is its audio).
function benchMusic() {
  const out = execFileSync(path.join(native, 'bin/glyphrun-webmusic'), [path.join(benchPage, 'music'),
    path.join(repo, 'content/StreamingAssets/Divevidav.mid')]).toString();
  const m = /-> (.*\.pcm)/.exec(out);
  if (!m) throw new Error('glyphrun-webmusic said: ' + out);
  return 'music/' + path.basename(m[1]);
}

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'web/serve.py'), folder], { env: { ...process.env, PORT: '0' } });
    server.stderr.on('data', d => process.stderr.write(d));
    server.stdout.on('data', d => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(d.toString());
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', code => reject(new Error('web/serve.py ended with ' + code)));
  });
}

async function webFrame(music) {
  const { server, url } = await serve(benchPage);
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await chromium.launch({ executablePath: execFileSync('which', ['chromium']).toString().trim(),
                                          args: root ? ['--no-sandbox'] : [] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const line = new Promise((resolve, reject) => {
      page.on('console', m => {
        if (m.text().startsWith('{')) resolve(JSON.parse(m.text()));
        else if (m.type() === 'error') reject(new Error(m.text()));
      });
      page.on('pageerror', e => reject(e));
      setTimeout(() => reject(new Error('no result in 300 s')), 300000).unref();
    });
    await page.goto(url + '?music=' + encodeURIComponent(music));
    return await line;
  } finally {
    await browser.close();
    server.kill();
  }
}

(async () => {
  if (!fs.existsSync(path.join(benchPage, 'index.html')))
    throw new Error(benchPage + '/index.html is missing: cmake --build --preset web --target glyphrun-frame-bench');
  const desktop = nativeFrame();
  const page = await webFrame(benchMusic());
  if (page.error) throw new Error('the page\'s benchmark: ' + page.error);
  const ratio = page.same_frame.median_ms / desktop.median_ms;
  const f = x => x.toFixed(2);
  console.log(`desktop frame (BM_DesktopFrameFullRoad, median of 5): ${f(desktop.median_ms)} ms, ` +
              `${desktop.vertices} vertices (the page's: ${page.vertices})`);
  console.log(`page frame, the same frame built and painted (median of ${page.same_frame.frames}): ` +
              `${f(page.same_frame.median_ms)} ms, worst ${f(page.same_frame.worst_ms)} ms`);
  console.log(`  and put into the canvas: median ${f(page.same_frame_into_canvas.median_ms)} ms, ` +
              `worst ${f(page.same_frame_into_canvas.worst_ms)} ms`);
  console.log(`page, a run's next ${page.run_frames.frames} frames built and painted: median ` +
              `${f(page.run_frames.median_ms)} ms, worst ${f(page.run_frames.worst_ms)} ms`);
  console.log(`vs_desktop ${f(ratio)} (the page's frame over the desktop's; within 2 is the aim)`);
  console.log(JSON.stringify({ desktop, page, vs_desktop: ratio }));
})().catch(e => {
  console.log('frame bench: ' + (e.stack || e));
  process.exit(1);
});
