// The page in headless Chromium, served from 127.0.0.1: the demo level
// draws, a tap opens a view, a save survives a reload, a host message
// reaches the embedding page, a game level's scene is fetched and played, a
// drawing lock's textured line changes with its animator, and a scene that
// cannot be found or loaded says so on the page.
//   node page_test.js <page folder> <output folder>
// Exits 77 (skipped) only when Chromium or playwright-core is missing.
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, kChromiumArgs} = require('./page_server.js');

const [pageDir, outDir] = process.argv.slice(2);
const chromiumPath = process.env.ER_CHROMIUM || '/usr/bin/chromium';
let playwright;
try {
  playwright = require('playwright-core');
} catch (e) {
  console.log('SKIPPED: playwright-core is not installed (tools/install-deps.sh installs it)');
  process.exit(77);
}
if (!fs.existsSync(chromiumPath)) {
  console.log('SKIPPED: no Chromium at ' + chromiumPath + ' (Debian package chromium)');
  process.exit(77);
}
fs.mkdirSync(outDir, {recursive: true});
// The sounds the page packs (content/sounds).
const kSounds = fs.readdirSync(path.join(__dirname, '..', '..', 'content', 'sounds')).filter(n => /\.(wav|ogg)$/i.test(n)).length;

const results = {passed: 0, failed: 0};
async function check(name, body) {
  try {
    await body();
    results.passed++;
    console.log('[ PASS ] ' + name);
  } catch (e) {
    results.failed++;
    console.log('[ FAIL ] ' + name + ': ' + (e && e.stack ? e.stack : e));
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

// Distinct colours in the canvas, read through a 2D canvas.
function countColours() {
  const c = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = c.width;
  copy.height = c.height;
  const g = copy.getContext('2d');
  g.drawImage(c, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
  return seen.size;
}

function tenFrames() {
  return new Promise(r => { let n = 0; (function f() { ++n < 10 ? requestAnimationFrame(f) : r(); })(); });
}

async function started(frame) {
  await frame.waitForFunction(() => window.Module && Module.erStarted, null, {timeout: 20000});
  await frame.evaluate(tenFrames);
}

// fn(arg) run in the page without counting as the player's input (the
// page's evaluate counts, and would let sound start before any tap).
async function quietly(cdp, fn, arg) {
  const r = await cdp.send('Runtime.evaluate', {expression: '(' + fn + ')(' + JSON.stringify(arg) + ')', awaitPromise: true,
                                                 returnByValue: true, userGesture: false});
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + ' ' + JSON.stringify(r.exceptionDetails.exception));
  return r.result.value;
}

async function startedQuietly(cdp) {
  for (const t0 = Date.now(); !(await quietly(cdp, () => !!(window.Module && Module.erStarted)));) {
    if (Date.now() - t0 > 20000) throw new Error('the game did not start');
    await new Promise(r => setTimeout(r, 50));
  }
  await quietly(cdp, tenFrames);
}

async function shown(frame, path) {
  return (await frame.evaluate(p => Module.ccall('er_web_shown', 'number', ['string'], [p]), path)) === 1;
}

// Waits (up to 15 s) until the object at `path` is shown, or with `want` false hidden:
// a loaded machine draws the page's frames slowly.
async function until(frame, path, want = true) {
  for (const t0 = Date.now(); (await shown(frame, path)) !== want;) {
    if (Date.now() - t0 > 15000) throw new Error(path + (want ? ' is not shown' : ' is still shown'));
    await new Promise(r => setTimeout(r, 50));
  }
}

// From the title page into the first room: Play, over saved progress the
// warning's Start again, Start on the instructions page (a view scene's
// preview room has none), and Skip on the opening story when the level has one.
async function play(page, frame, {instructions = true, overSavedProgress = false} = {}) {
  await tap(page, 640, 350);  // Play
  if (overSavedProgress) {
    await until(frame, 'Canvas/Title/Play_Page/Alert');
    await tap(page, 790, 460);  // Start again
  }
  if (instructions) {
    await until(frame, 'Canvas/Title/inst');
    await tap(page, 640, 490);  // Start
  }
  await until(frame, 'Canvas/Title', false);
  await frame.evaluate(tenFrames);  // the story opens as the level starts
  if (await shown(frame, 'Canvas/popups/intro')) {
    await tap(page, 460, 569);  // Skip
    await until(frame, 'Canvas/popups/intro', false);
  }
  await until(frame, 'Canvas/Bg1');
}

async function tap(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(100);
  await page.mouse.up();
  await page.waitForTimeout(600);
}

// What reaches WebAudio, seen through the page's own audio objects: every
// context made, every buffer decoded, every buffer source started (its
// length and whether its context was running).
function watchSound() {
  window.erSound = {contexts: [], decoded: 0, started: []};
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...a) {
      super(...a);
      window.erSound.contexts.push(this);
    }
  };
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (bytes, ok, fail) {
    return decode.call(this, bytes, b => { window.erSound.decoded++; if (ok) ok(b); }, fail);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...a) {
    window.erSound.started.push({seconds: this.buffer ? this.buffer.duration : 0, loop: this.loop});
    return start.apply(this, a);
  };
}

(async () => {
  const server = await serve(pageDir);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    args: kChromiumArgs,
  });
  const errors = [];
  const context = await browser.newContext({viewport: {width: 1280, height: 640}});
  await context.addInitScript(watchSound);
  const page = await context.newPage();
  const consoleLog = fs.createWriteStream(path.join(outDir, 'console.log'));
  page.on('console', m => {
    consoleLog.write(m.type() + ': ' + m.text() + '\n');
    if (m.type() === 'error' || /\[error\]/.test(m.text())) errors.push(m.text());
  });
  page.on('pageerror', e => errors.push(String(e)));

  await check('the demo level draws its title page', async () => {
    const cdp = await context.newCDPSession(page);
    await page.goto(base + '/index.html');
    await startedQuietly(cdp);
    const ms = await quietly(cdp, () => Module.erTitleDrawnMs);
    console.log('page load to the title page drawn: ' + Math.round(ms) + ' ms from navigation');
    await page.screenshot({path: path.join(outDir, 'title.png')});
    const colours = await quietly(cdp, countColours);
    expect(colours > 8, 'the canvas shows ' + colours + ' colours');
    expect(errors.length === 0, 'errors: ' + errors.join(' | '));
    // The browser's autoplay rule: no sound before the player's first tap.
    const states = await quietly(cdp, () => window.erSound.contexts.map(c => c.state));
    expect(states.length === 1 && states[0] === 'suspended', 'audio contexts at the title: ' + states.join(', '));
    // The content's sounds are decoded as the game starts, before a clip is played.
    for (const t0 = Date.now(); (await quietly(cdp, () => window.erSound.decoded)) < kSounds;) {
      if (Date.now() - t0 > 5000) throw new Error((await quietly(cdp, () => window.erSound.decoded)) + ' sounds decoded');
      await new Promise(r => setTimeout(r, 50));
    }
  });

    await check('a tap on Play enters the room and a tap on the cabinet opens its view', async () => {
    await play(page, page);
    await page.screenshot({path: path.join(outDir, 'room.png')});
    const room = await page.screenshot();
    await tap(page, 890, 370);  // the cabinet
    await until(page, 'Canvas/zoom_container/zoom1');
    await page.evaluate(tenFrames);
    await page.screenshot({path: path.join(outDir, 'view.png')});
    const view = await page.screenshot();
    expect(!room.equals(view), 'the picture did not change');
  });

  await check('the level\'s sounds reach WebAudio once the player has tapped', async () => {
    const sound = await page.evaluate(() => ({
      contexts: window.erSound.contexts.map(c => c.state),
      decoded: window.erSound.decoded,
      started: window.erSound.started,
    }));
    expect(sound.contexts.length === 1 && sound.contexts[0] === 'running', 'audio contexts: ' + sound.contexts.join(', '));
    // Each clip decoded once (at the start), though the level played them since.
    expect(sound.decoded === kSounds, sound.decoded + ' of ' + kSounds + ' sounds decoded');
    // The room's looped music and the tap's click.
    expect(sound.started.some(s => s.loop && s.seconds > 1), 'no looped music: ' + JSON.stringify(sound.started));
    expect(sound.started.some(s => !s.loop && s.seconds > 0),
           'one-shots started: ' + JSON.stringify(sound.started));
  });

  await check('a save survives a reload of the page: Resume goes back to the second room', async () => {
    await tap(page, 1225, 58);  // the view's close button
    await tap(page, 1225, 320);  // the right arrow
    await until(page, 'Canvas/Bg2');
    await page.waitForFunction(() => (Module.erSynced || 0) > 0 && !Module.erSyncing, null, {timeout: 10000});
    await page.reload();
    await started(page);
    expect(await shown(page, 'Canvas/Title/Play_Page/Resume'), 'no Resume on the title page');
    await tap(page, 640, 440);  // Resume
    await until(page, 'Canvas/Bg2');
    await page.screenshot({path: path.join(outDir, 'resumed.png')});
    expect(await shown(page, 'Canvas/Bg2') && !(await shown(page, 'Canvas/Bg1')), 'not back in the second room');
  });

  await check('the embedding page gets the level\'s messages and its calls reach the level', async () => {
    await page.goto(base + '/embed.html');
    const frame = page.frame({url: /index\.html/});
    await started(frame);
    // A new game over the level's saved progress: a warning first, then the instructions.
    await play(page, frame, {overSavedProgress: true});
    await tap(page, 890, 370);  // the cabinet
    await until(frame, 'Canvas/zoom_container/zoom1');
    expect(await frame.evaluate(() => window.erHostCall('android_Coin_update', '500')) === 1, 'the coin call was refused');
    await tap(page, 40, 70);  // skip, paid with those coins
    await page.waitForFunction(() => window.received.some(m => m && m.type === 'Chapter_Game' && m.name === 'zoom_solved'),
                               null, {timeout: 15000});
    const names = await page.evaluate(() => window.received.map(m => m.name));
    expect(names.includes('game_progress'), 'no game_progress among ' + names.join(', '));
  });

  // A page of its own (an empty save folder), and the errors it logs.
  async function freshPage(url) {
    const ctx = await browser.newContext({viewport: {width: 1280, height: 640}});
    const p = await ctx.newPage();
    const logged = [], fetched = [];
    p.on('console', m => {
      consoleLog.write(m.type() + ': ' + m.text() + '\n');
      if (m.type() === 'error' || /\[error\]/.test(m.text())) logged.push(m.text());
    });
    p.on('pageerror', e => logged.push(String(e)));
    p.on('request', r => fetched.push(new URL(r.url()).pathname));
    await p.goto(base + url);
    return {ctx, p, logged, fetched};
  }

  await check('a game level\'s scene is fetched with its pictures: Play, then the cabinet opens its view', async () => {
    const {ctx, p, logged, fetched} = await freshPage('/index.html?scene=/content/scenes/lighthouse_L1.json');
    await started(p);
    // Its photograph is not in the first download; the demo's pictures are not fetched again.
    expect(fetched.includes('/content/pictures/photo_5_3_g2_l1.png'), 'fetched: ' + fetched.join(', '));
    expect(!fetched.includes('/content/pictures/cabinet_closed.png'), 'a packaged picture was fetched again');
    await p.screenshot({path: path.join(outDir, 'lighthouse_title.png')});
    expect(await shown(p, 'Canvas/Title/Play_Page/Play'), 'no Play on the title page');
    await play(p, p);
    const room = await p.screenshot({path: path.join(outDir, 'lighthouse_room.png')});
    await tap(p, 890, 370);  // the photograph cabinet
    await until(p, 'Canvas/zoom_container/zoom1/board');
    await p.evaluate(tenFrames);
    const view = await p.screenshot({path: path.join(outDir, 'lighthouse_view.png')});
    expect(!room.equals(view), 'the picture did not change');
    expect(await p.evaluate(countColours) > 8, 'the view is not drawn');
    expect(logged.length === 0, 'errors: ' + logged.join(' | '));
    await ctx.close();
  });

  await check('a drawing lock\'s stroke shows its line\'s textures in turn, where the line is', async () => {
    const {ctx, p, logged} = await freshPage('/index.html?scene=/content/scenes/views/Pattern_Lock_G5_L15.json');
    await started(p);
    await play(p, p, {instructions: false});
    await tap(p, 890, 370);  // the cabinet with the lock
    await until(p, 'Canvas/zoom_container/zoom1/board');
    // A stroke from the first dot held over the second: the first dot's line runs between them.
    const from = {x: 640 - 60, y: 320 - 190}, to = {x: 640 + 88.5, y: 320 - 128.5};
    const dots = 'Canvas/zoom_container/zoom1/board/';
    await p.mouse.move(from.x, from.y);
    await p.mouse.down();
    await until(p, dots + 'b1/circle');
    for (let i = 1; i <= 5; ++i) {
      await p.waitForTimeout(50);
      await p.mouse.move(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
    }
    await until(p, dots + 'b2/circle');
    await p.evaluate(tenFrames);
    // The line's box (its width around the segment), and the board around it.
    const margin = 30;
    const box = {x: Math.min(from.x, to.x) - margin, y: Math.min(from.y, to.y) - margin,
                 width: Math.abs(to.x - from.x) + 2 * margin, height: Math.abs(to.y - from.y) + 2 * margin};
    const board = {x: 300, y: 60, width: 700, height: 520};
    const shots = [];
    for (let i = 0; i < 8; ++i) {
      shots.push({line: await p.screenshot({clip: box}), board: await p.screenshot({clip: board})});
      await p.waitForTimeout(150);
    }
    await p.screenshot({path: path.join(outDir, 'pattern_lock_stroke.png')});
    await p.mouse.up();
    const lineChanged = shots.some(s => !s.line.equals(shots[0].line));
    expect(lineChanged, 'the line looked the same in ' + shots.length + ' shots over a second');
    // Elsewhere on the board nothing changes but the line: its box blanked in each shot.
    const boards = await p.evaluate(async ([pngs, box, board]) => {
      const out = [];
      for (const b64 of pngs) {
        const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
        const c = new OffscreenCanvas(img.width, img.height), g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        g.clearRect(box.x - board.x, box.y - board.y, box.width, box.height);
        out.push(Array.from(g.getImageData(0, 0, img.width, img.height).data).join());
      }
      return out;
    }, [shots.map(s => s.board.toString('base64')), box, board]);
    expect(boards.every(b => b === boards[0]), 'the board changed outside the line');
    expect(logged.length === 0, 'errors: ' + logged.join(' | '));
    await ctx.close();
  });

  await check('a scene that cannot be found or loaded says so on the page', async () => {
    const cases = [
      ['/content/scenes/nowhere.json', 'The scene /content/scenes/nowhere.json was not found.'],
      ['/content/../secret.json', 'The scene /content/../secret.json was not found.'],
      ['/content/scenes/cut_short.json', 'The scene /content/scenes/cut_short.json could not be loaded.'],
      ['/content/scenes/not_a_scene.json', 'The scene /content/scenes/not_a_scene.json could not be loaded.'],
    ];
    for (const [scene, text] of cases) {
      const {ctx, p} = await freshPage('/index.html?scene=' + encodeURIComponent(scene));
      await p.waitForFunction(() => getComputedStyle(document.getElementById('message')).display !== 'none', null,
                              {timeout: 20000});
      const shows = await p.evaluate(() => ({text: document.getElementById('message').textContent,
                                             canvas: getComputedStyle(document.getElementById('canvas')).display}));
      expect(shows.text === text, scene + ': the page says "' + shows.text + '"');
      expect(shows.canvas === 'none', scene + ': the black canvas is still shown');
      expect(!(await p.evaluate(() => !!Module.erStarted)), scene + ': the game started');
      await ctx.close();
    }
  });

  await browser.close();
  server.close();
  console.log(results.passed + ' passed, ' + results.failed + ' failed');
  process.exit(results.failed ? 1 : 0);
})().catch(e => {
  console.log('[ FAIL ] ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
