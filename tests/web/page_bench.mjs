// make bench-web: the browser game's figures beside the desktop's (docs/performance.md): the
// download, file by file, raw and as served compressed; the time from navigation to the first
// home frame in headless Chromium on loopback, with and without the service worker's copy; the
// frame time during a level; the page's memory. Budgets: at most 8 MB compressed, the first home
// frame within 1.5 s, a frame median of at most 4 ms. It reports; it does not fail on a budget.
//   node tests/web/page_bench.mjs --server BIN --web DIR --app KEY:SECRET --config FILE
//                                 [--desktop FRONT_END_BENCH]
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import * as kit from './page_kit.mjs';

const o = kit.options();
const mb = n => n >= 1e6 ? (n / 1e6).toFixed(2) + ' MB' : (n / 1e3).toFixed(1) + ' kB';
// The page's clock counts in steps of 0.1 ms.
const ms = n => (n < 0.1 ? '< 0.1' : n.toFixed(n < 10 ? 1 : 0)) + ' ms';
const median = a => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const percentile = (a, p) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * p))];

// The download: every file the service worker keeps, and what the server sends for it.
console.log('## download (as served with gzip)\n');
console.log('| file | raw | compressed |\n|---|---|---|');
let raw_total = 0, packed_total = 0;
const sw = readFileSync(join(o.web, 'service-worker.js'), 'utf8');
const files = [...sw.matchAll(/"\.\/([^"]+)"/g)].map(m => m[1]).concat(['service-worker.js']);
for (const f of files) {
  const bytes = readFileSync(join(o.web, f));
  const gz = join(o.web, f + '.gz');
  const packed = existsSync(gz) ? statSync(gz).size
    : /\.(png)$/.test(f) ? bytes.length : Math.min(bytes.length, gzipSync(bytes).length);
  raw_total += bytes.length;
  packed_total += packed;
  console.log(`| ${f} | ${mb(bytes.length)} | ${mb(packed)} |`);
}
console.log(`| all | ${mb(raw_total)} | ${mb(packed_total)} (budget 8 MB) |\n`);

const scratch = kit.temp_dir();
const server = await kit.start_server(o, scratch.dir);
const browser = await kit.launch(join(scratch.dir, 'profile'));
const page = await kit.open_page(browser, 'phone');
const first_home = () => page.evaluate(() => {
  const home = (Module.scScenes || []).find(([name]) => /HOME/.test(name));
  return home ? home[1] : 0;
});
try {
  // The first launch: the agreement, then the home menu; "Not now" keeps the next launches direct.
  await page.goto(server.url);
  await kit.wait_first_frame(page);
  const cold_first = await page.evaluate(() => Module.scFirstFrame);
  await kit.tap(page, /^DeclineButton$/);
  await kit.find(page, /^PlayButton$/);
  await kit.wait_for('the service worker', () =>
    page.evaluate(() => navigator.serviceWorker.controller !== null), 20000);
  // Later launches open the home menu at once, from the network or from the worker's copy.
  const launches = [];
  for (let i = 0; i < 5; i++) {
    await page.reload();
    await kit.wait_first_frame(page);
    await kit.wait_for('the home frame', first_home, 15000);
    launches.push(await first_home());
  }
  // A level: the frames while the countdown runs and the player answers.
  await kit.tap(page, /^PlayButton$/);
  await kit.tap(page, /^LevelButton1$/);
  await kit.tap(page, /^HintClose$/);
  await kit.tap(page, /^MessageOk$/);
  await page.evaluate(() => { Module.scFrameTimes = []; });
  const shown = kit.play_to_result(page);
  await kit.sleep(8000);
  const frames = await page.evaluate(() => Module.scFrameTimes.slice());
  await shown;
  // A still home screen at a phone's CPU (4x slower): the share of the main thread's time the
  // page takes while nothing moves (Chromium's TaskDuration over ten seconds).
  await kit.tap(page, /^HomeButton$/).catch(() => {});
  await kit.find(page, /^PlayButton$/);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await kit.sleep(4000);  // the home screen's fade and the loop's two still seconds
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find(m => m.name === 'TaskDuration').value;
  const busy_from = await busy(), idle_from = Date.now();
  await kit.sleep(10000);
  const idle_share = (await busy() - busy_from) / ((Date.now() - idle_from) / 1000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const memory = await page.evaluate(() => ({
    wasm: Module.HEAP8 ? Module.HEAP8.length : 0,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  const metrics = await page.metrics();

  console.log('## the page (iPhone screen, 390 x 844 CSS pixels at 3x: 1170 x 2532)\n');
  console.log('| what | figure | budget |\n|---|---|---|');
  console.log(`| navigation to the first frame, first launch (the agreement panel) | ${ms(cold_first)} | |`);
  console.log(`| navigation to the first home frame, later launches: median of ${launches.length} | ${ms(median(launches))} | 1.5 s |`);
  console.log(`| frame time during a level, ${frames.length} frames: median | ${ms(median(frames))} | 4 ms |`);
  console.log(`| the same frames: 95th percentile / worst | ${ms(percentile(frames, 0.95))} / ${ms(Math.max(...frames))} | |`);
  console.log(`| memory: the wasm heap / the JavaScript heap | ${mb(memory.wasm)} / ${mb(memory.js || metrics.JSHeapUsedSize)} | |`);
  console.log(`| main thread on a still home screen, CPU 4x slower | ${(idle_share * 100).toFixed(2)} % | 1 % |`);
} finally {
  await browser.close();
  await server.stop();
  scratch.remove();
}

if (o.desktop) {
  console.log('\n## the desktop build (front_end_bench)\n');
  const run = spawnSync(o.desktop, [], {
    encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  for (const line of (run.stdout || '').split('\n'))
    if (/frame|memory/.test(line)) console.log('    ' + line.trim());
}
