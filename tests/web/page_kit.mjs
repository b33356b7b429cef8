// What the page's test and benchmark share: our server on loopback, Debian's Chromium through
// puppeteer-core, and a player's hands: taps on what the game shows, found by what it says.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = ms => new Promise(done => setTimeout(done, ms));

// --name value pairs of the command line.
// The checks of a page test, run in order: after a failed one, those that build on it are reported
// failed without running. `on_failure(n)` may keep a picture of the n-th check's failure.
export function check_runner(on_failure) {
  const results = [];
  let failed_one = false;
  async function check(name, body, { needs_earlier = true } = {}) {
    if (needs_earlier && failed_one) {
      results.push(false);
      console.log(`FAIL ${name}: an earlier check failed`);
      return;
    }
    try {
      await body();
      results.push(true);
      console.log(`ok ${name}`);
    } catch (e) {
      results.push(false);
      failed_one = true;
      console.log(`FAIL ${name}: ${e.message}`);
      await Promise.resolve(on_failure(results.length)).catch(() => {});
    }
  }
  return { check, results };
}

export function options(argv = process.argv.slice(2)) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  return out;
}

// The devices the page is opened on: what each browser says of itself and its screen.
export const devices = {
  phone: {
    userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 ' +
      '(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  },
  android: {
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/124.0 Mobile Safari/537.36',
    viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  },
  tablet: {
    userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15 ' +
      '(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1',
    viewport: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  },
};

// Starts scoreboard-server on a free loopback port; resolves to { url, stop }.
// The app is given as the server takes it: in SCOREBOARD_APPS, or on the command line where the
// server still reads it there.
export function start_server(o, db_dir) {
  const args = ['--web', o.web, '--listen', '127.0.0.1:0', '--db', join(db_dir, 'scoreboard.db'),
    '--config', o.config];
  const env = { ...process.env };
  const help = spawnSync(o.server, ['--help'], { encoding: 'utf8' }).stdout || '';
  if (help.includes('SCOREBOARD_APPS')) env.SCOREBOARD_APPS = o.app;
  else args.push('--app', o.app);
  const child = spawn(o.server, args, { stdio: ['ignore', 'pipe', 'inherit'], env });
  // However the run ends, the server ends with it.
  process.on('exit', () => child.exitCode === null && child.kill('SIGTERM'));
  return new Promise((resolve, reject) => {
    let seen = '';
    child.on('exit', code => reject(new Error('scoreboard-server ended with ' + code)));
    child.stdout.on('data', chunk => {
      seen += chunk;
      const m = seen.match(/the game at (\S+)/);
      if (m) {
        child.removeAllListeners('exit');
        resolve({
          url: m[1],
          stop: () => new Promise(done => {
            if (child.exitCode !== null) return done();
            child.on('exit', done);
            child.kill('SIGTERM');
          }),
        });
      }
    });
  });
}

export function temp_dir() {
  const dir = mkdtempSync(join(tmpdir(), 'southern-cross-web-'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Headless Chromium from Debian, with a profile of its own in `profile_dir` (so a reload keeps
// what the page stored).
// What the service workers of every launched browser logged, for a failed check to show.
export const worker_log = [];

export async function launch(profile_dir) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profile_dir,
    // Sound waits for the player's first tap, as on a phone.
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--no-first-run', '--mute-audio',
      '--autoplay-policy=user-gesture-required'],
  });
  browser.on('targetcreated', async target => {
    if (target.type() !== 'service_worker') return;
    const worker = await target.worker().catch(() => null);
    if (!worker) return;
    // This puppeteer passes on no worker's console; its own session does.
    worker.client.on('Runtime.consoleAPICalled', e => worker_log.push(`${new Date().toISOString()} ` +
      `${worker.url()}: ${e.args.map(a => a.value ?? a.description).join(' ')}`));
  });
  return browser;
}

// Every error a page of this run raised (a wasm trap, an abort) or the game logged, with the
// device it ran as.
export const page_errors = [];

// A page as the device shows it, its log kept.
export async function open_page(browser, device) {
  const page = await browser.newPage();
  page.device = device;
  await page.setUserAgent(devices[device].userAgent);
  await page.setViewport(devices[device].viewport);
  page.log = [];
  page.console = [];  // { type, text } of each message, for the checks of the console's levels
  page.on('console', m => {
    page.console.push({ type: m.type(), text: m.text() });
    // The game says a frame's lines in one message.
    for (const line of m.text().split('\n')) {
      page.log.push(line);
      // The game's error lines: a sound, a picture or a font it could not use.
      if (/^error: /.test(line)) page_errors.push(device + ': ' + line);
    }
  });
  page.on('pageerror', e => {
    page.log.push('page error: ' + e.message);
    page_errors.push(device + ': ' + e.message);
  });
  return page;
}

// The page's sound now: { music, time, length, mixer }. `music` is true while the music's media
// element plays a track (not paused, with the track on it), `time` its place in the looping track
// and `length` the track's, in seconds; `mixer` the state of SDL's Web Audio ("running", "suspended"), which mixes the effects.
export const sound = page => page.evaluate(() => {
  const m = window.Module && Module.scMusic, e = m && m.element;
  const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  return { music: !!(e && m.wanted && !e.paused && e.src.startsWith('blob:')),
    time: e ? e.currentTime : 0, length: e && e.duration || 0, mixer: context ? context.state : 'none' };
});

// How far the music went on from `from` to `to` (two of sound's answers), through the loop's end.
export const music_moved = (from, to) => to.time - from.time + (to.time < from.time ? to.length : 0);

// Waits for the music to play, and for its track to move on while it does.
export async function wait_music(page, timeout = 15000) {
  const from = await wait_for('the music', async () => {
    const now = await sound(page);
    return now.music && now;
  }, timeout);
  await wait_for('the music to move on', async () => {
    const now = await sound(page);
    return now.music && now.time !== from.time;
  }, timeout);
}

export async function wait_first_frame(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && Module.scFirstFrame, { timeout });
}

// The smallest each control was seen on a phone held upright, by name: { side, w, h, device }.
export const phone_control_sizes = new Map();

// What a player can press now, topmost first: { name, text, x, y, w, h } in CSS pixels.
export async function controls(page) {
  const now = await page.evaluate(() => JSON.parse(UTF8ToString(Module._sc_web_controls())));
  const view = page.viewport();
  if (/^(phone|android)$/.test(page.device) && view && view.width < view.height)
    for (const c of now) {
      // The entries of an open list are found by their rows, which have no width of their own.
      if (!(c.w > 0)) continue;
      const side = Math.min(c.w, c.h), seen = phone_control_sizes.get(c.name);
      if (!seen || side < seen.side) phone_control_sizes.set(c.name, { side, w: c.w, h: c.h, device: page.device });
    }
  return now;
}
export const texts = page =>
  page.evaluate(() => JSON.parse(UTF8ToString(Module._sc_web_texts())).map(t => t.text));
export const scene = page => page.evaluate(() => UTF8ToString(Module._sc_web_scene()));
// Every shown picture: { name, sprite, width }, width 0 while it is on its way.
export const pictures = page =>
  page.evaluate(() => JSON.parse(UTF8ToString(Module._sc_web_pictures())));
// The question's picture as shown now: its sprite's name and width, or null.
export async function question_picture(page) {
  return (await pictures(page)).find(p => p.name === 'QuizImage') || null;
}

// The control whose name or text matches, waiting for it to appear.
export async function find(page, pattern, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const c = (await controls(page)).find(c => pattern.test(c.name) || pattern.test(c.text));
    if (c) return c;
    if (Date.now() > until) throw new Error('nothing to tap matches ' + pattern);
    await sleep(100);
  }
}

// A finger's tap on the control, as the phone's touch screen gives it.
export async function tap(page, pattern, timeout) {
  const c = await find(page, pattern, timeout);
  await page.touchscreen.tap(c.x + c.w / 2, c.y + c.h / 2);
  await sleep(150);
  return c;
}

// A tap where no control is (below the top third of the screen): the page takes it as a
// player's act, and nothing happens.
export async function tap_blank(page) {
  const shown = await controls(page);
  const inside = (c, x, y) => x >= c.x && x <= c.x + c.w && y >= c.y && y <= c.y + c.h;
  const view = page.viewport();
  for (let y = view.height * 0.3; y < view.height; y += 20)
    for (let x = 20; x < view.width; x += 20)
      if (!shown.some(c => inside(c, x, y))) {
        await page.touchscreen.tap(x, y);
        await sleep(150);
        return;
      }
  throw new Error('no place without a control to tap');
}

export async function wait_for(what, check, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const last = await check();
    if (last) return last;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

export async function wait_text(page, pattern, timeout) {
  return wait_for('a text matching ' + pattern,
    async () => (await texts(page)).find(t => pattern.test(t)), timeout);
}

// Closes the panels a level opens with (how to play, and the notice of the level to clear, which
// shows only on the highest level unlocked) until its first question is on screen.
export async function start_level(page, timeout = 15000) {
  const until = Date.now() + timeout;
  for (;;) {
    const now = await controls(page);
    const named = n => now.find(c => c.name === n);
    if (named('Option0') && !named('HintClose') && !named('MessageOk')) return;
    if (Date.now() > until)
      throw new Error('no question; on the screen: ' + now.map(c => c.name).join(', '));
    const panel = named('HintClose') || named('MessageOk');
    if (panel) await page.touchscreen.tap(panel.x + panel.w / 2, panel.y + panel.h / 2);
    await sleep(200);
  }
}

// Plays the level on screen to its result with taps, as a player who does not know the answers:
// the options of a question in turn until one is right (a wrong one costs a life and the question
// stays), the panels' OK, the ads' close and, after a win that brings it, the more-games
// offer's close on the way. Resolves to the texts the result shows. `changes`, when given, gets
// each question change as the page's times: { tapped: the tap on the answer that brought it,
// shown: when the next question was first seen }.
export async function play_to_result(page, timeout = 120000, changes = null) {
  const until = Date.now() + timeout;
  let question = '', next = 0, answered = false, tapped = 0;
  for (;;) {
    const now = await controls(page);
    if (Date.now() > until)
      throw new Error('the level did not end; on the screen: ' + now.map(c => c.name).join(', '));
    const named = n => now.find(c => c.name === n);
    const panel = named('MessageOk') || named('HintClose') || named('AdInterstitialClose') ||
      named('OfferClose');
    const option = named('Option0');
    if (panel) {
      await page.touchscreen.tap(panel.x + panel.w / 2, panel.y + panel.h / 2);
    } else if (option) {
      const counter = (await texts(page)).find(t => /^\d+\/\d+$/.test(t)) || '';
      if (counter !== question) {
        if (changes && question && tapped)
          changes.push({ tapped, shown: await page.evaluate(() => performance.now()) });
        question = counter;
        next = 0;
      }
      const pick = named('Option' + next) || option;
      next = (next + 1) % 4;
      answered = true;
      if (changes) tapped = await page.evaluate(() => performance.now());
      await page.touchscreen.tap(pick.x + pick.w / 2, pick.y + pick.h / 2);
      await sleep(400);
    } else if (answered && named('HomeButton')) {
      return texts(page);
    }
    await sleep(200);
  }
}
