// The browser build, played in Debian's headless Chromium as a phone would: 390x844 CSS pixels at
// a pixel ratio of 3, touch on. Run as `node web-test.mjs BUILD_DIR [SHOT_DIR]` (make web-test).
//
// Checks, each a line "ok ..." or "FAIL ...":
//   - the page loads and draws its first frame without a console error;
//   - the first scene opens the menu, and a tap on "PLAY" starts a match;
//   - a tap on the name field brings up the phone's keyboard (the page's text input takes the
//     focus); a phone keyboard's text and desktop keys both reach the field, which keeps its
//     length limit; Enter lets it go; the name is in the profile after a reload;
//   - a second tab on the same profile plays nothing and says so;
//   - the match waits with "TAP TO START", the leader standing, until a tap;
//   - a touch drag steers the leader: it moves the way the finger went (right, then up the screen);
//   - the sound starts with the first touch and the game's mix is not silent;
//   - a hidden tab pauses the game and its sound, which go on when it shows again;
//   - a GL context lost and given back: the game draws on;
//   - a screenshot of the running match is saved and holds hundreds of colours (and one of the
//     menu is saved beside it);
//   - the connectivity probe reaches the page's own server through fetch();
//   - analytics events go to the console and the database;
//   - the profile the first visit wrote is there after a reload, and after the browser restarts
//     (set to Arabic now: the menu speaks Arabic, screenshot web-menu-ar-390x844@3.png);
//   - a damaged profile: the game starts empty, the console says so, the old records are kept.
// Ends with "N passed, N failed"; the exit status is 1 when anything failed.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';

const kPhone = { width: 390, height: 844 };
const kPixelRatio = 3;
const kFirstFrameTimeoutMs = 60000;
// Steering is timed by the game's clock (SwiftShader draws a phone's screen at a few frames a
// second on a small machine, and each frame then moves the game on by up to a third of a second).
const kMatchAttempts = 6;
const kTurnSeconds = 0.6;
const kSteerSeconds = 1.0;
const kFrameTimeoutMs = 60000;
// The whole run stops here at the latest, whatever hangs.
const kWatchdogMs = 10 * 60 * 1000;
const kMinColours = 200;

const buildDir = resolve(process.argv[2] || 'build/web');
const shotDir = resolve(process.argv[3] || join(buildDir, 'screenshots'));
let passed = 0;
let failed = 0;

function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}

// The browser: a setting, else chromium on PATH.
function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// Headless Chromium on a closed network: no background connections, WebGL 2 through SwiftShader.
const kBrowserArgs = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-default-apps', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist', '--autoplay-policy=user-gesture-required',
];

async function openPhone(userDataDir, locale = 'en-US') {
  const context = await chromium.launchPersistentContext(userDataDir, {
    locale,
    executablePath: browserPath(),
    headless: true,
    args: kBrowserArgs,
    viewport: kPhone,
    screen: kPhone,
    deviceScaleFactor: kPixelRatio,
    isMobile: true,
    hasTouch: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  const lines = [];
  page.on('console', (message) => {
    lines.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  return { context, page, errors, lines };
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => typeof HerdWeb !== 'undefined' && HerdWeb.firstFrameMs >= 0, null, {
    timeout: kFirstFrameTimeoutMs,
    polling: 100,
  });
  return page.evaluate(() => HerdWeb.firstFrameMs);
}

const inspect = (page, name) =>
  page.evaluate((n) => JSON.parse(Module.ccall('herd_inspect', 'string', ['string'], [n])), name);

const waitFrames = (page, count) =>
  page.evaluate(
    (n) =>
      new Promise((done) => {
        const until = HerdWeb.frames + n;
        const poll = () => (HerdWeb.frames >= until ? done() : requestAnimationFrame(poll));
        poll();
      }),
    count,
  );

// Waits until the game's own clock has run `seconds` further: the game's motion follows its clock,
// whatever the frame rate of the machine.
const waitGameSeconds = (page, seconds) =>
  page.evaluate(
    (s) =>
      new Promise((done) => {
        const now = () => JSON.parse(Module.ccall('herd_inspect', 'string', ['string'], [''])).time;
        const until = now() + s;
        const poll = () => (now() >= until ? done() : requestAnimationFrame(poll));
        poll();
      }),
    seconds,
  );

const profile = (page) =>
  page.evaluate(
    () =>
      new Promise((done, fail) => {
        const open = indexedDB.open('herdrush');
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const all = {};
          const tx = db.transaction('profile', 'readonly');
          const cursor = tx.objectStore('profile').openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) return;
            all[c.key] = c.value.v;
            c.continue();
          };
          tx.oncomplete = () => {
            db.close();
            done(all);
          };
        };
      }),
  );

// Every write handed to the database has been acknowledged.
const writesSettled = (page) =>
  page.waitForFunction(() => HerdWeb.writesSent > 0 && HerdWeb.writesAcknowledged === HerdWeb.writesSent, null, {
    timeout: 10000,
  });

// Touches through the DevTools protocol, in CSS pixels, as a finger on a phone. The finger goes
// down at `from`, slides to `to` and stays there; returns the leader's positions once it has had
// time to turn (after `turnSeconds` of game time) and at the end of the hold, so the motion
// between them is the motion the drag asked for.
async function touchDrag(page, session, from, to, turnSeconds, holdSeconds) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  // The joystick's base goes where the finger lands, so the finger lands, a frame passes, and it
  // slides to `to` at once: every round trip to a busy page lets the leader run on unsteered.
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await waitFrames(page, 1);
  await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(to) });
  await waitGameSeconds(page, turnSeconds);
  const turned = await inspect(page, 'Hero');
  await waitGameSeconds(page, holdSeconds);
  const held = await inspect(page, 'Hero');
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return { turned, held, dx: held.x - turned.x, dz: held.z - turned.z };
}

// A tap: down and up between two frames, which the game still sees as a press for one frame.
async function tap(session, p) {
  const point = [{ x: p.x, y: p.y, id: 2, radiusX: 4, radiusY: 4, force: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Distinct colours of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are).
function countColours(png) {
  let offset = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('not an 8-bit, non-interlaced PNG');
      colourType = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${colourType} not handled`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const previous = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < height; y++) {
    const start = y * (stride + 1);
    const filter = raw[start];
    for (let x = 0; x < stride; x++) {
      const value = raw[start + 1 + x];
      const left = x >= channels ? row[x - channels] : 0;
      const up = previous[x];
      const upLeft = x >= channels ? previous[x - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      row[x] = (value + predictor) & 255;
    }
    for (let x = 0; x < stride; x += channels) colours.add((row[x] << 16) | (row[x + 1] << 8) | row[x + 2]);
    row.copy(previous);
  }
  return colours.size;
}

function differences(before, after) {
  return Object.keys(before)
    .filter((k) => before[k] !== after[k])
    .map((k) => `${k}: ${JSON.stringify(before[k])} -> ${JSON.stringify(after[k])}`)
    .join(', ');
}

// Every entry of `before` is still there with its value.
const sameOrNewer = (before, after) => Object.keys(before).every((k) => before[k] === after[k]);

// Waits until every write handed to the database is acknowledged; returns what the page holds as
// acknowledged, after checking that the database holds exactly that.
async function settledProfile(page) {
  await writesSettled(page);
  const acknowledged = await page.evaluate(() => HerdWeb.acknowledged);
  const stored = await profile(page);
  check(sameEntries(acknowledged, stored), 'the database holds every acknowledged write',
        differences(acknowledged, stored));
  return acknowledged;
}

const sameEntries = (a, b) => Object.keys(a).length === Object.keys(b).length && sameOrNewer(a, b);

// What the game read before its first frame, as key -> value.
const readAtStart = (page) => page.evaluate(() => Object.fromEntries(HerdWeb.loaded.map((e) => [e[0], e[2]])));

// Taps the object `name` where the main camera shows it.
async function tapObject(page, session, name) {
  const object = await inspect(page, name);
  const size = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return { w: canvas.width, h: canvas.height };
  });
  const at = {
    x: (object.screenX / size.w) * kPhone.width,
    y: kPhone.height - (object.screenY / size.h) * kPhone.height,
  };
  await tap(session, at);
  return `${name} at ${at.x.toFixed(0)},${at.y.toFixed(0)}`;
}

// The menu's name field, typed into as a player would: a tap, a phone keyboard's text (what an
// input method hands the page), desktop keys, Enter. Returns what each check found.
const kNameField = 'InputField';
const kTypedName = 'Zo\u00eb Ranch';
async function typeName(page, session) {
  await tapObject(page, session, kNameField);
  await waitFrames(page, 2);
  const input = () => page.evaluate(() => ({
    active: document.activeElement ? document.activeElement.id : '',
    value: (document.getElementById('herd-text') || {}).value,
  }));
  const tapped = { field: await inspect(page, kNameField), input: await input() };
  const keyboard = tapped.field.focused && tapped.input.active === 'herd-text' &&
                   tapped.input.value === tapped.field.text && tapped.field.text.length > 0;
  // Desktop keys clear the name the first visit drew, a phone keyboard types the first word and
  // desktop keys the rest.
  for (let i = 0; i < [...tapped.field.text].length; i++) await page.keyboard.press('Backspace');
  await session.send('Input.insertText', { text: 'Zo\u00eb' });
  await page.keyboard.type(' Ranch');
  await waitFrames(page, 1);
  const typed = await inspect(page, kNameField);
  // The field holds 16 characters: what it did not take is gone from the page's input too.
  await session.send('Input.insertText', { text: 'XXXXXXXXXX' });
  const full = { field: await inspect(page, kNameField), input: await input() };
  for (let i = 0; i < 7; i++) await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  await waitFrames(page, 2);
  const done = { field: await inspect(page, kNameField), input: await input() };
  return {
    keyboard: { ok: keyboard, detail: JSON.stringify(tapped) },
    typed: { ok: typed.text === kTypedName && typed.focused, detail: JSON.stringify(typed) },
    limit: {
      ok: [...full.field.text].length === 16 && full.input.value === full.field.text,
      detail: JSON.stringify(full),
    },
    done: {
      ok: !done.field.focused && done.field.text === kTypedName && done.input.active !== 'herd-text',
      detail: JSON.stringify(done),
    },
  };
}

// From the menu, a tap on "PLAY"; when a rewarded video is ready the menu first offers a bigger
// crowd for watching it, which "b_nocrowd" declines. True once the match scene runs.
async function startMatch(page, session) {
  await page.waitForFunction(() => JSON.parse(Module.ccall('herd_inspect', 'string', ['string'], ['b_play'])).found,
                             null, { timeout: kFrameTimeoutMs, polling: 100 });
  const taps = [await tapObject(page, session, 'b_play')];
  const inGame = () => inspect(page, 'Hero').then((h) => h.scene === 'game');
  const deadline = Date.now() + kFrameTimeoutMs;
  while (!(await inGame()) && Date.now() < deadline) {
    await waitGameSeconds(page, 0.5);
    const offer = await inspect(page, 'b_nocrowd');
    // The offer's button sits off screen until the offer shows.
    if (offer.found && offer.screenY > 0 && offer.screenY < 10000 && taps.length < 6)
      taps.push(await tapObject(page, session, 'b_nocrowd'));
  }
  const started = await inGame();
  return { started, detail: `${taps.join(', ')}; ${JSON.stringify(await inspect(page, 'Hero'))}` };
}

// One match on the loaded page: the waiting leader, the tap, two drags. Null when the leader was
// caught before the drags were done; otherwise what each check found.
async function playMatch(page, session) {
  // The match waits for the player: the leader stands until the first tap.
  const before = await inspect(page, 'tutorialTitle');
  const still0 = await inspect(page, 'Hero');
  await waitFrames(page, 3);
  const still1 = await inspect(page, 'Hero');
  const waiting = before.scene === 'game' && before.found && still0.found && still0.x === still1.x &&
                  still0.z === still1.z;

  // The camera looks along the field's +z from behind the leader: the screen's right is +x and
  // its top is +z. A tap starts the match and the drags follow at once, since a leader runs ahead
  // from the first tap and keeps the way it was last steered; each drag points towards the middle
  // of the field, the farther axis first, away from the field's edge.
  const base = { x: kPhone.width / 2, y: kPhone.height * 0.75 };
  const drags = [];
  const steer = async (axis, from) => {
    const sign = axis === 'x' ? (from.x < 0 ? 1 : -1) : (from.z < 0 ? 1 : -1);
    const to = axis === 'x' ? { x: base.x + 120 * sign, y: base.y } : { x: base.x, y: base.y - 120 * sign };
    const drag = await touchDrag(page, session, base, to, kTurnSeconds, kSteerSeconds);
    const along = axis === 'x' ? drag.dx : drag.dz;
    const other = axis === 'x' ? drag.dz : drag.dx;
    drags.push({
      name: axis === 'x' ? (sign > 0 ? 'to the right' : 'to the left') : (sign > 0 ? 'up the screen' : 'down the screen'),
      ok: along * sign > 1 && Math.abs(along) > 2 * Math.abs(other),
      detail: `dx ${drag.dx.toFixed(2)}, dz ${drag.dz.toFixed(2)}`,
    });
    if (drag.turned.found && drag.held.found) return drag.held;
    console.log(`the leader is gone: ${JSON.stringify(from)} -> ${JSON.stringify(drag.turned)} -> ${JSON.stringify(drag.held)}`);
    return null;
  };
  await tap(session, { x: kPhone.width / 2, y: kPhone.height * 0.7 });
  await waitFrames(page, 1);
  const first = Math.abs(still1.z) > Math.abs(still1.x) ? 'z' : 'x';
  const middle = await steer(first, still1);
  if (!middle || !(await steer(first === 'z' ? 'x' : 'z', middle))) return null;
  const after = await inspect(page, 'tutorialTitle');
  return {
    waiting,
    drags,
    started: !after.found && after.scene === 'game' && after.timeScale > 0,
    startDetail: JSON.stringify(after),
  };
}

// Opens the game on a fresh phone and waits for its menu; with `report`, checks the page, the menu
// and a second tab on the way.
async function openToMenu(url, userDataDir, report) {
  const phone = await openPhone(userDataDir);
  const { page, errors } = phone;
  const session = await phone.context.newCDPSession(page);
  await page.goto(url);
  const firstFrameMs = await waitForFirstFrame(page);
  console.log(`first frame after ${Math.round(firstFrameMs)} ms`);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, scrollable: document.documentElement.scrollHeight > innerHeight };
  });
  // The first scene opens the menu; a tap on "PLAY" starts a match.
  await page.waitForFunction(() => JSON.parse(Module.ccall('herd_inspect', 'string', ['string'], ['b_play'])).found,
                             null, { timeout: kFrameTimeoutMs, polling: 100 });
  await waitFrames(page, 5);
  if (!report) return { phone, page, errors, session, firstFrameMs };

  check(size.w === kPhone.width * kPixelRatio && size.h === kPhone.height * kPixelRatio,
        'the canvas has one pixel per device pixel', `${size.w}x${size.h}`);
  check(!size.scrollable, 'the page does not scroll');
  mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: join(shotDir, 'web-menu-390x844@3.png') });
  check(errors.length === 0, 'the page loads and shows the menu without console errors', errors.join(' | '));

  // A second tab of the game on the same profile plays nothing and says why.
  const second = await phone.context.newPage();
  await second.goto(url);
  await second.waitForFunction(() => typeof HerdWeb !== 'undefined' && (HerdWeb.storeState !== 'ok' || HerdWeb.frames > 0),
                               null, { timeout: kFirstFrameTimeoutMs, polling: 100 });
  await second.waitForTimeout(500);
  const other = await second.evaluate(() => ({
    state: HerdWeb.storeState, frames: HerdWeb.frames, writes: HerdWeb.writesSent,
    says: (document.getElementById('status') || {}).textContent || '',
  }));
  await second.close();
  check(other.state === 'in-use' && other.frames === 0 && other.writes === 0 && /another tab/.test(other.says),
        'a second tab on the same profile plays nothing and says so', JSON.stringify(other));
  return { phone, page, errors, session, firstFrameMs };
}

// Returns the phone's profile folder, for the visit after the browser restarts.
async function firstVisit(url, scratch) {
  // A rival crowd or the farmer may catch the leader before the drags are done: that is the
  // game, not a fault, so a new phone (a fresh profile, the same first menu) plays again, a few
  // times at most.
  let opened = null;
  let played = null;
  let userDataDir = '';
  for (let attempt = 1; attempt <= kMatchAttempts && !played; attempt++) {
    if (opened) {
      console.log('the leader was caught before the drags were done; a new phone plays a new match');
      await opened.phone.context.close();
    }
    userDataDir = join(scratch, `phone-${attempt}`);
    opened = await openToMenu(url, userDataDir, attempt === 1);
    // Every phone gets the name, since the last one's profile is the one read again.
    const named = await typeName(opened.page, opened.session);
    if (attempt === 1) {
      check(named.keyboard.ok, 'a tap on the name field brings up the keyboard', named.keyboard.detail);
      check(named.typed.ok, "a phone keyboard's text and desktop keys reach the name field", named.typed.detail);
      check(named.limit.ok, 'the name field keeps its length limit, the page\'s input shows what it kept',
            named.limit.detail);
      check(named.done.ok, 'Enter lets the name field go, with the keyboard', named.done.detail);
      await opened.page.screenshot({ path: join(shotDir, 'web-menu-name-390x844@3.png') });
    }
    const menu = await startMatch(opened.page, opened.session);
    if (attempt === 1 || !menu.started) check(menu.started, 'a tap on "PLAY" in the menu starts a match', menu.detail);
    if (!menu.started) break;
    played = await playMatch(opened.page, opened.session);
  }
  const { phone, page, errors } = opened;
  try {
    if (!played) {
      check(false, 'a match lasts long enough to steer', `the leader was caught ${kMatchAttempts} times`);
    } else {
      check(played.waiting, 'the match waits with "TAP TO START", the leader standing');
      for (const drag of played.drags) check(drag.ok, `a drag ${drag.name} steers the leader that way`, drag.detail);
      check(played.started, 'the tap started the match', played.startDetail);
    }

    const sound = await page.evaluate(() => ({
      state: HerdWeb.audio && HerdWeb.audio.ctx.state, blocks: HerdWeb.audioBlocks, peak: HerdWeb.audioPeak,
    }));
    check(sound.state === 'running' && sound.blocks > 0 && sound.peak > 0.001,
          'the first touch lets the sound play, and the game is heard', JSON.stringify(sound));

    // The tab goes to the background (as the browser reports it: document.hidden and the
    // visibilitychange event), then comes back.
    const setHidden = (hidden) =>
      page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    const hidden0 = await inspect(page, 'Hero');
    await page.waitForTimeout(1000);  // a hidden game runs no frames to count
    const hidden1 = await inspect(page, 'Hero');
    const audioHidden = await page.evaluate(() => HerdWeb.audio.ctx.state);
    check(hidden1.timeScale === 0 && hidden1.time === hidden0.time && hidden1.x === hidden0.x && audioHidden !== 'running',
          'a hidden tab pauses the game and its sound', `${JSON.stringify(hidden1)}, sound ${audioHidden}`);
    await setHidden(false);
    await waitFrames(page, 3);
    const shown = await inspect(page, 'Hero');
    check(shown.timeScale > 0 && shown.time > hidden1.time, 'the game goes on when the tab shows again',
          JSON.stringify(shown));

    // Phones take the GL context away at times (another app needs the GPU): the game builds its
    // GL objects again when the browser gives it back, and draws on.
    const lost = await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      const lose = gl && gl.getExtension('WEBGL_lose_context');
      if (!lose) return false;
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 300);
      return true;
    });
    await page.waitForTimeout(1000);
    await waitFrames(page, 5);
    const lostShot = countColours(await page.screenshot());
    check(lost && lostShot >= kMinColours && errors.length === 0,
          'after the GL context is lost and given back the game draws on', `${lostShot} colours`);

    mkdirSync(shotDir, { recursive: true });
    const shotPath = join(shotDir, 'web-match-390x844@3.png');
    const shot = await page.screenshot({ path: shotPath });
    const colours = countColours(shot);
    check(existsSync(shotPath) && colours >= kMinColours, 'a screenshot of the match has hundreds of colours',
          `${colours} colours in ${shotPath}`);

    const origin = new URL(url).origin;
    const fetches = await page.evaluate(() => HerdWeb.fetches);
    check(fetches.some((f) => f.url.startsWith(origin) && f.completed && f.status === 200),
          "the connectivity probe reaches the page's own server through fetch()", JSON.stringify(fetches));

    // Analytics events: a JSON line each on the console and a record each in the database.
    const events = await page.evaluate(
      () =>
        new Promise((done) => {
          const open = indexedDB.open('herdrush');
          open.onsuccess = () => {
            const request = open.result.transaction('events').objectStore('events').getAll();
            request.onsuccess = () => {
              open.result.close();
              done(request.result);
            };
          };
        }),
    );
    const consoleEvents = phone.lines.filter((l) => l.startsWith('log: ANALYTICS: {"name": '));
    const parsed = events.map((e) => { try { return JSON.parse(e).name; } catch { return null; } });
    check(events.length > 0 && consoleEvents.length >= events.length && parsed.every((n) => typeof n === 'string'),
          'analytics events go to the console and the database as JSON lines',
          `${events.length} stored, ${consoleEvents.length} on the console, first ${parsed[0]}`);

    const written = await settledProfile(page);
    check(Object.keys(written).length > 0, 'the first visit wrote the profile', `${Object.keys(written).length} entries`);

    await page.reload();
    await waitForFirstFrame(page);
    const reloaded = await readAtStart(page);
    check(sameEntries(written, reloaded), 'after a reload the game reads every acknowledged write of the first visit',
          differences(written, reloaded));
    check(reloaded.Nickname === kTypedName, 'the typed name is in the profile after a reload',
          JSON.stringify(reloaded.Nickname));
    const final = await settledProfile(page);
    check(errors.length === 0, 'no console errors over the visit', errors.join(' | '));
    return { written: final, userDataDir };
  } finally {
    await phone.context.close();
  }
}

// The phone restarts its browser, now set to Arabic.
const kArabicHint = '\u0627\u0646\u0642\u0631 \u0644\u062a\u063a\u064a\u064a\u0631 \u0627\u0633\u0645\u0643';
async function secondVisit(url, userDataDir, written) {
  const phone = await openPhone(userDataDir, 'ar-EG');
  try {
    await phone.page.goto(url);
    await waitForFirstFrame(phone.page);
    const again = await readAtStart(phone.page);
    check(sameEntries(written, again), 'after the browser restarts the game reads every acknowledged write',
          differences(written, again));
    await phone.page.waitForFunction(
      () => JSON.parse(Module.ccall('herd_inspect', 'string', ['string'], ['b_play'])).found, null,
      { timeout: kFrameTimeoutMs, polling: 100 });
    await waitFrames(phone.page, 5);
    const hint = await inspect(phone.page, 'nameHint');
    const shot = await phone.page.screenshot({ path: join(shotDir, 'web-menu-ar-390x844@3.png') });
    check(hint.text === kArabicHint && countColours(shot) >= kMinColours,
          'a browser set to Arabic gets the menu in Arabic', JSON.stringify(hint));
    check(phone.errors.length === 0, 'the second visit has no console errors', phone.errors.join(' | '));
  } finally {
    await phone.context.close();
  }
}

// A profile record that is none of ours: the game starts, empty, says so, and keeps the record.
async function damagedVisit(url, userDataDir) {
  const phone = await openPhone(userDataDir);
  const { page, errors } = phone;
  try {
    await page.goto(`${url}blank.txt`);
    await page.evaluate(
      () =>
        new Promise((done, fail) => {
          const open = indexedDB.open('herdrush', 1);
          open.onupgradeneeded = () => {
            open.result.createObjectStore('profile');
            open.result.createObjectStore('events', { autoIncrement: true });
            open.result.createObjectStore('aside', { autoIncrement: true });
          };
          open.onerror = () => fail(open.error);
          open.onsuccess = () => {
            const tx = open.result.transaction('profile', 'readwrite');
            tx.objectStore('profile').put({ t: 'i', v: 4321 }, 'Gold');
            tx.objectStore('profile').put('garbage', 'NickName');
            tx.oncomplete = () => {
              open.result.close();
              done();
            };
          };
        }),
    );
    errors.length = 0;  // the set-up page's own noise
    await page.goto(url);
    await waitForFirstFrame(page);
    await waitFrames(page, 10);
    const said = errors.some((e) => e.startsWith('STORE:') && e.includes('damaged'));
    check(said, 'a damaged profile is reported on the console', errors.join(' | ') || 'nothing said');
    const aside = await page.evaluate(
      () =>
        new Promise((done) => {
          const open = indexedDB.open('herdrush');
          open.onsuccess = () => {
            const request = open.result.transaction('aside').objectStore('aside').getAll();
            request.onsuccess = () => done(request.result);
          };
        }),
    );
    const kept = aside.length === 1 && aside[0].values.some((v) => v === 'garbage') &&
                 aside[0].values.some((v) => v && v.v === 4321);
    check(kept, 'the damaged records are kept aside', JSON.stringify(aside).slice(0, 200));
    const now = await profile(page);
    check(now.Gold !== 4321, 'the game starts from an empty profile', `Gold ${now.Gold}`);
    const frames = (await inspect(page, 'Hero')).frames;
    check(frames > 0 && errors.filter((e) => !e.startsWith('STORE:')).length === 0,
          'the game runs on after the damaged profile', `${frames} frames`);
  } finally {
    await phone.context.close();
  }
}

async function main() {
  if (!existsSync(join(buildDir, 'index.html'))) throw new Error(`no build in ${buildDir} (make web)`);
  writeFileSync(join(buildDir, 'blank.txt'), 'a page of the same origin for the test to set things up on\n');
  const { server, url } = await startServer(buildDir, 0);
  const scratch = mkdtempSync(join(tmpdir(), 'herdrush-web-test-'));
  try {
    console.log(`serving ${buildDir} at ${url}`);
    const { written, userDataDir } = await firstVisit(url, scratch);
    await secondVisit(url, userDataDir, written);
    await damagedVisit(url, join(scratch, 'damaged'));
  } finally {
    server.close();
    server.closeAllConnections?.();
    rmSync(scratch, { recursive: true, force: true });
    rmSync(join(buildDir, 'blank.txt'), { force: true });
  }
}

const watchdog = setTimeout(() => {
  check(false, 'the web test finished in time', `stopped after ${kWatchdogMs / 1000} s`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(1);
}, kWatchdogMs);
try {
  await main();
} catch (error) {
  check(false, 'the web test ran to its end', error.stack || String(error));
}
clearTimeout(watchdog);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
