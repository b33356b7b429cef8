// make test-web: the game as a blind player meets it. The page is read only through its
// accessibility tree (puppeteer's snapshot of what a screen reader gets) and played only with the
// keyboard: from the first launch through the registration form to a level's result and the
// leaderboard, never a tap on the canvas. axe-core finds nothing to fault on the home screen, a
// question and the result. Each check prints "ok NAME" or "FAIL NAME: WHY", then
// "N passed, N failed".
//   node tests/web/page_reader_test.mjs --server BIN --web DIR --app KEY:SECRET --config FILE --shots DIR
import { mkdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as kit from './page_kit.mjs';

const o = kit.options();
const here = dirname(fileURLToPath(import.meta.url));
// The player knows the answers: the English bank, by question.
const bank = new Map(JSON.parse(readFileSync(join(here, '../../assets/questions/en.json'), 'utf8'))
  .map(q => [q.question, q]));
const axe_source = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
mkdirSync(o.shots, { recursive: true });
const { check, results } = kit.check_runner(
  () => page && page.screenshot({ path: join(o.shots, 'reader-failed.png') }));

function expect(what, ok) {
  if (!ok) throw new Error(what);
}

// What a screen reader finds: the tree's nodes, depth first.
async function nodes(page) {
  const out = [];
  const walk = n => {
    out.push(n);
    for (const c of n.children || []) walk(c);
  };
  const root = await page.accessibility.snapshot({ interestingOnly: true });
  if (root) walk(root);
  return out;
}

const focused = async page => (await nodes(page)).find(n => n.focused && n.role !== 'RootWebArea');
const describe = n => n ? `${n.role} "${n.name}"` : 'nothing';

// The live region's lines, oldest first.
async function heard(page) {
  const region = await page.$('[role=status]');
  const status = region && await page.accessibility.snapshot({ root: region, interestingOnly: false });
  const lines = [];
  const walk = n => {
    if (n.role === 'StaticText' && n.name) lines.push(n.name);
    for (const c of n.children || []) walk(c);
  };
  if (status && status.role === 'status') walk(status);
  return lines;
}

async function wait_heard(page, pattern, timeout = 15000) {
  return kit.wait_for('to hear ' + pattern, async () =>
    (await heard(page)).find(l => pattern.test(l)), timeout).catch(async e => {
    throw new Error(e.message + '; heard: ' + (await heard(page)).join(' | '));
  });
}

async function wait_focus(page, role, pattern, timeout = 15000) {
  return kit.wait_for(`the focus on ${role} ${pattern}`, async () => {
    const f = await focused(page);
    return f && f.role === role && pattern.test(f.name) ? f : null;
  }, timeout).catch(async e => {
    throw new Error(e.message + '; it is on ' + describe(await focused(page)));
  });
}

// Moves the focus with the keys until it rests on the control, as a player listening to each
// stop: each key in turn, until the control or as far as that key goes.
async function focus_on(page, role, pattern, keys = ['Tab'], most = 30) {
  for (const key of keys) {
    let last = null;
    for (let i = 0; i <= most; ++i) {
      const f = await focused(page);
      if (f && f.role === role && pattern.test(f.name)) return f;
      if (i > 0 && describe(f) === last) break;  // no further that way
      last = describe(f);
      await page.keyboard.press(key);
      await kit.sleep(60);
    }
  }
  throw new Error(`no ${role} ${pattern} by ${keys.join(', ')}; ` +
    `the focus is on ${describe(await focused(page))}`);
}

async function press(page, role, pattern, keys) {
  await focus_on(page, role, pattern, keys);
  await page.keyboard.press('Enter');
}

// Among the answers the arrows go down, then back up.
const arrows = ['ArrowDown', 'ArrowUp'];

// axe-core on the page as it stands: every rule it has, no violation.
async function no_violations(page, where) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axe_source });
  const found = await page.evaluate(async () => (await axe.run(document)).violations.map(v =>
    v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', ')));
  expect(`axe on ${where}: ${found.join('; ')}`, found.length === 0);
}

const scratch = kit.temp_dir();
const server = await kit.start_server(o, scratch.dir);
const browser = await kit.launch(join(scratch.dir, 'profile'));
let page;

try {
  await check('the first launch is read and the registration form is filled with the keyboard', async () => {
    page = await kit.open_page(browser, 'phone');
    await page.goto(server.url);
    await kit.wait_first_frame(page);
    const lang = () => page.evaluate(() => document.documentElement.lang);
    expect('the page speaks ' + (await lang()), (await lang()) === 'en');
    expect('the canvas is not hidden from readers', await page.evaluate(() =>
      document.getElementById('game').getAttribute('aria-hidden') === 'true'));
    await kit.wait_for('the agreement', async () =>
      (await nodes(page)).some(n => n.role === 'heading' && n.name === 'Join the leaderboard'));
    await wait_focus(page, 'button', /^Agree$/);
    await page.keyboard.press('Enter');
    // The form takes the focus to its first field; Tab goes to the next and Shift+Tab back.
    await wait_focus(page, 'textbox', /^Name$/);
    await page.keyboard.type('Rosa');
    await page.keyboard.press('Tab');
    await wait_focus(page, 'textbox', /^E-mail$/);
    await page.keyboard.type('rosa@example.com');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const name = await wait_focus(page, 'textbox', /^Name$/);
    expect('the name field holds ' + JSON.stringify(name.value), name.value === 'Rosa');
    await page.keyboard.press('Tab');
    await wait_focus(page, 'textbox', /^E-mail$/);
    // Enter on the form presses Go.
    await page.keyboard.press('Enter');
    await kit.wait_for('the home screen', async () => (await kit.scene(page)) === 'IOS_HOME_PHONE');
    await wait_focus(page, 'button', /^Play$/);
  });

  await check('the home screen has no accessibility fault', async () => {
    await kit.sleep(800);  // the fade
    const all = await nodes(page);
    for (const [role, name] of [['heading', 'Southern Cross'], ['button', 'Music'],
      ['button', 'Leaderboard'], ['switch', 'Large text']])
      expect(`no ${role} "${name}" on the home screen`, all.some(n => n.role === role && n.name === name));
    await no_violations(page, 'the home screen');
    await page.screenshot({ path: join(o.shots, 'reader-home.png') });
  });

  await check('a level is started and its first question read, picture and all', async () => {
    await page.keyboard.press('Enter');  // Play
    await wait_focus(page, 'button', /^Level 1$/);
    const locked = (await nodes(page)).find(n => n.role === 'button' && n.name === 'Level 2');
    expect('level 2 is not said to be locked: ' + JSON.stringify(locked), locked && locked.disabled);
    await page.keyboard.press('Enter');
    await wait_focus(page, 'button', /^Let's go!$/);
    await page.keyboard.press('Enter');
    await wait_focus(page, 'button', /^OK$/);
    await page.keyboard.press('Enter');
    const said = await wait_heard(page, /^Question 1 of 10\. /);
    const all = await nodes(page);
    const heading = all.find(n => n.role === 'heading' && bank.has(n.name));
    expect('no question among the headings', heading);
    const question = heading.name;
    expect('the announcement was ' + said, said.includes(question));
    expect('the picture has no subject', all.some(n => n.role === 'image' && n.name.length > 10));
    for (const opt of bank.get(question).opt)
      expect(`the option ${opt} is not a button`, all.some(n => n.role === 'button' && n.name === opt));
    await no_violations(page, 'a question');
    await page.screenshot({ path: join(o.shots, 'reader-question.png') });
  });

  await check('the level is played to its result with the keyboard, hearing right and wrong', async () => {
    const exactly = text => new RegExp('^' + text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '( |$)');
    for (let n = 1; n <= 10; ++n) {
      const asked = new RegExp(`^Question ${n} of 10\\. `);
      await wait_heard(page, asked);
      // The question as the tree has it; an ad over it first takes the focus to its close.
      const q = await kit.wait_for('question ' + n, async () => {
        const all = await nodes(page);
        const heading = all.find(h => h.role === 'heading' && bank.has(h.name));
        if (heading) return bank.get(heading.name);
        const f = await focused(page);
        if (f && f.role === 'button' && /^(Close|X)$/.test(f.name)) await page.keyboard.press('Enter');
        return null;
      });
      if (n === 1) {
        // A wrong answer first: the reader hears it, with the lives left.
        await press(page, 'button', exactly(q.opt.find(t => t !== q.right)), arrows);
        await wait_heard(page, /^Wrong\. 6 lives left\.$/);
      }
      await press(page, 'button', exactly(q.right), arrows);
      await kit.wait_for(`"Right!" after question ${n}`, async () => {
        const lines = await heard(page);
        let at = -1;
        lines.forEach((l, i) => { if (asked.test(l)) at = i; });
        return lines.slice(at + 1).includes('Right!');
      }).catch(async e => { throw new Error(e.message + '; heard: ' + (await heard(page)).join(' | ')); });
    }
    await wait_heard(page, /^Level Clear\. .*100%/);
  });

  await check('the result is read, has no accessibility fault, and leads home', async () => {
    // Level 1 won brings the offer of more games over the result first.
    await press(page, 'button', /^Close$/);
    await wait_focus(page, 'button', /^Next Level$/);
    const all = await nodes(page);
    expect('no heading Level Clear', all.some(n => n.role === 'heading' && n.name === 'Level Clear'));
    expect('no score', all.some(n => n.role === 'StaticText' && /100% questions correctly/.test(n.name)));
    await no_violations(page, 'the result');
    await page.screenshot({ path: join(o.shots, 'reader-result.png') });
    await press(page, 'button', /^Home$/);
    await kit.wait_for('the home screen', async () => (await kit.scene(page)) === 'IOS_HOME_PHONE');
  });

  await check('the leaderboard reads the player registered with the keyboard', async () => {
    await wait_focus(page, 'button', /^Play$/);
    await press(page, 'button', /^Leaderboard$/, ['ArrowDown']);
    await kit.wait_for('the player on the board', async () =>
      (await nodes(page)).some(n => n.role === 'StaticText' && /Rosa/.test(n.name)), 15000);
    await page.keyboard.press('Escape');
    await wait_focus(page, 'button', /^Leaderboard$/);
  });

  await check('the language list is read and taken with the keyboard, and the page speaks it', async () => {
    await press(page, 'button', /^Language: English$/, ['ArrowDown']);
    // The open list has the focus on its chosen entry; the arrows go on to German.
    await wait_focus(page, 'option', /^English$/);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await wait_focus(page, 'option', /^Deutsch$/);
    await page.keyboard.press('Enter');
    await wait_focus(page, 'button', /^Sprache: Deutsch$/);
    await kit.wait_for('the page in German', () =>
      page.evaluate(() => document.documentElement.lang === 'de'));
    expect('no German Play', (await nodes(page)).some(n => n.role === 'button' && n.name === 'Spielen'));
  });

  await check('no page raised an error on the way', async () => {
    expect(kit.page_errors.join('; '), kit.page_errors.length === 0);
  });
} finally {
  if (page && results.includes(false)) console.log(page.log.slice(-30).join('\n'));
  await browser.close();
  await server.stop();
  scratch.remove();
}

const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
