// Where a phone's main thread spends a level (docs/performance.md, "Frames of a phone"): the page
// in headless Chromium as an Android phone with its CPU slowed, under Chromium's sampling
// profiler, from the tap on level 1 to a second after its first question (the start), then on
// through the level to its result (the question changes). For each part it prints the main
// thread's stretches of work of 50 ms or more, each with the functions that took most of it, and
// keeps the whole profile as a .cpuprofile (DevTools' Performance panel opens it). Build the wasm
// with WASM_NAMES=1 for the game's own function names.
//   node tests/web/page_profile.mjs --server BIN --web DIR --app KEY:SECRET --config FILE
//        [--cpu 4] [--out DIR] [--top 15] [--depth 12] [--least-ms 1.5]
//        [--stretch-ms 50]
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as kit from './page_kit.mjs';

const o = kit.options();
const cpu = Number(o.cpu || 4), top = Number(o.top || 15), out = o.out || '.';
const deepest = Number(o.depth || 12), least_us = Number(o['least-ms'] || 1.5) * 1000;
const stretch_us = Number(o['stretch-ms'] || 50) * 1000;

// The calls between JavaScript and the wasm that every frame goes through, left out; and a C++
// name without its standard library's noise.
const glue = /^(invoke_|legalstub\$|legalfunc\$|js-to-wasm|wasm-to-js|\(root\)|Browser_mainLoop_runner|callUserCallback|runIter)/;
const short = f => {
  f = f.replace(/std::__2::/g, 'std::').replace(/std::basic_string<char, std::char_traits<char>, std::allocator<char> >/g, 'std::string');
  return f.length > 140 ? f.slice(0, 137) + '...' : f;
};

// A profile's samples, as stretches of work: runs of samples that are not idle, each with its
// calls as a tree (the glue left out) and the time of each function in itself.
function stretches(profile) {
  const by_id = new Map(profile.nodes.map(n => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = n => n.callFrame.functionName || '(anonymous ' + (n.callFrame.url || '').split('/').pop() + ')';
  const idle = n => /^\((idle|program)\)$/.test(n.callFrame.functionName);
  const runs = [];
  let t = profile.startTime, run = null;
  for (let i = 0; i < profile.samples.length; i++) {
    const dt = profile.timeDeltas[i] || 0;
    t += dt;
    const node = by_id.get(profile.samples[i]);
    if (idle(node)) {
      if (run && t - run.end > 2000) { runs.push(run); run = null; }
      continue;
    }
    if (!run) run = { start: t, end: t, self: new Map(), tree: { us: 0, kids: new Map() } };
    const span = Math.min(dt, 1000);  // a gap in the samples counts as a short one
    run.end = t;
    run.self.set(name(node), (run.self.get(name(node)) || 0) + span);
    const path = [];
    for (let id = node.id; id !== undefined; id = parent.get(id)) path.push(name(by_id.get(id)));
    let at = run.tree;
    at.us += span;
    for (const f of path.reverse()) {
      if (glue.test(f)) continue;
      if (!at.kids.has(f)) at.kids.set(f, { us: 0, kids: new Map() });
      at = at.kids.get(f);
      at.us += span;
    }
  }
  if (run) runs.push(run);
  return runs;
}

const ms = us => (us / 1000).toFixed(1) + ' ms';

function print_tree(node, depth, least) {
  const kids = [...node.kids].filter(([, k]) => k.us >= least).sort((a, b) => b[1].us - a[1].us);
  for (const [f, k] of kids) {
    console.log(`  ${ms(k.us).padStart(9)}  ${'  '.repeat(depth)}${short(f)}`);
    if (depth < deepest) print_tree(k, depth + 1, least);
  }
}

function report(what, profile) {
  const runs = stretches(profile).filter(r => r.end - r.start >= stretch_us);
  console.log(`\n## ${what}: ${runs.length} stretches of ${stretch_us / 1000} ms or more, ` +
    `${ms(runs.reduce((s, r) => s + r.end - r.start, 0))} in all`);
  for (const r of runs) {
    console.log(`\n### at ${ms(r.start - profile.startTime)}: ${ms(r.end - r.start)}`);
    print_tree(r.tree, 0, least_us);
    console.log('  most time in itself:');
    for (const [f, us] of [...r.self].sort((a, b) => b[1] - a[1]).slice(0, top))
      console.log(`  ${ms(us).padStart(9)}  ${short(f)}`);
  }
}

const scratch = kit.temp_dir();
const server = await kit.start_server(o, scratch.dir);
const browser = await kit.launch(join(scratch.dir, 'profile'));
try {
  const page = await kit.open_page(browser, 'android');
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await page.goto(server.url, { waitUntil: 'domcontentloaded' });
  await kit.wait_first_frame(page, 120000);
  await kit.tap(page, /^DeclineButton$/, 60000);
  await kit.find(page, /^PlayButton$/, 60000);
  await kit.sleep(3000);
  await kit.tap(page, /^PlayButton$/, 30000);
  await kit.sleep(2000);

  await cdp.send('Profiler.start');
  await kit.tap(page, /^LevelButton1$/, 30000);
  await kit.start_level(page, 60000);
  await kit.sleep(1000);
  const start = (await cdp.send('Profiler.stop')).profile;
  writeFileSync(join(out, 'level-start.cpuprofile'), JSON.stringify(start));
  report('level 1\'s start', start);

  await cdp.send('Profiler.start');
  await kit.play_to_result(page, 240000);
  const play = (await cdp.send('Profiler.stop')).profile;
  writeFileSync(join(out, 'level-play.cpuprofile'), JSON.stringify(play));
  report('level 1 played to its result', play);
} finally {
  await browser.close();
  await server.stop();
  scratch.remove();
}
