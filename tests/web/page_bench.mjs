// make bench-web: the browser game as a phone gets it (docs/performance.md). Our server on
// loopback behind a shaping proxy of our own (Chromium's network emulation does not slow
// loopback), in headless Chromium as an Android phone (412 x 915 CSS pixels) with its CPU slowed,
// on two profiles: a mid-range phone on "Slow 4G" and a low-end one on "Fast 3G". For each: a
// first visit (bytes transferred, bytes before the first home frame, the first home frame), later
// visits, a level's frames and long tasks, the main thread's share on a still home screen; then
// Lighthouse's mobile scores. It reports figures beside their budgets; it does not fail on one.
//   node tests/web/page_bench.mjs --server BIN --web DIR --app KEY:SECRET --config FILE
//        [--lighthouse DIR_WITH_NODE_MODULES] [--lighthouse-runs 3] [--profiles slow-4g,fast-3g]
//        [--desktop FRONT_END_BENCH]
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import * as kit from './page_kit.mjs';
import { start_proxy } from './shaping_proxy.mjs';

const o = kit.options();
const mb = n => (n >= 1e6 ? (n / 1e6).toFixed(2) + ' MB' : (n / 1e3).toFixed(1) + ' kB');
const s = n => (n / 1000).toFixed(n < 10000 ? 2 : 1) + ' s';
const ms = n => n.toFixed(n < 10 ? 1 : 0) + ' ms';
const sorted = a => [...a].sort((x, y) => x - y);
const median = a => (a.length ? sorted(a)[Math.floor(a.length / 2)] : NaN);
const percentile = (a, p) => (a.length ? sorted(a)[Math.min(a.length - 1, Math.floor(a.length * p))] : NaN);
const worst = a => (a.length ? Math.max(...a) : 0);
const sum = a => a.reduce((x, y) => x + y, 0);
const sorted_by = (a, key) => [...a].sort((x, y) => key(x) - key(y));
const verdict = (ok) => (ok ? 'met' : '**not met**');

// The phones: Lighthouse's "Slow 4G" with a mid-range phone's CPU, and DevTools' "Fast 3G" with
// a low-end one's.
const profiles = {
  'slow-4g': { what: 'mid-range phone: Slow 4G (150 ms, 1.6 Mbit/s down, 750 kbit/s up), CPU 4x',
    rtt_ms: 150, down_kbps: 1600, up_kbps: 750, cpu: 4 },
  'fast-3g': { what: 'low-end phone: Fast 3G (562 ms, 1.44 Mbit/s down, 675 kbit/s up), CPU 6x',
    rtt_ms: 562.5, down_kbps: 1440, up_kbps: 675, cpu: 6 },
};
const chosen = (o.profiles || 'slow-4g,fast-3g').split(',');

// --- The download: what the page fetches before the game starts, and what comes later ------
const sw = readFileSync(join(o.web, 'service-worker.js'), 'utf8');
const list_of = name => {
  const m = sw.match(new RegExp('^const ' + name + ' = (\\[.*\\]);$', 'm'));
  return m ? JSON.parse(m[1]).map(x => (Array.isArray(x) ? x[0] : x).replace(/^\.\//, '')) : [];
};
const first_files = list_of('FILES').concat(['service-worker.js']);
const later_files = list_of('LATER');
// What the server sends for a file: its Brotli copy, else gzip, else the file.
const served = f => {
  for (const ext of ['.br', '.gz']) if (existsSync(join(o.web, f + ext))) return statSync(join(o.web, f + ext)).size;
  return statSync(join(o.web, f)).size;
};
const raw = f => statSync(join(o.web, f)).size;
const group = files => ({ raw: sum(files.map(raw)), served: sum(files.map(served)), n: files.length });
const first = group(first_files), later = group(later_files);
console.log('## the download (as served: Brotli where the build made a copy)\n');
console.log('| file | raw | served |\n|---|---|---|');
for (const f of first_files) console.log(`| ${f} | ${mb(raw(f))} | ${mb(served(f))} |`);
const later_kinds = {};
for (const f of later_files) {
  const kind = f.replace(/\/[^/]*$/, '/');
  (later_kinds[kind] = later_kinds[kind] || []).push(f);
}
for (const [kind, files] of Object.entries(later_kinds)) {
  const g = group(files);
  console.log(`| later: ${kind} (${g.n} files) | ${mb(g.raw)} | ${mb(g.served)} |`);
}
const shipped = first.served + later.served;
console.log(`| the first step (${first.n} files) | ${mb(first.raw)} | ${mb(first.served)} |`);
console.log(`| all | ${mb(first.raw + later.raw)} | ${mb(shipped)} |\n`);

// --- A phone's visits -------------------------------------------------------------------------
const scratch = kit.temp_dir();
const server = await kit.start_server(o, scratch.dir);
const port = Number(new URL(server.url).port);
const figures = {};

// What the page keeps of its own frames: long tasks from the start, and animation frames while
// `Module.scSpacing` is on.
const watch = () => {
  window.scLongTasks = [];
  try {
    new PerformanceObserver(l => {
      for (const e of l.getEntries()) window.scLongTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch (e) { /* no long task timing in this browser */ }
  window.scFrameMarks = [];
  window.scMarkFrames = on => {
    window.scMarking = on;
    const step = t => {
      if (!window.scMarking) return;
      window.scFrameMarks.push(t);
      requestAnimationFrame(step);
    };
    if (on) requestAnimationFrame(step);
  };
};

const home_time = page => page.evaluate(() => {
  const home = (window.Module && Module.scScenes || []).find(([name]) => /HOME/.test(name));
  return home ? home[1] : 0;
});
const now_on_page = page => page.evaluate(() => performance.now());
const time_origin = page => page.evaluate(() => performance.timeOrigin);

// Everything the worker keeps is kept: the first step at its install and, where the build has
// later files, each of them (the page fills them in after the home screen).
const all_kept = page => page.evaluate(async (later_count) => {
  const hit = await (await caches.open('southern-cross-current')).match('./build').catch(() => null);
  if (!hit) return false;
  const build = await hit.json();
  const kept = await (await caches.open(build.cache)).keys();
  return kept.length >= build.files.length + later_count;
}, later_files.length);

async function visit(name, p) {
  const proxy = await start_proxy(port, p);
  const browser = await kit.launch(join(scratch.dir, 'profile-' + name));
  const page = await kit.open_page(browser, 'android');
  await page.evaluateOnNewDocument(watch);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: p.cpu });
  const f = (figures[name] = { what: p.what });
  try {
    // The first visit: the agreement is the first frame; "Not now" at once brings the home menu.
    const started = Date.now();
    await page.goto(proxy.url, { waitUntil: 'domcontentloaded', timeout: 300000 });
    await kit.wait_first_frame(page, 300000);
    const origin = await time_origin(page);
    f.first_frame = await page.evaluate(() => Module.scFirstFrame);
    f.bytes_first_frame = proxy.down_by(origin + f.first_frame);
    await kit.tap(page, /^DeclineButton$/, 60000);
    await kit.wait_for('the home frame', () => home_time(page), 60000);
    f.first_home = await home_time(page);
    f.bytes_first_home = proxy.down_by(origin + f.first_home);
    await kit.wait_for('every file kept for offline play', () => all_kept(page), 600000);
    f.kept_after = Date.now() - started;
    f.bytes_first_visit = proxy.bytes_down;
    f.sent_twice = Object.entries(proxy.answers.filter(a => a.status === 200)
      .reduce((n, a) => ({ ...n, [a.path]: (n[a.path] || 0) + 1 }), {}))
      .filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n}x`);

    // Later visits open from the worker's copy.
    f.later = [];
    for (let i = 0; i < 3; i++) {
      await page.reload({ waitUntil: 'domcontentloaded' });
      await kit.wait_first_frame(page, 60000);
      await kit.wait_for('the home frame', () => home_time(page), 60000);
      f.later.push(await home_time(page));
    }

    // A level: from the tap on level 1 to its result, the page's animation frames and long tasks.
    await kit.find(page, /^PlayButton$/, 30000);
    await kit.sleep(1500);
    await kit.tap(page, /^PlayButton$/, 30000);
    await page.evaluate(() => window.scMarkFrames(true));
    const level_from = await now_on_page(page);
    await kit.tap(page, /^LevelButton1$/, 30000);
    await kit.start_level(page, 60000);
    const question_at = await now_on_page(page);
    const changes = [];
    await kit.play_to_result(page, 240000, changes);
    const level_to = await now_on_page(page);
    await page.evaluate(() => window.scMarkFrames(false));
    const marks = await page.evaluate(() => window.scFrameMarks);
    const tasks = await page.evaluate(() => window.scLongTasks);
    const settled = question_at + 1000;
    f.spacing = marks.slice(1).map((t, i) => [t, t - marks[i]]).filter(([t]) => t > settled).map(([, d]) => d);
    const start_tasks = tasks.filter(([t]) => t >= level_from && t < settled);
    const play_tasks = tasks.filter(([t]) => t >= settled && t < level_to);
    f.level_start_tasks = sum(start_tasks.map(([, d]) => d));
    f.level_start_worst = worst(start_tasks.map(([, d]) => d));
    f.play_tasks = play_tasks.length;
    f.play_task_worst = worst(play_tasks.map(([, d]) => d));
    f.level_seconds = (level_to - settled) / 1000;
    // A question change: from the tap on the right answer to the next question on screen. The
    // page's long tasks (50 ms or more) there, and the longest of its frames' own work (which the
    // browser's drawing of the page adds to).
    const frames = await page.evaluate(() => Module.scFrameTimes || []);
    f.change_tasks = changes.map(c => worst(tasks.filter(([t, d]) => t + d > c.tapped && t < c.shown)
      .map(([, d]) => d)));
    f.change_frames = changes.map(c => worst(frames.filter(([t]) => t >= c.tapped && t < c.shown)
      .map(([, d]) => d)));
    f.changes = changes.length;

    // A still home screen with the music playing: the main thread's task time over ten seconds.
    await kit.tap(page, /^HomeButton$/).catch(() => {});
    await kit.find(page, /^PlayButton$/, 30000);
    await kit.wait_music(page, 60000);
    await kit.sleep(4000);  // the fade and the loop's two still seconds
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find(m => m.name === 'TaskDuration').value;
    const sound_from = await kit.sound(page);
    const busy_from = await busy(), idle_from = Date.now();
    await kit.sleep(10000);
    f.idle_share = (await busy() - busy_from) / ((Date.now() - idle_from) / 1000);
    // The figure holds only if the music played throughout: its track moved on by the time.
    const sound_to = await kit.sound(page);
    f.music_moved = kit.music_moved(sound_from, sound_to);
    f.mixer = sound_to.mixer;
    if (!sound_from.music || !sound_to.music || f.music_moved < 8)
      throw new Error('the music did not play on the still home menu: ' +
        JSON.stringify({ sound_from, sound_to }));
  } finally {
    await browser.close();
    await proxy.stop();
  }
}

// --- Lighthouse 12.2.3, mobile (its own simulated Slow 4G and 4x CPU), on loopback -----------
function lighthouse() {
  if (!o.lighthouse) return null;
  const cli = join(o.lighthouse, 'node_modules/lighthouse/cli/index.js');
  if (!existsSync(cli)) return { error: 'lighthouse is not installed in ' + o.lighthouse };
  const out = join(scratch.dir, 'lighthouse.json');
  const run = spawnSync(process.execPath, [cli, server.url, '--quiet', '--output=json',
    '--output-path=' + out, '--only-categories=performance,accessibility',
    '--chrome-flags=--headless=new --no-sandbox --disable-dev-shm-usage'], {
    encoding: 'utf8', env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || '/usr/bin/chromium' },
    timeout: 300000,
  });
  if (!existsSync(out)) return { error: 'lighthouse did not finish: ' + (run.stderr || '').slice(-400) };
  const report = JSON.parse(readFileSync(out, 'utf8'));
  const audit = id => report.audits[id] && report.audits[id].numericValue;
  return {
    performance: Math.round(report.categories.performance.score * 100),
    accessibility: Math.round(report.categories.accessibility.score * 100),
    fcp: audit('first-contentful-paint'), lcp: audit('largest-contentful-paint'),
    tbt: audit('total-blocking-time'), si: audit('speed-index'), cls: audit('cumulative-layout-shift'),
  };
}

// Lighthouse's scores move from run to run: the median of a few runs, by Performance.
let lh = null;
const lh_runs = [];
try {
  for (const name of chosen) {
    if (!profiles[name]) throw new Error('no profile ' + name + ': ' + Object.keys(profiles).join(', '));
    await visit(name, profiles[name]);
  }
  for (let i = 0; i < Number(o['lighthouse-runs'] || 3); i++) {
    lh = lighthouse();
    if (!lh || lh.error) break;
    lh_runs.push(lh);
  }
  if (lh_runs.length) lh = sorted_by(lh_runs, r => r.performance)[Math.floor(lh_runs.length / 2)];
} finally {
  await server.stop();
}

console.log('## a phone\'s visits (through the shaping proxy, Android phone 412 x 915)\n');
const names = Object.keys(figures);
console.log('| what | ' + names.map(n => figures[n].what).join(' | ') + ' | budget |');
console.log('|---|' + names.map(() => '---|').join('') + '---|');
const row = (what, fn, budget = '') =>
  console.log(`| ${what} | ${names.map(n => fn(figures[n])).join(' | ')} | ${budget} |`);
row('first visit: bytes transferred (until every file is kept)', f =>
  `${mb(f.bytes_first_visit)} (${(f.bytes_first_visit / shipped).toFixed(2)}x the ${mb(shipped)} shipped)`,
'at most 1.05x the shipped bytes');
row('first visit: files sent twice', f => (f.sent_twice.length ? f.sent_twice.join(', ') : 'none'));
row('first visit: bytes before the first frame (the agreement)', f => mb(f.bytes_first_frame));
row('first visit: bytes before the first home frame', f => mb(f.bytes_first_home), 'at most 1.5 MB');
row('first visit: navigation to the first frame (the agreement)', f => s(f.first_frame));
row('first visit: navigation to the first home frame ("Not now" at once)', f => s(f.first_home),
  'at most 10 s (mid-range)');
row('first visit: every file kept for offline play after', f => s(f.kept_after));
row('later visit: navigation to the first home frame, median of 3', f => s(median(f.later)), 'at most 1 s');
row('level 1 after its first second: frame spacing median / p99 / worst', f =>
  `${ms(median(f.spacing))} / ${ms(percentile(f.spacing, 0.99))} / ${ms(worst(f.spacing))} (${f.spacing.length} frames)`,
'p99 at most 20 ms, worst at most 50 ms');
row('level 1 after its first second: long tasks (50 ms or more), worst', f =>
  `${f.play_tasks} in ${f.level_seconds.toFixed(0)} s, worst ${ms(f.play_task_worst)}`, 'none over 50 ms');
row('level 1\'s start (the tap to a second after its first question): long tasks', f =>
  `${ms(f.level_start_tasks)} (worst ${ms(f.level_start_worst)})`, 'at most 200 ms');
row('level 1: the longest task at a question change (from the tap on the answer to the next question)',
  f => `${f.change_tasks.some(d => d > 0) ? ms(worst(f.change_tasks)) : 'none of 50 ms or more'}, ` +
    `at ${f.change_tasks.filter(d => d > 0).length} of ${f.changes} changes; the longest frame's ` +
    `own work there ${ms(worst(f.change_frames))} (median of the changes' ${ms(median(f.change_frames))})`,
'none over 50 ms');
row('main thread on a still home menu, the music playing', f => `${(f.idle_share * 100).toFixed(2)} % ` +
  `(the music moved on ${f.music_moved.toFixed(1)} s; effects' mixer ${f.mixer})`, 'at most 1 %');

console.log('\n## Lighthouse 12.2.3, mobile (simulated Slow 4G and 4x CPU), on loopback\n');
if (!lh) console.log('(not run: --lighthouse DIR names where it is installed)');
else if (lh.error) console.log('(not run: ' + lh.error + ')');
else {
  console.log(`Performance ${lh.performance} (budget at least 90: ${verdict(lh.performance >= 90)}), ` +
    `Accessibility ${lh.accessibility}: the median of ${lh_runs.length} runs ` +
    `(Performance ${lh_runs.map(r => r.performance).join(', ')}; ` +
    `Accessibility ${lh_runs.map(r => r.accessibility).join(', ')})`);
  console.log(`first contentful paint ${s(lh.fcp)}, largest contentful paint ${s(lh.lcp)}, ` +
    `total blocking time ${ms(lh.tbt)}, speed index ${s(lh.si)}, layout shift ${lh.cls.toFixed(3)}`);
}

if (o.desktop) {
  console.log('\n## the desktop build (front_end_bench)\n');
  const run = spawnSync(o.desktop, [], {
    encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  for (const line of (run.stdout || '').split('\n'))
    if (/frame|memory/.test(line)) console.log('    ' + line.trim());
}
scratch.remove();
