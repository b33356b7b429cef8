// make test-web: the real page in headless Chromium against our scoreboard server on loopback,
// played with taps as on a phone. Each check prints "ok NAME" or "FAIL NAME: WHY", then
// "N passed, N failed"; screenshots at a phone's and a tablet's size go to --shots.
//   node tests/web/page_test.mjs --server BIN --web DIR --app KEY:SECRET --config FILE --shots DIR
import { cpSync, existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as kit from './page_kit.mjs';
import { start_proxy } from './shaping_proxy.mjs';

const o = kit.options();
// The address the game's website button opens, from the game's settings.
const settings = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '../../assets/settings.ini'), 'utf8');
const website = (settings.match(/^website_url *= *(\S+)/m) || [])[1];
mkdirSync(o.shots, { recursive: true });
const { check, results } = kit.check_runner(n => page && shot(page, 'failed-' + n + '.png'));

function expect(what, ok) {
  if (!ok) throw new Error(what);
}

const shot = (page, file) => page.screenshot({ path: join(o.shots, file) });

const scratch = kit.temp_dir();
// The page is served from a copy, which the last check turns into a new build.
const served = { ...o, web: join(scratch.dir, 'web') };
// With their times, so that each precompressed copy stays as new as its file.
cpSync(o.web, served.web, { recursive: true, preserveTimestamps: true });
let server = await kit.start_server(served, scratch.dir);
const phone_profile = join(scratch.dir, 'phone'), tablet_profile = join(scratch.dir, 'tablet');
let browser = await kit.launch(phone_profile);
let page;

try {
  await check('the home screen appears after registering on the page; sound starts at the first tap', async () => {
    page = await kit.open_page(browser, 'phone');
    await page.goto(server.url);
    await kit.wait_first_frame(page);
    await kit.wait_text(page, /^Join the leaderboard$/);
    await shot(page, 'phone-agreement.png');
    // The music's file comes only from the first tap on: a moment is all it would take.
    await kit.sleep(1000);
    const before = await kit.sound(page);
    expect('sound before the first tap: ' + JSON.stringify(before), !before.music && before.mixer !== 'running');
    await kit.tap(page, /^AgreeButton$/);
    await kit.wait_music(page);
    await kit.tap(page, /^NameField$/);
    await page.keyboard.type('Matilda');
    await kit.tap(page, /^EmailField$/);
    await page.keyboard.type('matilda@example.com');
    await kit.tap(page, /^ConfirmButton$/);
    await kit.wait_for('the iPhone home scene', async () => (await kit.scene(page)) === 'IOS_HOME_PHONE');
    await kit.find(page, /^PlayButton$/);
    await kit.sleep(1500);  // the fade
    await shot(page, 'phone-home.png');
  });

  await check('the music pauses while the page is hidden and goes on when it is shown', async () => {
    await kit.wait_music(page);
    const other = await browser.newPage();
    try {
      await other.bringToFront();
      await kit.wait_for('the music paused', async () => {
        const now = await kit.sound(page);
        return !now.music && now.mixer !== 'running';
      });
      const paused = await kit.sound(page);
      await kit.sleep(1000);
      expect('the music went on hidden', (await kit.sound(page)).time === paused.time);
    } finally {
      await other.close();
    }
    await page.bringToFront();
    await kit.wait_music(page);
  });

  await check('the music switch stops the music, it stays off after a reload, and starts it again', async () => {
    // With only the music playing, the effects' mixer rests; the switch's tap sound wakes it at
    // once, and it rests again after.
    await kit.wait_for('the mixer at rest', async () => (await kit.sound(page)).mixer === 'suspended');
    const button = await kit.find(page, /^MusicButton$/);
    const tapped = Date.now();
    await page.touchscreen.tap(button.x + button.w / 2, button.y + button.h / 2);
    await kit.wait_for('the tap\'s sound', async () => (await kit.sound(page)).mixer === 'running', 800);
    expect('the tap sounded after ' + (Date.now() - tapped) + ' ms', Date.now() - tapped < 800);
    await kit.wait_for('the music off', async () => !(await kit.sound(page)).music);
    await page.reload();
    await kit.wait_first_frame(page);
    await kit.wait_for('the home scene', async () => (await kit.scene(page)) === 'IOS_HOME_PHONE');
    // A tap where no control is lets the page sound; the music stays off.
    await kit.tap_blank(page);
    await kit.sleep(3000);
    const after = await kit.sound(page);
    expect('the music after a reload: ' + JSON.stringify(after), !after.music);
    await kit.wait_for('the mixer at rest again', async () => (await kit.sound(page)).mixer === 'suspended');
    await kit.tap(page, /^MusicButton$/);
    await kit.wait_music(page);
  });

  await check('a level is played to its result with taps', async () => {
    await kit.tap(page, /^PlayButton$/);
    await kit.tap(page, /^LevelButton1$/);
    await kit.tap(page, /^HintClose$/);
    await kit.tap(page, /^MessageOk$/);
    await kit.find(page, /^Option0$/);
    await shot(page, 'phone-question.png');
    const shown = await kit.play_to_result(page);
    expect('no result: ' + shown.join(' | '),
      shown.some(t => /Correct Answers|Level Clear|Game Over/i.test(t)));
    await shot(page, 'phone-result.png');
    await kit.tap(page, /^HomeButton$/);
    await kit.wait_for('the home scene', async () => (await kit.scene(page)) === 'IOS_HOME_PHONE');
    await kit.find(page, /^PlayButton$/);
  });

  await check('the leaderboard shows the player registered from the page', async () => {
    await kit.tap(page, /^LeaderboardButton$/);
    await kit.wait_text(page, /Matilda/, 15000);
    await kit.sleep(500);
    await shot(page, 'phone-leaderboard.png');
  });

  await check('a tap on the website opens it in a new tab', async () => {
    const opened = browser.waitForTarget(t => t.url().startsWith(website), { timeout: 10000 });
    await kit.tap(page, /^WebsiteButton$/);
    // Back to the game: a page in the background gets no frames.
    const tab = await (await opened).page();
    if (tab) await tab.close();
    await page.bringToFront();
    await page.keyboard.press('Escape');
    await kit.find(page, /^PlayButton$/);
  });

  await check('sharing without a share sheet puts the message on the clipboard', async () => {
    await browser.defaultBrowserContext().overridePermissions(server.url,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await kit.tap(page, /^ShareButton$/);
    const shared = await kit.wait_for('the clipboard', () =>
      page.evaluate(() => navigator.clipboard.readText()).catch(() => ''));
    // The page's own address, not an app store's: a friend opens it to play.
    const address = await page.evaluate(() => location.href.split('#')[0]);
    expect('the clipboard holds ' + JSON.stringify(shared),
      shared === shared.split('\n')[0] + '\n' + address && /^Download .+ Quiz Game$/.test(shared.split('\n')[0]));
    await kit.wait_text(page, /^Copied to the clipboard$/);
  });

  await check('the game\'s own lines go to the console at the debug level, not as warnings', async () => {
    // A task's lines come in one message.
    const game_line = m => m.text.split('\n').some(line => /^(Init|this is level \d+|shared: )/.test(line));
    const debug = page.console.filter(m => m.type === 'debug' && game_line(m));
    const loud = page.console.filter(m => m.type !== 'debug' && game_line(m));
    expect('no line of the game at the debug level', debug.length > 0);
    expect('lines of the game louder than debug: ' + loud.map(m => m.type + ' ' + m.text).join('; '),
      loud.length === 0);
  });

  await check('the language is changed from the home menu', async () => {
    await kit.tap(page, /^LanguageDropdown$/);
    await kit.tap(page, /^Deutsch$/);
    await kit.wait_for('the German words', async () =>
      (await kit.find(page, /^PlayButton$/)).text === 'Spielen');
    await kit.sleep(300);
    await shot(page, 'phone-home-german.png');
  });

  await check('progress and choices survive a reload of the page', async () => {
    await page.reload();
    await kit.wait_first_frame(page);
    await kit.wait_for('the home scene without the agreement', async () =>
      (await kit.scene(page)) === 'IOS_HOME_PHONE');
    await kit.wait_for('the German words', async () =>
      (await kit.find(page, /^PlayButton$/)).text === 'Spielen');
    // Back to English for what follows.
    await kit.tap(page, /^LanguageDropdown$/);
    await kit.tap(page, /^English$/);
    await kit.wait_for('the English words', async () =>
      (await kit.find(page, /^PlayButton$/)).text === 'Play');
  });

  await check('the page opens and plays offline after its first load', async () => {
    await kit.wait_for('the service worker', () =>
      page.evaluate(() => navigator.serviceWorker.controller !== null), 20000);
    // Every file that comes after the first download is kept by now, pictures, banks and sounds.
    await kit.wait_for('every later file kept', () => page.evaluate(() => Module.scLater.filled), 60000);
    await server.stop();
    await page.reload();
    await kit.wait_first_frame(page);
    await kit.wait_for('the home scene', async () => (await kit.scene(page)) === 'IOS_HOME_PHONE');
    await kit.tap(page, /^LeaderboardButton$/);
    await kit.wait_text(page, /^No Response\.$/, 15000);
    await shot(page, 'phone-offline-leaderboard.png');
    await page.keyboard.press('Escape');
    await kit.tap(page, /^PlayButton$/);
    await kit.tap(page, /^LevelButton1$/);
    // Level 1 won in the check above brings no notice of the level to clear.
    await kit.start_level(page);
    await kit.wait_for('the question\'s picture, from what the worker kept', async () =>
      ((await kit.question_picture(page)) || {}).width > 0);
  });

  await check('the tablet gets the tablet layout', async () => {
    await browser.close();
    await server.stop();
    server = await kit.start_server(served, scratch.dir);
    browser = await kit.launch(tablet_profile);
    page = await kit.open_page(browser, 'tablet');
    await page.goto(server.url);
    await kit.wait_first_frame(page);
    await kit.tap(page, /^DeclineButton$/);
    await kit.wait_for('the iPad home scene', async () => (await kit.scene(page)) === 'IOS_HOME_IPAD');
    await kit.find(page, /^PlayButton$/);
    await kit.sleep(1500);
    await shot(page, 'tablet-home.png');
    await kit.tap(page, /^PlayButton$/);
    await kit.tap(page, /^LevelButton1$/);
    await kit.tap(page, /^HintClose$/);
    await kit.tap(page, /^MessageOk$/);
    await kit.find(page, /^Option0$/);
    await shot(page, 'tablet-question.png');
  }, { needs_earlier: false });

  await check('a browser whose media element cannot play the music plays it through the mixer', async () => {
    await page.close();
    page = await kit.open_page(browser, 'phone');
    // As a browser without Ogg Vorbis for its media elements.
    await page.evaluateOnNewDocument(() => { HTMLMediaElement.prototype.canPlayType = () => ''; });
    await page.goto(server.url);
    await kit.wait_first_frame(page);
    await kit.wait_for('the iPhone home scene', async () => (await kit.scene(page)) === 'IOS_HOME_PHONE');
    await kit.sleep(1000);
    expect('sound before the first tap', (await kit.sound(page)).mixer !== 'running');
    await kit.tap_blank(page);
    await kit.wait_for('the music in the mixer', () =>
      page.log.some(l => /music .* plays through the mixer/.test(l)), 15000);
    // The mixer keeps running for it, well past a tap's sound.
    await kit.sleep(2000);
    const now = await kit.sound(page);
    expect('the mixer plays the music: ' + JSON.stringify(now), now.mixer === 'running' && !now.music);
  }, { needs_earlier: false });

  await check('an Android phone gets the Android layout, and follows a rotation', async () => {
    await page.close();
    page = await kit.open_page(browser, 'android');
    await page.goto(server.url);
    await kit.wait_first_frame(page);
    await kit.wait_for('the Android home scene', async () => (await kit.scene(page)) === 'ANDROID_HOME');
    await kit.find(page, /^PlayButton$/);
    const { width, height } = kit.devices.android.viewport;
    await page.setViewport({ ...kit.devices.android.viewport, width: height, height: width });
    await kit.wait_for('the canvas at the new size', () => page.evaluate(r =>
      Module.canvas.width === Math.round(innerWidth * r), kit.devices.android.viewport.deviceScaleFactor));
    await kit.sleep(300);
    await shot(page, 'android-landscape-home.png');
    // Held sideways the game is laid out for it: every control a finger can press is 44 CSS
    // pixels or more in its smaller side, on the home menu and in a level; none overlaps another
    // or leaves the screen.
    const fits_a_finger = async where => {
      const view = page.viewport();
      const shown = (await kit.controls(page)).filter(c => c.w > 0);
      expect('nothing to press ' + where, shown.length > 0);
      for (const c of shown) {
        expect(`${c.name} ${where} is ${c.w.toFixed(1)} x ${c.h.toFixed(1)} CSS px`, Math.min(c.w, c.h) >= 44);
        expect(`${c.name} ${where} leaves the screen`, c.x >= -0.5 && c.y >= -0.5 &&
          c.x + c.w <= view.width + 0.5 && c.y + c.h <= view.height + 0.5);
      }
      for (const a of shown)
        for (const b of shown)
          if (a !== b && Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x) > 0.5 &&
              Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y) > 0.5)
            throw new Error(`${a.name} overlaps ${b.name} ${where}`);
    };
    await kit.find(page, /^PlayButton$/);
    await fits_a_finger('on the landscape home');
    await kit.tap(page, /^PlayButton$/);
    await kit.tap(page, /^LevelButton1$/);
    await kit.start_level(page);
    await kit.sleep(300);
    await fits_a_finger('in a landscape level');
    await shot(page, 'android-landscape-question.png');
    // Upright again the same play goes on, laid out as before; then back to the home menu.
    const question = (await kit.texts(page)).find(t => /^\d+\/\d+$/.test(t));
    await page.setViewport(kit.devices.android.viewport);
    await kit.wait_for('the canvas upright', () => page.evaluate(r =>
      Module.canvas.width === Math.round(innerWidth * r), kit.devices.android.viewport.deviceScaleFactor));
    expect('the play went on', (await kit.scene(page)) === 'ANDROID_PHONE' &&
      (await kit.texts(page)).includes(question));
    await kit.tap(page, /^quit_level_btn$/);
    await kit.tap(page, /^quit_home_btn$/);
  }, { needs_earlier: false });

  await check('the home menu of a page offers no Exit, which could only start the page afresh', async () => {
    await kit.wait_for('the Android home scene', async () => (await kit.scene(page)) === 'ANDROID_HOME');
    const shown = await kit.controls(page);
    expect('an Exit among ' + shown.map(c => c.name).join(' '), !shown.some(c => /^ExitButton$/.test(c.name)));
    const credit = shown.find(c => c.name === 'MusicCreditButton');
    const board = shown.find(c => c.name === 'LeaderboardButton');
    expect('the music credit does not take the row', credit && board && Math.abs(credit.w - board.w) < 2);
  }, { needs_earlier: false });

  await check('a new build replaces the kept one at the next launch', async () => {
    const build_of = () => page.evaluate(() =>
      (document.querySelector('meta[name=build]') || {}).content || 'first');
    expect('the first build is not the one shown', (await build_of()) === 'first');
    // What the build script does for a new build: other files, and a worker named after them.
    const index = join(served.web, 'index.html'), worker = join(served.web, 'service-worker.js');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="build" content="second">'));
    writeFileSync(worker, readFileSync(worker, 'utf8')
      .replace(/const CACHE = 'southern-cross-[0-9a-f]+'/, "const CACHE = 'southern-cross-second'"));
    // The launch that finds the new worker still shows the kept build; once the new build's files
    // are all kept, the next launch opens it, whether or not the browser has let the new worker
    // take over from the old one yet.
    await page.reload();
    await kit.wait_first_frame(page);
    const worker_state = () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const current = await (await caches.open('southern-cross-current')).match('./build');
      return JSON.stringify({ active: r && r.active && r.active.state, installing: !!(r && r.installing),
        waiting: !!(r && r.waiting), current: current && (await current.json()).cache,
        caches: await caches.keys() });
    });
    const waited_from = Date.now();
    await kit.wait_for('the new build kept', async () =>
      JSON.parse(await worker_state()).current === 'southern-cross-second', 90000).catch(async e => {
      throw new Error(e.message + ': ' + (await worker_state()) + '\nthe workers logged:\n' +
        kit.worker_log.join('\n'));
    });
    const waited = (Date.now() - waited_from) / 1000;
    if (waited > 10) console.log(`(the new build was kept after ${waited.toFixed(1)} s)`);
    await page.reload();
    await kit.wait_first_frame(page);
    expect('the second launch shows ' + (await build_of()), (await build_of()) === 'second');
    // Two builds at most are kept: the new one, and the one a page may still have open.
    const kept = JSON.parse(await worker_state()).caches.filter(k => k !== 'southern-cross-current');
    expect('the kept builds are ' + kept.join(', '), kept.includes('southern-cross-second') && kept.length <= 2);
  }, { needs_earlier: false });

  await check('a first visit downloads each file once', async () => {
    // A new phone, through a proxy that counts each answer: the page fetches the game, and the
    // worker, which starts once the game is on screen, keeps the same files without fetching
    // them again (the browser's copies are answered 304).
    await browser.close();
    const proxy = await start_proxy(Number(new URL(server.url).port));
    browser = await kit.launch(join(scratch.dir, 'first-visit'));
    page = await kit.open_page(browser, 'android');
    await page.goto(proxy.url);
    await kit.wait_first_frame(page);
    await kit.wait_for('the build kept for offline play', () => page.evaluate(async () =>
      !!(await (await caches.open('southern-cross-current')).match('./build'))), 60000);
    // Then the files that come later: the page fetches each once, through the worker.
    await kit.wait_for('every later file kept', () => page.evaluate(() => Module.scLater.filled), 60000);
    const later = readFileSync(join(served.web, 'service-worker.js'), 'utf8').match(/^const LATER = (.*);$/m);
    const later_files = JSON.parse(later[1]).map(([f]) => f.slice(1));
    const sent = {};
    for (const a of proxy.answers)
      if (a.status === 200) {
        const file = a.path === '/' ? '/index.html' : a.path;
        sent[file] = (sent[file] || 0) + 1;
      }
    const again = Object.entries(sent).filter(([, n]) => n > 1).map(([f, n]) => `${f} ${n} times`);
    expect('sent again: ' + again.join(', '), again.length === 0);
    expect('the game itself was not sent: ' + Object.keys(sent).join(', '),
      sent['/southern-cross.wasm'] === 1 && sent['/southern-cross.data'] === 1);
    const unsent = later_files.filter(f => sent[f] !== 1);
    expect(`${unsent.length} of the ${later_files.length} later files were not sent: ${unsent.slice(0, 5)}`,
      later_files.length > 100 && unsent.length === 0);
    // As Brotli, the smallest of the copies the build leaves.
    const wasm = proxy.answers.find(a => a.path === '/southern-cross.wasm' && a.status === 200);
    expect('the wasm came as ' + (wasm.encoding || 'it is'), wasm.encoding === 'br');
    await proxy.stop();
  }, { needs_earlier: false });

  await check('a question whose picture comes after the home screen plays, and shows it when it comes', async () => {
    // A new phone whose pictures are held at the proxy: the questions come without them, and each
    // shows its picture once it arrives.
    await browser.close();
    const proxy = await start_proxy(Number(new URL(server.url).port));
    proxy.hold(path => path.startsWith('/assets/img/'));
    try {
      browser = await kit.launch(join(scratch.dir, 'slow-pictures'));
      page = await kit.open_page(browser, 'phone');
      await page.goto(proxy.url);
      await kit.wait_first_frame(page);
      await kit.tap(page, /^DeclineButton$/);
      await kit.find(page, /^PlayButton$/);
      await kit.sleep(800);
      await kit.tap(page, /^PlayButton$/);
      await kit.tap(page, /^LevelButton1$/);
      await kit.start_level(page);
      const counter = async () => (await kit.texts(page)).find(t => /^\d+\/\d+$/.test(t));
      const first = await kit.question_picture(page);
      expect('the first question shows ' + JSON.stringify(first), first && first.width === 0 &&
        (await counter()) === '1/10');
      // Without its picture the question plays: the right option brings the next question.
      for (let i = 0; i < 4 && (await counter()) === '1/10'; i++) {
        await kit.tap(page, new RegExp('^Option' + i + '$'));
        await kit.wait_for('the next question', async () => (await counter()) !== '1/10', 3000).catch(() => {});
      }
      expect('the play is at ' + (await counter()), (await counter()) === '2/10');
      const second = await kit.question_picture(page);
      expect('the second question shows ' + JSON.stringify(second),
        second && second.sprite !== first.sprite && second.width === 0);
      proxy.release();
      await kit.wait_for('the picture once it came', async () =>
        ((await kit.question_picture(page)) || {}).width > 0, 15000);
      await shot(page, 'phone-picture-came-late.png');
      const asked = proxy.answers.filter(a => a.path === '/assets/img/' + second.sprite.slice(4) + '.webp');
      expect('the picture was answered ' + JSON.stringify(asked), asked.some(a => a.status === 200));
    } finally {
      proxy.release();
      await browser.close();
      await proxy.stop();
    }
    browser = await kit.launch(join(scratch.dir, 'after-slow-pictures'));
    page = await kit.open_page(browser, 'phone');
  }, { needs_earlier: false });

  await check('a download that fails says so and tries again on a tap', async () => {
    // The game's data cannot be had: a new phone sees why and a button, and once the file is
    // back, a tap on the button brings the game.
    const data = ['southern-cross.data', 'southern-cross.data.gz', 'southern-cross.data.br']
      .map(f => join(served.web, f)).filter(f => existsSync(f));
    for (const f of data) renameSync(f, f + '.away');
    await browser.close();
    browser = await kit.launch(join(scratch.dir, 'failed-download'));
    page = await kit.open_page(browser, 'phone');
    const errors_before = kit.page_errors.length;
    try {
      await page.goto(server.url);
      await page.waitForSelector('#retry', { visible: true, timeout: 30000 });
      const said = await page.$eval('#failed', e => e.textContent);
      expect('the message is ' + JSON.stringify(said), /could not be loaded/.test(said));
      await shot(page, 'phone-download-failed.png');
    } finally {
      for (const f of data) renameSync(f + '.away', f);
      kit.page_errors.splice(errors_before);  // the missing file's, which this check caused
    }
    const retry = await page.$('#retry');
    const box = await retry.boundingBox();
    expect('the button is too small to tap: ' + JSON.stringify(box), box.height >= 44);
    await Promise.all([page.waitForNavigation(), page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)]);
    await kit.wait_first_frame(page);
    await kit.wait_text(page, /^Join the leaderboard$/);
  }, { needs_earlier: false });

  await check('a second tab waits for the first, which holds the game', async () => {
    // Two tabs on one store would each save their own copy of the progress over the other's.
    const first = page;
    await first.goto(server.url);
    await kit.wait_first_frame(first);
    const second = await kit.open_page(browser, 'phone');
    await second.goto(server.url);
    await second.waitForSelector('#retry', { visible: true, timeout: 15000 });
    const said = await second.$eval('#failed', e => e.textContent);
    expect('the second tab says ' + JSON.stringify(said), /already open in another tab/.test(said));
    expect('the second tab started a game', !(await second.evaluate(() => window.Module && Module.scFirstFrame)));
    await first.close();
    const box = await (await second.$('#retry')).boundingBox();
    await Promise.all([second.waitForNavigation(),
      second.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)]);
    await kit.wait_first_frame(second);
    page = second;
  }, { needs_earlier: false });

  await check('every control a phone showed on the way is at least 44 CSS pixels in its smaller side', async () => {
    const small = [...kit.phone_control_sizes.entries()].filter(([, c]) => c.side < 44)
      .map(([name, c]) => `${name} ${c.w.toFixed(0)} x ${c.h.toFixed(0)} (${c.device})`);
    expect('too small to tap: ' + small.join(', '), small.length === 0);
    expect('no controls were seen', kit.phone_control_sizes.size > 20);
  }, { needs_earlier: false });

  await check('no page raised an error on the way', async () => {
    expect(kit.page_errors.join('; '), kit.page_errors.length === 0);
  }, { needs_earlier: false });
} finally {
  if (page && results.includes(false)) console.log(page.log.slice(-30).join('\n'));
  await browser.close();
  await server.stop();
  scratch.remove();
}

const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
