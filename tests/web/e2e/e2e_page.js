// The page in headless Chromium, Debian's own browser driven over its
// DevTools protocol with puppeteer-core (no browser of its own is fetched),
// played with real key events and checked from the canvas's pixels:
//   - the splash screen: its size and place, the built-in picture, the line
//     of text in its colour, other keys leaving it, and what closes it:
//     Space, Enter, Escape, a click, or its timer after three seconds;
//   - the title screen in the canvas, against the golden frames;
//   - the keys the game reads stay in the page, other keys do not;
//   - Enter starts a game, holding Left walks into a room;
//   - wide, tall and doubled viewports: black bars, the frame in between,
//     whole pixels doubled;
//   - the audio graph at 22050 Hz, silent on the title, sounding once a game
//     starts;
//   - Escape: no more frames, the sound closed, the page's closing line;
//     Enter or a click there plays again in place, with no splash screen;
//   - every page served under the strict content security policy the
//     README documents, with no violation;
//   - on a screen of twice the pixel density: the canvas in device pixels,
//     shown pixel for pixel, and the sound waiting for the first key;
//   - the splash screen fitted into viewports of every shape;
//   - a phone and a tablet with touch only: the controls after the first
//     touch, their size and place, start, the pad, two fingers at once, a
//     finger sliding off, full screen from its control and back, each
//     control against its key on the keyboard;
//   - a page hidden behind another tab: its sound suspended, and resumed;
//   - the page opened from file:// says it must be served;
//   - ?record: a game played, offered for download after Escape as
//     korvandel-YYYYMMDD-HHMMSS.kvr, which the native kvreplay --check
//     passes; ?play= plays it back from the site, and ends on the title;
//   - the comforts: a gamepad (a stand-in for navigator.getGamepads) starts
//     a game and walks, F1 holds the frame still and lets it go on, F11
//     puts the page in full screen and back, and the browser's own way
//     out of it leaves the game running.
//
//   node e2e_page.js SITE_DIR SOURCE_DIR OUT_DIR [NATIVE_BUILD_DIR]
//
// Screenshots of each step are left in OUT_DIR. The browser is `chromium`
// on the PATH, or the one KV_CHROMIUM names.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [siteDir, sourceDir, outDir, nativeDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node e2e_page.js SITE_DIR SOURCE_DIR OUT_DIR');
  process.exit(2);
}

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.error('puppeteer-core is not installed: npm ci --prefix ' + __dirname +
                ' (./dev.sh web-test does it)');
  process.exit(2);
}
const { serve } = require(path.join(sourceDir, 'tools', 'kvserve', 'kvserve.js'));

function findChromium() {
  if (process.env.KV_CHROMIUM) return process.env.KV_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch (e) {
    return '';
  }
}


const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) {
    ++passed;
    console.log('ok      ' + name);
  } else {
    ++failed;
    console.log('FAILED  ' + name + (detail === undefined ? '' : ': ' + detail));
  }
}

// Polls AProbe (an async function) until it returns true or ATimeout ms have
// passed; returns its last answer. The wait is for an event, not a time.
async function until(probe, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const answer = await probe();
    if (answer === true || Date.now() > end) return answer;
    await sleep(50);
  }
}

function launchArgs(extra) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                ...extra];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Installed in the page before its own scripts: counts of animation frames
// and the game time they make (each frame's step, at most the game's
// longest, 50 ms: a starved page plays slower), a tap behind every node that feeds a context's speakers (the samples
// that reach them), and every key going down with whether the page's
// default was kept from it.
function instrument() {
  const probe = (window.__kv = { frames: 0, gameMs: 0, keys: [], contexts: [], taps: [],
                                 violations: [] });
  document.addEventListener('securitypolicyviolation',
                            (e) => probe.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  // When the splash screen came and went, by the page's own clock: a test
  // that polls from outside sees both late on a busy machine.
  new MutationObserver(() => {
    const shown = !!document.getElementById('splash');
    if (shown && probe.splashShown === undefined) probe.splashShown = performance.now();
    if (!shown && probe.splashShown !== undefined && probe.splashGone === undefined) {
      probe.splashGone = performance.now();
    }
  }).observe(document, { childList: true, subtree: true });
  const raf = window.requestAnimationFrame.bind(window);
  let last;
  window.requestAnimationFrame = (callback) => raf((time) => {
    if (last !== undefined) probe.gameMs += Math.min(time - last, 50);
    last = time;
    ++probe.frames;
    callback(time);
  });
  window.addEventListener('keydown', (e) => probe.keys.push([e.key, e.defaultPrevented]));
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode && !this.__kvTap) {
      const context = this.context;
      const tap = context.createScriptProcessor(512, 1, 1);
      tap.__kvTap = true;
      const seen = { context, samples: 0, nonZero: 0, peak: 0 };
      tap.onaudioprocess = (event) => {
        const input = event.inputBuffer.getChannelData(0);
        for (let i = 0; i < input.length; ++i) {
          if (input[i] !== 0) ++seen.nonZero;
          seen.peak = Math.max(seen.peak, Math.abs(input[i]));
        }
        seen.samples += input.length;
        event.outputBuffer.getChannelData(0).fill(0);
      };
      connect.call(this, tap);
      connect.call(tap, context.destination);
      probe.contexts.push(context);
      probe.taps.push(seen);
    }
    return result;
  };
}

async function audio(page) {
  return page.evaluate(() => {
    // The newest context: a game played again has a new one.
    const t = window.__kv.taps[window.__kv.taps.length - 1];
    const c = window.__kv.contexts[window.__kv.contexts.length - 1];
    return t ? { rate: c.sampleRate, state: c.state, samples: t.samples, nonZero: t.nonZero,
                 peak: t.peak, count: window.__kv.contexts.length }
             : { count: 0 };
  });
}

async function canvasSize(page) {
  return page.evaluate(() => ({
    width: Module.canvas.width, height: Module.canvas.height,
    cssWidth: Module.canvas.clientWidth, cssHeight: Module.canvas.clientHeight,
    ratio: devicePixelRatio,
  }));
}

// Pixels of the canvas that differ from rows AY0..AY1-1 of the golden frame
// ANAME as the game puts it into a canvas of any size: scaled with its shape
// kept, centred, each canvas pixel taking the frame's pixel under its centre
// (at 1024 by 768 a plain copy). -1 for an empty canvas.
async function differsFromGolden(page, name, y0, y1) {
  const png = fs.readFileSync(path.join(sourceDir, 'tests', 'golden', name + '.png'));
  return page.evaluate(async (b64, name, y0, y1) => {
    const golden = (window.__kvGolden = window.__kvGolden || {});
    if (!golden[name]) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + b64;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      golden[name] = g.getImageData(0, 0, c.width, c.height);
    }
    const want = golden[name];
    const W = Module.canvas.width, H = Module.canvas.height;
    if (W <= 0 || H <= 0 || Module.canvas.hidden) return -1;
    const even = (x) => (Math.abs(x % 1) === 0.5 ? 2 * Math.round(x / 2) : Math.round(x));
    const s = Math.min(W / want.width, H / want.height);
    const ox = (W - want.width * s) / 2, oy = (H - want.height * s) / 2;
    const left = even(ox), top = even(oy);
    const right = even(ox + want.width * s), bottom = even(oy + want.height * s);
    const got = Module.canvas.getContext('2d').getImageData(0, 0, W, H).data;
    let differ = 0;
    for (let y = top; y < bottom; ++y) {
      const row = Math.floor(((2 * (y - top) + 1) * want.height) / (2 * (bottom - top)));
      if (row < y0 || row >= y1) continue;
      for (let x = left; x < right; ++x) {
        const col = Math.floor(((2 * (x - left) + 1) * want.width) / (2 * (right - left)));
        const i = (y * W + x) * 4, j = (row * want.width + col) * 4;
        if (got[i] !== want.data[j] || got[i + 1] !== want.data[j + 1] ||
            got[i + 2] !== want.data[j + 2]) {
          ++differ;
        }
      }
    }
    return differ;
  }, png.toString('base64'), name, y0, y1);
}

// What the canvas shows around the frame's place R: lit pixels outside it
// (the bars must be black), the share of lit pixels inside it, and blocks of
// 2 by 2 inside it that are not one colour.
async function bars(page, r) {
  return page.evaluate((r) => {
    const c = Module.canvas;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let litOutside = 0, litInside = 0, split = 0;
    const at = (x, y) => (y * c.width + x) * 4;
    const lit = (i) => d[i] !== 0 || d[i + 1] !== 0 || d[i + 2] !== 0;
    const same = (i, j) => d[i] === d[j] && d[i + 1] === d[j + 1] && d[i + 2] === d[j + 2];
    for (let y = 0; y < c.height; ++y) {
      for (let x = 0; x < c.width; ++x) {
        const inside = x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
        if (lit(at(x, y))) inside ? ++litInside : ++litOutside;
      }
    }
    for (let y = r[1]; y + 1 < r[3]; y += 2) {
      for (let x = r[0]; x + 1 < r[2]; x += 2) {
        const i = at(x, y);
        if (!same(i, at(x + 1, y)) || !same(i, at(x, y + 1)) || !same(i, at(x + 1, y + 1))) ++split;
      }
    }
    return { width: c.width, height: c.height, litOutside,
             litInside: litInside / ((r[2] - r[0]) * (r[3] - r[1])), split };
  }, r);
}

// The splash screen as shown: its box on the page, the pixels of the line
// of text (in its colour, looked for in the dark band at the bottom), and
// how far the picture's blocks are from the built-in picture's, scaled.
async function splash(page) {
  const png = fs.readFileSync(path.join(sourceDir, 'assets', 'splash.png'));
  return page.evaluate(async (b64) => {
    const box = document.getElementById('splash');
    if (!box) return null;
    const r = box.getBoundingClientRect();
    // Device pixels of the box to a pixel of the 960 by 540 window.
    const scale = box.width / 960;
    const shown = box.getContext('2d').getImageData(0, 0, box.width, box.height).data;
    const at = (x, y) => (Math.floor(y * scale) * box.width + Math.floor(x * scale)) * 4;
    let count = 0, minX = 1e9, maxX = -1, minY = 1e9, maxY = -1;
    for (let y = 460; y < 540; ++y) {
      for (let x = 0; x < 960; ++x) {
        const i = at(x, y);
        if (Math.abs(shown[i] - 0x5a) > 30 || Math.abs(shown[i + 1] - 0xf5) > 30 ||
            Math.abs(shown[i + 2] - 0xff) > 30) continue;
        ++count;
        minX = Math.min(minX, x), maxX = Math.max(maxX, x);
        minY = Math.min(minY, y), maxY = Math.max(maxY, y);
      }
    }
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = 960;
    c.height = 540;
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(image, 0, 0, 960, 540);
    const want = g.getImageData(0, 0, 960, 540).data;
    const average = (d, w, s, x0, y0, x1, y1) => {
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          const i = (Math.floor(y * s) * w + Math.floor(x * s)) * 4;
          sum[0] += d[i], sum[1] += d[i + 1], sum[2] += d[i + 2];
        }
      }
      return sum.map((v) => v / ((x1 - x0) * (y1 - y0)));
    };
    let picture = 0;
    for (const [x0, y0, x1, y1] of [[0, 0, 960, 480], [0, 0, 60, 60], [900, 0, 960, 60],
                                    [400, 100, 560, 300]]) {
      const a = average(shown, box.width, scale, x0, y0, x1, y1);
      const b = average(want, 960, 1, x0, y0, x1, y1);
      picture = Math.max(picture, ...a.map((v, i) => Math.abs(v - b[i])));
    }
    return { left: r.left, top: r.top, width: r.width, height: r.height, count, minX, maxX, minY,
             maxY, picture, gameShown: !Module.canvas.hidden, title: document.title,
             pixels: [box.width, box.height] };
  }, png.toString('base64'));
}

async function splashGone(page, timeout) {
  return until(() => page.evaluate(() => !document.getElementById('splash') &&
                                         !Module.canvas.hidden), timeout);
}

async function hold(page, key, ms = 150) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// Until the page has run two more frames: the game reads its keys (and
// the touch controls) once a frame, and on a busy machine a frame can take
// longer than a press.
// frames() reads the count; page.evaluate's way by default.
async function twoFrames(page, frames = () => page.evaluate(() => window.__kv.frames)) {
  const before = await frames();
  await until(async () => (await frames()) >= before + 2, 10000);
}

// Held until the game has seen it, then let go until the game has seen
// that too: a key let go and pressed again between two of its frames would
// be one press held on, and a press the game acts on only when it begins
// (F11's, F1's) would do nothing.
async function holdSeen(page, key) {
  await page.keyboard.down(key);
  await twoFrames(page);
  await page.keyboard.up(key);
  await twoFrames(page);
}

// Until the game has played AMs of its own time: a path walked by holding
// keys is the same on a busy machine, where frames come late.
async function gameTime(page, ms) {
  const before = await page.evaluate(() => window.__kv.gameMs);
  await until(async () => (await page.evaluate(() => window.__kv.gameMs)) >= before + ms, 60000);
}

// Held for AMs of the game's time.
async function holdGame(page, key, ms) {
  await page.keyboard.down(key);
  await gameTime(page, ms);
  await page.keyboard.up(key);
}

// F11 held until the game has seen it, and the browser's answer to what
// the game asked of it: 'fullscreenchange' once it is done, or
// 'fullscreenerror' when it says no.
async function fullScreenKey(page) {
  await page.evaluate(() => {
    window.__kvFullScreenAnswer = new Promise((resolve) => {
      const answer = (e) => {
        document.removeEventListener('fullscreenchange', answer);
        document.removeEventListener('fullscreenerror', answer);
        resolve(e.type);
      };
      document.addEventListener('fullscreenchange', answer);
      document.addEventListener('fullscreenerror', answer);
    });
  });
  await holdSeen(page, 'F11');
  // Bounded only so that a browser that never answers fails here.
  return page.evaluate(() => Promise.race([
    window.__kvFullScreenAnswer,
    new Promise((resolve) => setTimeout(() => resolve('no answer'), 20000)),
  ]));
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(outDir, name + '.png') });
}

// A game from the title to Escape, at one CSS pixel to a device pixel.
async function playAGame(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(instrument);
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  await page.goto(url);

  // The splash screen first, with the game's window not there yet.
  const seen = await until(async () => (await splash(page)) !== null, 5000);
  check('the splash screen comes first', seen === true);
  const sp = await splash(page);
  if (sp) {
    check('the splash screen is 960 by 540, centred', sp.width === 960 && sp.height === 540 &&
          sp.left === (1024 - 960) / 2 && sp.top === (768 - 540) / 2, JSON.stringify(sp));
    check('the game window waits for the splash screen', !sp.gameShown, JSON.stringify(sp));
    check('the splash screen shows the built-in picture', sp.picture < 6, JSON.stringify(sp));
    check('its line of text in 0x00FFF55A inside the label, centred', sp.count > 300 &&
          sp.minY >= 489 && sp.maxY < 489 + 36 && sp.minX >= 20 && sp.maxX < 940 &&
          Math.abs((sp.minX + sp.maxX) / 2 - 480) <= 6 && sp.maxX - sp.minX > 120 &&
          sp.maxX - sp.minX < 400, JSON.stringify(sp));
  }
  await shot(page, '0-splash');
  for (const key of ['a', 'Tab', 'ArrowLeft', 'x']) await hold(page, key, 60);
  check('other keys leave the splash screen', (await splash(page)) !== null);
  await hold(page, ' ', 100);
  check('Space closes it and the game window appears', (await splashGone(page, 2000)) === true);
  check('the window has the title and version as its caption',
        (await page.evaluate(() => document.title)) === 'KORVANDEL (v0.4.3)',
        await page.evaluate(() => document.title));
  await page.evaluate(() => { window.__kv.keys = []; });

  // The title: its lines against the golden title frame, the figure, the
  // blinking prompt and the breathing credit line left out.
  const titleDiffers = async () => (await differsFromGolden(page, 'title', 0, 330)) +
                                   (await differsFromGolden(page, 'title', 620, 690));
  const title = await until(async () => (await titleDiffers()) === 0);
  check('the canvas shows the title screen', title === true,
        `${await titleDiffers()} pixels differ`);
  await shot(page, '1-title');

  let sound = await until(async () => (await audio(page)).samples >= 22050, 5000);
  let a = await audio(page);
  check('one audio context, at 22050 Hz, running', a.count === 1 && a.rate === 22050 &&
        a.state === 'running', JSON.stringify(a));
  check('the audio graph is pulled at its rate', sound === true, JSON.stringify(a));
  check('the title is silent', a.nonZero === 0, JSON.stringify(a));

  // Keys the game reads stay in the page; the focus stays on the canvas.
  for (const key of ['ArrowUp', 'ArrowDown', 'Tab', 'x']) await hold(page, key, 60);
  const keys = await page.evaluate(() => ({ keys: window.__kv.keys,
                                            focused: document.activeElement === Module.canvas,
                                            scrolled: window.scrollX + window.scrollY }));
  const prevented = Object.fromEntries(keys.keys.map(([k, p]) => [k, p]));
  check('arrows and Tab are kept from the page', prevented.ArrowUp === true &&
        prevented.ArrowDown === true && prevented.Tab === true, JSON.stringify(keys.keys));
  check('a key the game does not read is left to the page', prevented.x === false,
        JSON.stringify(keys.keys));
  check('the focus stays on the canvas and nothing scrolls', keys.focused && keys.scrolled === 0,
        JSON.stringify(keys));

  // Enter starts a game: the corridor's help line, and the greeting heard.
  const before = (await audio(page)).nonZero;
  await hold(page, 'Enter');
  const corridor = await until(async () =>
    (await differsFromGolden(page, 'corridor', 700, 750)) === 0, 3000);
  check('Enter starts a game', corridor === true,
        `${await differsFromGolden(page, 'corridor', 700, 750)} pixels of the help line differ`);
  await shot(page, '2-corridor');
  sound = await until(async () => (await audio(page)).nonZero > before, 3000);
  a = await audio(page);
  check('the speakers get sound once the game starts', sound === true && a.peak > 0.01,
        JSON.stringify(a));

  // Holding Left walks out of the lift car and through the left door.
  await page.keyboard.down('ArrowLeft');
  const room = await until(async () =>
    (await differsFromGolden(page, 'room', 700, 750)) === 0, 4000);
  await page.keyboard.up('ArrowLeft');
  check('holding Left walks into a room', room === true,
        `${await differsFromGolden(page, 'room', 700, 750)} pixels of the help line differ`);
  await hold(page, ' ', 60);
  const played = await page.evaluate(() => window.__kv.keys);
  const kept = (key) => played.some(([k, p]) => k === key && p === true) &&
                        !played.some(([k, p]) => k === key && p === false);
  check('Left and Space are kept from the page', kept('ArrowLeft') && kept(' '),
        JSON.stringify(played.slice(-8)));
  await shot(page, '3-room');

  // The frame rate while playing, for the record.
  const f0 = await page.evaluate(() => [window.__kv.frames, performance.now()]);
  await sleep(1000);
  const f1 = await page.evaluate(() => [window.__kv.frames, performance.now()]);
  console.log(`frames per second in a room at 1024x768: ${
    ((f1[0] - f0[0]) * 1000 / (f1[1] - f0[1])).toFixed(1)}`);

  // Other viewports: the frame in its place, black all around it.
  const shapes = [
    ['4-wide', 2048, 768, [512, 0, 1536, 768]],
    ['5-tall', 1024, 1536, [0, 384, 1024, 1152]],
    ['6-double', 2048, 1536, [0, 0, 2048, 1536]],
  ];
  for (const [name, w, h, r] of shapes) {
    await page.setViewport({ width: w, height: h, deviceScaleFactor: 1 });
    const sized = await until(async () => {
      const s = await canvasSize(page);
      return s.width === w && s.height === h;
    }, 3000);
    await sleep(100);  // a frame or two at the new size
    const b = await bars(page, r);
    check(`${name}: the canvas fills the viewport`, sized === true, JSON.stringify(b));
    check(`${name}: black bars around the frame`, b.litOutside === 0, JSON.stringify(b));
    check(`${name}: the frame between them`, b.litInside > 0.05, JSON.stringify(b));
    if (name === '6-double') {
      check('at scale 2 every pixel of the frame is a block of 2 by 2', b.split === 0,
            JSON.stringify(b));
    }
    await shot(page, name);
  }

  // Escape: the loop and the sound stop, and the page says so.
  await hold(page, 'Escape');
  const ended = await until(() => page.evaluate(() => {
    const line = document.getElementById('ended');
    return !line.hidden && Module.canvas.hidden;
  }), 3000);
  const line = await page.evaluate(() => document.getElementById('ended').textContent);
  check('Escape shows the closing line in place of the game', ended === true, line);
  check('the line says the game has ended and how to play again',
        /ended/i.test(line) && /play again/i.test(line) && !/reload/i.test(line) &&
        !line.includes('\n'), line);
  const stopped0 = await page.evaluate(() => window.__kv.frames);
  await sleep(300);
  const stopped1 = await page.evaluate(() => window.__kv.frames);
  check('no more frames after Escape', stopped1 === stopped0, `${stopped1 - stopped0} frames`);
  a = await audio(page);
  check('the sound is closed', a.state === 'closed', JSON.stringify(a));
  const n = (await page.evaluate(() => window.__kv.keys.length));
  await hold(page, 'Tab', 60);
  const tabAfter = await page.evaluate((n) => window.__kv.keys.slice(n), n);
  check('the page has its keys back', tabAfter.length === 1 && tabAfter[0][1] === false,
        JSON.stringify(tabAfter));
  await shot(page, '7-ended');

  // Enter, and then a click, play again in place: no splash screen, the
  // title in the canvas, a new sound, the caption back.
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  for (const how of ['Enter', 'click']) {
    const frames0 = await page.evaluate(() => window.__kv.frames);
    const contexts0 = (await audio(page)).count;
    if (how === 'Enter') await hold(page, 'Enter');
    else await page.mouse.click(512, 384);
    const again = await until(async () => (await titleDiffers()) === 0, 5000);
    const state = await page.evaluate(() => ({
      splash: !!document.getElementById('splash'), ended: !document.getElementById('ended').hidden,
      shown: !Module.canvas.hidden, title: document.title, frames: window.__kv.frames,
    }));
    check(`${how} after Escape plays again: the title screen in the canvas`, again === true &&
          state.shown && !state.ended && state.frames > frames0,
          `${await titleDiffers()} pixels differ; ${JSON.stringify(state)}`);
    check(`${how} after Escape: no splash screen, the caption back`, !state.splash &&
          state.title === 'KORVANDEL (v0.4.3)', JSON.stringify(state));
    await until(async () => (await audio(page)).state === 'running', 3000);
    a = await audio(page);
    check(`${how} after Escape: a sound of its own, running`, a.count === contexts0 + 1 &&
          a.state === 'running', JSON.stringify(a));
    if (how === 'Enter') {
      // The game itself plays as the first did.
      await hold(page, 'Enter');
      const corridor = await until(async () =>
        (await differsFromGolden(page, 'corridor', 700, 750)) === 0, 3000);
      check('the game played again starts with Enter', corridor === true);
    }
    await hold(page, 'Escape');
    const endedAgain = await until(() => page.evaluate(() =>
      !document.getElementById('ended').hidden && Module.canvas.hidden), 3000);
    check(`${how} after Escape: Escape ends that game too`, endedAgain === true);
  }
  const violations = await page.evaluate(() => window.__kv.violations);
  check('the page keeps to its content security policy', violations.length === 0,
        violations.join('; '));
  check('no script errors on the page', errors.length === 0, errors.join('; '));
  await page.close();
}

// Enter, Escape and a click close the splash screen too; the key that
// closed it is not seen by the game.
async function otherClosers(browser, url) {
  for (const closer of ['Enter', 'Escape', 'click']) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(instrument);
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
    await page.goto(url);
    await until(async () => (await splash(page)) !== null, 5000);
    const shownAt = Date.now();
    if (closer === 'click') {
      await page.mouse.click(300, 200);
    } else {
      await hold(page, closer, 100);
    }
    const gone = await splashGone(page, 2000);
    check(`${closer} closes the splash screen before its time`,
          gone === true && Date.now() - shownAt < 2500);
    await sleep(300);
    const state = await page.evaluate(() => ({
      ended: !document.getElementById('ended').hidden, frames: window.__kv.frames,
    }));
    check(`after ${closer} on the splash screen the game runs`, !state.ended && state.frames > 5,
          JSON.stringify(state));
    await page.close();
  }
}

// A screen of twice the pixel density, and a browser that keeps a page
// quiet until it is used.
async function denseScreen(url) {
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, defaultViewport: null,
    args: launchArgs(['--force-device-scale-factor=2', '--window-size=800,600']),
  });
  try {
    const page = (await browser.pages())[0];
    await page.evaluateOnNewDocument(instrument);
    // puppeteer's own evaluation counts as a gesture of the player's: the
    // sound is looked at without one until the key has been pressed.
    const cdp = await page.createCDPSession();
    const quietly = async (f) => (await cdp.send('Runtime.evaluate', {
      expression: `(${f})()`, returnByValue: true, userGesture: false,
    })).result.value;
    const sound = () => quietly(() => {
      const c = window.__kv.contexts[0];
      return c ? c.state : 'none';
    });
    await page.goto(url);
    // Nothing pressed: the splash screen closes on its own after its three
    // seconds, and only then the game's sound is made.
    await until(async () => (await quietly(() => !!document.getElementById('splash'))) === true,
                5000);
    const shownAt = Date.now();
    await sleep(1500);
    check('the splash screen stays up by itself for a while',
          (await quietly(() => !!document.getElementById('splash'))) === true);
    const closed = await until(async () =>
      (await quietly(() => !document.getElementById('splash'))) === true, 5000);
    const after = Math.round(await quietly(() => window.__kv.splashGone - window.__kv.splashShown));
    check('its timer closes it after three seconds', closed === true && after >= 2950 &&
          after < 4500 && Date.now() - shownAt < 6000, `${after} ms`);
    await until(async () => (await quietly(() => window.__kv.frames > 10)) === true, 5000);
    await sleep(300);
    const waiting = await sound();
    check('before any key the sound waits', waiting === 'suspended', waiting);
    await hold(page, 'x', 60);
    const started = await until(async () => (await sound()) === 'running', 3000);
    check('the first key starts the sound', started === true, await sound());

    const sized = await until(async () => {
      const s = await canvasSize(page);
      return s.cssWidth > 0 && s.width === 2 * s.cssWidth && s.height === 2 * s.cssHeight;
    }, 5000);
    const s = await canvasSize(page);
    check('the canvas is in device pixels', sized === true, JSON.stringify(s));

    // What the screen shows is the canvas, pixel for pixel.
    const png = await page.screenshot({ encoding: 'base64' });
    fs.writeFileSync(path.join(outDir, '8-dense.png'), Buffer.from(png, 'base64'));
    const exact = await page.evaluate(async (b64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + b64;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const shown = g.getImageData(0, 0, c.width, c.height).data;
      const mine = Module.canvas.getContext('2d').getImageData(0, 0, Module.canvas.width,
                                                               Module.canvas.height).data;
      if (c.width !== Module.canvas.width || c.height !== Module.canvas.height) {
        return `screenshot ${c.width}x${c.height}`;
      }
      // Rows of the title's figure, blinking prompt and breathing credit line
      // may have moved on between the two readings: only the rest is compared.
      const W = c.width, H = c.height;
      const scale = Math.min(W / 1024, H / 768);
      const even = (x) => (Math.abs(x % 1) === 0.5 ? 2 * Math.round(x / 2) : Math.round(x));
      const top = even((H - 768 * scale) / 2), bottom = even((H + 768 * scale) / 2);
      let differ = 0, compared = 0;
      for (let y = 0; y < H; ++y) {
        const row = Math.floor(((2 * (y - top) + 1) * 768) / (2 * (bottom - top)));
        if (y >= top && y < bottom && ((row >= 330 && row < 620) || row >= 690)) continue;
        ++compared;
        for (let i = y * W * 4; i < (y + 1) * W * 4; i += 4) {
          if (mine[i] !== shown[i] || mine[i + 1] !== shown[i + 1] ||
              mine[i + 2] !== shown[i + 2]) {
            ++differ;
          }
        }
      }
      return compared > H / 2 ? differ : `only ${compared} rows compared`;
    }, png);
    check('the screen shows the canvas pixel for pixel', exact === 0, exact);
  } finally {
    await browser.close();
  }
}

// The game's keys the page's host reads as down now (the keys and the touch
// controls together), by name.
const GameKeys = { Left: 0x25, Up: 0x26, Right: 0x27, Down: 0x28, Space: 0x20, Tab: 0x09,
                   Enter: 0x0d, Control: 0x11, A: 0x41, D: 0x44, W: 0x57, S: 0x53, P: 0x50 };
async function keysDown(page) {
  return page.evaluate((keys) => Object.keys(keys).filter((k) => Module._kvweb_key_down(keys[k]))
                                       .join(' '), GameKeys);
}

// The touch controls as laid out: each control's box, whether it is shown,
// held (lit), and the canvas's box.
async function controls(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
               height: r.height };
    };
    const out = { canvas: box(Module.canvas), items: {} };
    for (const e of document.querySelectorAll('#touch [data-key], #touch [data-pad]')) {
      const name = e.getAttribute('data-key') || 'pad';
      const style = getComputedStyle(e);
      out.items[name] = { ...box(e), shown: e.getClientRects().length > 0 &&
                                            style.visibility === 'visible',
                          held: e.classList.contains('held') };
    }
    const touch = document.getElementById('touch');
    out.opacity = Number(getComputedStyle(touch).opacity);
    out.held = [...document.querySelectorAll('#touch .held')]
      .map((e) => e.getAttribute('data-key') || e.getAttribute('data-dir'));
    return out;
  });
}

const centre = (r) => [r.left + r.width / 2, r.top + r.height / 2];

// A phone or a tablet: touch only, a viewport of its own at its pixel ratio.
// The splash screen fits; a tap closes it and shows the controls, each at
// least 9 mm (57 CSS pixels at 160 an inch), inside the viewport, apart, and
// held upright below the frame; start starts a game; the pad walks into a
// room; the pad and jump together; a finger sliding off lets go; each
// control holds the key the keyboard's key would; a key fades them.
async function touchDevice(browser, url, name, width, height, ratio) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(instrument);
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true,
                           hasTouch: true });
  await page.goto(url);
  await until(async () => (await splash(page)) !== null, 5000);
  const sp = await splash(page);
  const fitted = Math.min(960, width, height * 960 / 540);
  check(`${name}: the splash screen fits the viewport, its shape kept, centred`, sp &&
        Math.abs(sp.width - fitted) < 0.5 && Math.abs(sp.height - fitted * 540 / 960) < 0.5 &&
        Math.abs(sp.left - (width - sp.width) / 2) < 0.5 &&
        Math.abs(sp.top - (height - sp.height) / 2) < 0.5, JSON.stringify(sp));
  check(`${name}: the splash screen drawn in device pixels, picture and line`, sp &&
        Math.abs(sp.pixels[0] - Math.round(fitted * ratio)) <= 1 && sp.picture < 8 &&
        sp.count > 100 && Math.abs((sp.minX + sp.maxX) / 2 - 480) <= 8, JSON.stringify(sp));
  let c = await controls(page);
  check(`${name}: no touch controls before the first touch`,
        Object.values(c.items).every((i) => !i.shown), JSON.stringify(c.items));
  await shot(page, `t-${name}-splash`);

  await page.touchscreen.tap(width / 2, height / 2);
  check(`${name}: a tap closes the splash screen`, (await splashGone(page, 2000)) === true);
  const title = await until(async () => (await differsFromGolden(page, 'title', 0, 330)) === 0,
                            5000);
  check(`${name}: the title screen in the canvas`, title === true,
        `${await differsFromGolden(page, 'title', 0, 330)} pixels differ`);
  const started = await until(async () => (await controls(page)).items.Enter.shown, 3000);
  c = await controls(page);
  const shown = ['pad', 'Space', 'Tab', 'Enter', 'F11'];
  check(`${name}: the pad, jump, computer, start and full-screen controls show`, started === true &&
        shown.every((k) => c.items[k] && c.items[k].shown), JSON.stringify(c.items));
  check(`${name}: the canvas in device pixels`,
        Math.abs(c.canvas.width * ratio - (await canvasSize(page)).width) <= 1 &&
        Math.abs(c.canvas.height * ratio - (await canvasSize(page)).height) <= 1,
        JSON.stringify([c.canvas, await canvasSize(page)]));
  const mm9 = 9 / 25.4 * 160;
  check(`${name}: every control at least 9 mm and inside the viewport`, shown.every((k) => {
    const i = c.items[k];
    return i.width >= mm9 - 0.01 && i.height >= mm9 - 0.01 && i.left >= 0 && i.top >= 0 &&
           i.right <= width && i.bottom <= height;
  }), JSON.stringify(c.items));
  const apart = (p, q) => p.right <= q.left || q.right <= p.left || p.bottom <= q.top ||
                          q.bottom <= p.top;
  check(`${name}: no control over another`, shown.every((k, i) =>
    shown.slice(i + 1).every((l) => apart(c.items[k], c.items[l]))), JSON.stringify(c.items));
  if (height > width) {
    check(`${name}: upright, the frame at the top and the controls below it`,
          c.canvas.top === 0 && Math.abs(c.canvas.height - width * 3 / 4) < 1 &&
          shown.every((k) => c.items[k].top >= c.canvas.bottom), JSON.stringify(c));
  }
  await shot(page, `t-${name}-title`);

  // Start: Enter, while the game reads it.
  const start = await page.touchscreen.touchStart(...centre(c.items.Enter));
  await twoFrames(page);
  const whileStart = await keysDown(page);
  await start.end();
  const corridor = await until(async () =>
    (await differsFromGolden(page, 'corridor', 700, 750)) === 0, 3000);
  check(`${name}: a tap on start holds Enter and starts a game`, whileStart === 'Enter' &&
        corridor === true, `${whileStart}; ${await differsFromGolden(page, 'corridor', 700, 750)}`);
  const hidden = await until(async () => !(await controls(page)).items.Enter.shown, 2000);
  check(`${name}: start hides once a game runs`, hidden === true);

  // The pad's left half walks out of the lift car and into the room.
  const pad = c.items.pad;
  const [px, py] = centre(pad);
  const r = pad.width / 2;
  const walk = await page.touchscreen.touchStart(px - 0.7 * r, py);
  const room = await until(async () =>
    (await differsFromGolden(page, 'room', 700, 750)) === 0, 4000);
  check(`${name}: holding the pad's left walks into a room`, room === true,
        `${await differsFromGolden(page, 'room', 700, 750)} pixels of the help line differ`);
  check(`${name}: the pad's left holds Left alone, and lights`, (await keysDown(page)) === 'Left' &&
        (await controls(page)).held.join() === 'ArrowLeft', await keysDown(page));
  // Walk and jump at once, with two fingers.
  const jump = await page.touchscreen.touchStart(...centre(c.items.Space));
  await sleep(100);
  check(`${name}: walk and jump together`, (await keysDown(page)) === 'Left Space',
        await keysDown(page));
  await shot(page, `t-${name}-room`);
  // The walking finger slides off the pad: Left lets go, the jump holds.
  await walk.move(px + 1.4 * r, py - 2 * r);
  await sleep(100);
  check(`${name}: a finger sliding off the pad lets it go`, (await keysDown(page)) === 'Space' &&
        (await controls(page)).held.join() === 'Space', await keysDown(page));
  await walk.end();
  await jump.end();
  await sleep(100);
  check(`${name}: no key held once the fingers are up`, (await keysDown(page)) === '',
        await keysDown(page));

  // Full screen from its control, with no key or lifted touch just before
  // to lean on (the browser allows it only within a moment of one): the
  // page, the controls still over it, the frame drawn as before; and back.
  // Asked over the protocol as no gesture (page.evaluate is one).
  const cdp = await page.createCDPSession();
  const ask = async (expression) =>
    (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
  const settled = await until(() => ask('!navigator.userActivation.isActive'), 7000);
  const screenKey = await ask('Module._kvweb_key_down(0x7a)');
  const frames = () => ask('window.__kv.frames');
  const full = await page.touchscreen.touchStart(...centre(c.items.F11));
  await twoFrames(page, frames);
  const whileFull = await ask('Module._kvweb_key_down(0x7a)');
  await full.end();
  const inFull = () => ask('document.fullscreenElement === document.documentElement');
  const wentFull = await until(inFull, 3000);
  check(`${name}: a tap on full screen holds F11 and puts the page in full screen`,
        settled === true && !screenKey && !!whileFull && wentFull === true,
        `${settled} ${screenKey} ${whileFull} ${wentFull}`);
  await sleep(300);
  const cf = await controls(page);
  const playing = shown.filter((k) => k !== 'Enter');
  check(`${name}: in full screen the controls stay, the frame where it was`,
        playing.every((k) => cf.items[k].shown) &&
        JSON.stringify(cf.canvas) === JSON.stringify(c.canvas) &&
        (await differsFromGolden(page, 'room', 700, 750)) === 0, JSON.stringify(cf));
  await shot(page, `t-${name}-full-screen`);
  const out = await page.touchscreen.touchStart(...centre(cf.items.F11));
  await twoFrames(page, frames);
  await out.end();
  check(`${name}: a tap on it again leaves full screen`,
        (await until(async () => !(await inFull()), 3000)) === true);
  await cdp.detach();

  // Each control holds what its key on the keyboard holds.
  const cases = [
    ['pad left', [px - 0.7 * r, py], 'ArrowLeft'], ['pad right', [px + 0.7 * r, py], 'ArrowRight'],
    ['pad up', [px, py - 0.7 * r], 'ArrowUp'], ['pad down', [px, py + 0.7 * r], 'ArrowDown'],
    ['pad up and left', [px - 0.5 * r, py - 0.5 * r], 'ArrowLeft+ArrowUp'],
    ['pad middle', [px, py], ''], ['jump', centre(c.items.Space), ' '],
    ['computer', centre(c.items.Tab), 'Tab'],
  ];
  const sameAsKeys = [];
  for (const [what, at, keys] of cases) {
    const finger = await page.touchscreen.touchStart(...at);
    await sleep(80);
    const touched = await keysDown(page);
    await finger.end();
    const pressed = keys ? keys.split('+') : [];
    for (const k of pressed) await page.keyboard.down(k);
    await sleep(80);
    const typed = await keysDown(page);
    for (const k of pressed) await page.keyboard.up(k);
    await sleep(80);
    if (touched !== typed) sameAsKeys.push(`${what}: ${touched} / ${typed}`);
  }
  check(`${name}: each control holds what its key holds`, sameAsKeys.length === 0,
        sameAsKeys.join('; '));
  // The keys just pressed have faded the controls; a touch brings them back.
  const faded = await until(async () => (await controls(page)).opacity === 0, 2000);
  check(`${name}: a key pressed fades the controls`, faded === true);
  const back = await page.touchscreen.touchStart(width / 2, 10);
  await back.end();
  const shownAgain = await until(async () => (await controls(page)).opacity === 1, 2000);
  check(`${name}: a touch shows them again`, shownAgain === true);
  const still = await page.evaluate(() => ({ x: scrollX, y: scrollY,
                                             zoom: visualViewport ? visualViewport.scale : 1 }));
  check(`${name}: nothing scrolled or zoomed`, still.x === 0 && still.y === 0 && still.zoom === 1,
        JSON.stringify(still));
  // Ended, the controls go; a tap on the closing line plays again.
  await hold(page, 'Escape');
  const ended = await until(() => page.evaluate(() => !document.getElementById('ended').hidden),
                            3000);
  c = await controls(page);
  check(`${name}: Escape ends the game and the controls go`, ended === true &&
        Object.values(c.items).every((i) => !i.shown), JSON.stringify(c.items));
  await page.touchscreen.tap(width / 2, height / 2);
  const again = await until(async () => (await differsFromGolden(page, 'title', 0, 330)) === 0,
                            5000);
  const back2 = await until(async () => (await controls(page)).items.Enter.shown, 3000);
  check(`${name}: a tap on the closing line plays again, with the controls`, again === true &&
        back2 === true && !(await page.evaluate(() => !!document.getElementById('splash'))));
  check(`${name}: no script errors on the page`, errors.length === 0, errors.join('; '));
  await page.close();
}

// The splash screen in viewports of every shape: never larger than 960 by
// 540, its shape kept, all of it inside, centred.
async function splashFits(browser, url) {
  const page = await browser.newPage();
  const wrong = [];
  for (const [width, height] of [[500, 700], [500, 300], [1024, 400], [320, 480], [1920, 1080],
                                 [960, 540], [300, 2000]]) {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await page.goto(url);
    await until(async () => (await splash(page)) !== null, 5000);
    const sp = await splash(page);
    const fitted = Math.min(960, width, height * 960 / 540);
    if (!sp || Math.abs(sp.width - fitted) > 0.5 || Math.abs(sp.height * 960 / 540 - fitted) > 1 ||
        sp.left < -0.01 || sp.top < -0.01 || Math.abs(sp.left - (width - sp.width) / 2) > 0.5 ||
        Math.abs(sp.top - (height - sp.height) / 2) > 0.5) {
      wrong.push(`${width}x${height}: ${JSON.stringify(sp)}`);
    }
  }
  // Resized while shown, it follows.
  await page.setViewport({ width: 400, height: 600, deviceScaleFactor: 1 });
  await sleep(100);
  const resized = await splash(page);
  if (!resized || Math.abs(resized.width - 400) > 0.5) wrong.push(`resized: ${JSON.stringify(resized)}`);
  check('the splash screen fits every viewport, its shape kept, centred', wrong.length === 0,
        wrong.join('; '));
  await page.close();
}

// A page that goes behind another tab goes quiet at once, and sounds again
// when it is brought back.
async function hiddenTab(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(instrument);
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  await page.goto(url);
  await until(async () => (await splash(page)) !== null, 5000);
  await hold(page, ' ', 100);
  await splashGone(page, 2000);
  await hold(page, 'Enter');
  // In the corridor the lift car hums as it rides: sound all the time.
  await until(async () => (await differsFromGolden(page, 'corridor', 700, 750)) === 0, 3000);
  await page.keyboard.down('ArrowUp');
  await until(async () => (await audio(page)).nonZero > 5000, 3000);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.keyboard.up('ArrowUp');
  const hidden = await until(() => page.evaluate(() => document.visibilityState === 'hidden'), 3000);
  const quiet = await until(async () => (await audio(page)).state === 'suspended', 2000);
  const a0 = await audio(page);
  const f0 = await page.evaluate(() => window.__kv.frames);
  await sleep(800);
  const a1 = await audio(page);
  const f1 = await page.evaluate(() => window.__kv.frames);
  check('a hidden page suspends its sound context', hidden === true && quiet === true,
        JSON.stringify(a1));
  check('a hidden page plays no samples', a1.samples - a0.samples === 0,
        `${a1.samples - a0.samples} samples`);
  check('and runs no frames: the game waits where it stood', f1 === f0, `${f1 - f0} frames`);
  await page.bringToFront();
  const resumed = await until(async () => (await audio(page)).state === 'running', 3000);
  const b0 = await audio(page);
  await sleep(500);
  const b1 = await audio(page);
  check('shown again, the sound resumes', resumed === true && b1.samples - b0.samples > 4000,
        JSON.stringify(b1));
  await other.close();
  await page.close();
}

// The icon is the page's from the start, and a browser without script gets
// a line instead of a black page.
async function iconAndNoScript(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  // Looked for as soon as the markup is read, before the game can start:
  // after the load a busy machine may already show the splash screen.
  await page.evaluateOnNewDocument(() => document.addEventListener('DOMContentLoaded', () => {
    window.__kvIconEarly = !!document.querySelector('link[rel="icon"]') &&
                           !document.getElementById('splash');
  }));
  await page.goto(url);
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    if (!link || !window.__kvIconEarly) return { link: !!link, early: false };
    const answer = await fetch(link.href);
    const image = await createImageBitmap(await answer.blob());
    return { href: link.href, status: answer.status, type: answer.headers.get('content-type'),
             width: image.width, height: image.height, early: true };
  });
  const want = fs.readFileSync(path.join(sourceDir, 'assets', 'icons', 'korvandel-32.png'));
  const got = icon.href ? Buffer.from(await (await fetch(icon.href)).arrayBuffer()) : null;
  check('the icon is the game\'s from the start', icon.early && icon.status === 200 &&
        icon.type === 'image/png' && icon.width === 32 && got && got.equals(want),
        JSON.stringify(icon));
  await page.setJavaScriptEnabled(false);
  await page.goto(url);
  const line = await page.evaluate(() => {
    const p = document.querySelector('noscript p');
    const r = p ? p.getBoundingClientRect() : { height: 0 };
    return { text: p ? p.textContent.trim() : '', height: r.height, top: r.top };
  });
  check('without script the page shows a line to say so', /JavaScript/.test(line.text) &&
        !line.text.includes('\n') && line.height > 10 && line.top > 0, JSON.stringify(line));
  await shot(page, 'n-noscript');
  await page.close();
}

// A host whose policy does not let the page compile its wasm: the page says
// in one line that the game could not start, rather than staying black.
async function wasmRefused(browser, url) {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    if (!request.isNavigationRequest()) return request.continue();
    const answer = await fetch(request.url());
    const policy = answer.headers.get('content-security-policy') || '';
    return request.respond({
      status: answer.status, contentType: answer.headers.get('content-type'),
      headers: { 'Content-Security-Policy': policy.replace(" 'wasm-unsafe-eval'", '') },
      body: await answer.text(),
    });
  });
  await page.goto(url);
  const said = await until(() => page.evaluate(() =>
    !document.getElementById('message').hidden), 5000);
  const line = await page.evaluate(() => document.getElementById('message').textContent);
  check('a page kept from compiling its wasm says the game could not start',
        said === true && /could not start/.test(line) && !line.includes('\n'), line);
  await page.close();
}

// Opened from a file, the page says in one line that it must be served.
async function fromFile(browser) {
  const page = await browser.newPage();
  await page.goto('file://' + path.resolve(siteDir, 'index.html'));
  const said = await until(() => page.evaluate(() => !document.getElementById('message').hidden),
                           3000);
  const line = await page.evaluate(() => document.getElementById('message').textContent);
  check('from file:// the page says it must be served', said === true && /served/.test(line) &&
        line.includes('./dev.sh serve') && !line.includes('\n'), line);
  await shot(page, 'f-file');
  await page.close();
}

// Installed before the page's scripts: one pad in the standard mapping,
// pressed by the test, in place of the browser's own gamepads.
function padShim() {
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                axes: [0, 0, 0, 0], buttons: [] };
  for (let i = 0; i < 17; ++i) pad.buttons.push({ pressed: false, touched: false, value: 0 });
  window.__kvPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
}

// The pad's buttons (standard indices) held, all others up, and its left stick.
async function padHold(page, buttons, x = 0, y = 0) {
  await page.evaluate((buttons, x, y) => {
    const pad = window.__kvPad;
    pad.buttons.forEach((b, i) => { b.pressed = buttons.includes(i); b.value = b.pressed ? 1 : 0; });
    pad.axes[0] = x;
    pad.axes[1] = y;
    pad.timestamp = performance.now();
  }, buttons, x, y);
}

// A digest of the canvas's pixels, to tell whether it changed.
async function canvasDigest(page) {
  return page.evaluate(() => {
    const c = Module.canvas;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let h = 0;
    for (let i = 0; i < d.length; i += 4) h = (h * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) | 0;
    return `${c.width}x${c.height}:${h}`;
  });
}

async function comforts(browser, url) {
  const page = await browser.newPage();
  await page.bringToFront();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(instrument);
  await page.evaluateOnNewDocument(padShim);
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  await page.goto(url);
  await until(async () => (await splash(page)) !== null, 5000);
  await hold(page, ' ', 100);
  await splashGone(page, 2000);
  await until(async () => (await differsFromGolden(page, 'title', 0, 330)) === 0);

  // Start on the pad starts a game, the stick walks into a room.
  await padHold(page, [9]);
  const corridor = await until(async () =>
    (await differsFromGolden(page, 'corridor', 700, 750)) === 0, 3000);
  await padHold(page, []);
  check('Start on a gamepad starts a game', corridor === true);
  await padHold(page, [], -1, 0);
  const room = await until(async () =>
    (await differsFromGolden(page, 'room', 700, 750)) === 0, 4000);
  await padHold(page, []);
  check('the left stick walks into a room', room === true);

  // F1: the frame dimmed and still, whatever the pad does; F1 again goes on.
  await hold(page, 'F1');
  await sleep(200);
  const paused = await canvasDigest(page);
  await padHold(page, [0], 1, 0);
  await sleep(1000);
  await padHold(page, []);
  check('F1 holds the frame still', (await canvasDigest(page)) === paused);
  check('the paused frame is dimmed',
        (await differsFromGolden(page, 'room', 700, 750)) > 0);
  await shot(page, 'comforts-1-paused');
  await hold(page, 'F1');
  const goesOn = await until(async () =>
    (await differsFromGolden(page, 'room', 700, 750)) === 0, 2000);
  check('F1 again goes on in the room', goesOn === true);

  // F11: the page in full screen and back; the key is kept from the page.
  const fullScreen = () => page.evaluate(() =>
    document.fullscreenElement === document.documentElement);
  const answerIn = await fullScreenKey(page);
  check('F11 puts the page in full screen', answerIn === 'fullscreenchange' &&
        (await fullScreen()) === true, answerIn);
  await shot(page, 'comforts-2-full-screen');
  const keys = await page.evaluate(() => window.__kv.keys);
  check('F1 and F11 are kept from the page',
        keys.some(([k, p]) => k === 'F11' && p) && keys.some(([k, p]) => k === 'F1' && p) &&
        !keys.some(([k, p]) => (k === 'F11' || k === 'F1') && !p), JSON.stringify(keys.slice(-6)));
  // Left once the window is back to its size too: the browser refuses a
  // request while it is still on its way out.
  const windowBack = () => until(() => page.evaluate(() =>
    innerWidth === 1024 && innerHeight === 768), 10000);
  const answerOut = await fullScreenKey(page);
  check('F11 again leaves it', answerOut === 'fullscreenchange' && !(await fullScreen()) &&
        (await windowBack()) === true, answerOut);

  // The browser's own way out: the game runs on, and F11 goes back in.
  // (Headless Chromium now and then refuses a request all the same: the
  // key is pressed again, as a player would, once the browser has said no.)
  const answers = [];
  const pressIn = async () => {
    answers.length = 0;
    do {
      answers.push(await fullScreenKey(page));
    } while (answers.length < 3 && answers[answers.length - 1] === 'fullscreenerror');
    return answers[answers.length - 1] === 'fullscreenchange' && (await fullScreen());
  };
  await page.bringToFront();
  const inAgain = await pressIn();
  const out = await page.evaluate(() => document.exitFullscreen().then(() => 'left',
                                                                       (e) => String(e)));
  check('the browser lets the page leave full screen', inAgain === true && out === 'left',
        `${answers.join(' ')}; ${out}`);
  await until(async () => !(await fullScreen()), 3000);
  await windowBack();
  const f0 = await page.evaluate(() => window.__kv.frames);
  const framesOn = await until(async () =>
    (await page.evaluate(() => window.__kv.frames)) > f0 + 5);
  const state = await page.evaluate(() => ({
    ended: !document.getElementById('ended').hidden, frames: window.__kv.frames,
  }));
  check('leaving full screen the browser\'s way leaves the game running',
        framesOn === true && !state.ended, JSON.stringify(state));
  check('and F11 puts it in full screen again', (await pressIn()) === true, answers.join(' '));
  check('no script errors on the page with the comforts', errors.length === 0, errors.join('; '));
  await page.close();
}

const chromium = findChromium();
if (!chromium) {
  console.error('no chromium on the PATH (./dev.sh web-test installs it), nor KV_CHROMIUM');
  process.exit(2);
}

// A game recorded in the page with ?record, downloaded after Escape and
// checked by the native build, then played back from the site with ?play=.
async function recordAndPlay(browser, url) {
  const downloads = path.join(outDir, 'downloads');
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.evaluateOnNewDocument(instrument);
  await page.goto(url + '?record');
  await until(async () => (await splash(page)) !== null, 5000);
  await hold(page, ' ', 100);
  await splashGone(page, 2000);
  await until(async () => (await differsFromGolden(page, 'title', 0, 330)) === 0);
  // A start, into the control center to its desk, a search, and on to the
  // left to a robot's touch: in the game's time, so the path is the same
  // however slowly the frames come.
  await holdSeen(page, 'Enter');
  await holdGame(page, 'ArrowLeft', 2000);
  await holdGame(page, 'ArrowUp', 2100);
  await holdGame(page, 'ArrowLeft', 2000);
  await gameTime(page, 1000);
  await page.keyboard.down('Escape');
  await until(() => page.evaluate(() => !document.getElementById('ended').hidden), 10000);
  await page.keyboard.up('Escape');
  const offered = await until(() => page.evaluate(() => !!document.getElementById('recording')),
                              3000);
  check('?record: after Escape the closing line offers the recording', offered === true);
  if (offered !== true) return;
  await page.click('#recording');
  const file = await until(() => {
    const done = fs.readdirSync(downloads).filter((f) => f.endsWith('.kvr'));
    return done.length === 1 ? path.join(downloads, done[0]) : false;
  }, 5000);
  check('?record: the download is named korvandel-YYYYMMDD-HHMMSS.kvr',
        typeof file === 'string' && /^korvandel-\d{8}-\d{6}\.kvr$/.test(path.basename(file)),
        String(file));
  check('?record: no script errors', errors.length === 0, errors.join('; '));
  await page.close();
  if (typeof file !== 'string') return;
  const text = fs.readFileSync(file, 'utf8');
  check('?record: a whole recording', text.startsWith('recording 1\n') && /\nend \d+ /.test(text),
        text.slice(0, 80));

  if (nativeDir) {
    const kvreplay = path.join(nativeDir, 'tools', 'kvreplay', 'kvreplay');
    let checked = '';
    try {
      checked = execFileSync(kvreplay, ['--check', file], { encoding: 'utf8' });
    } catch (e) {
      checked = 'failed: ' + e.stderr;
    }
    check('?record: the native kvreplay --check passes it', checked.includes('as recorded'),
          checked);
    const states = execFileSync(kvreplay, [file], { encoding: 'utf8', maxBuffer: 1 << 26 })
                       .trim().split('\n').map((l) => JSON.parse(l));
    check('?record: the game went into a room, searched and died',
          states.some((s) => s.FState === 'gsRoom') &&
          states.some((s) => s.FRooms[0].Furniture.some((f) => f.SearchProgress > 0)) &&
          states.some((s) => s.sounds.includes('PlayZapDeath')));
  }

  // Played back from the site: the game leaves the title on its own, and
  // returns to it once the recording ends.
  fs.copyFileSync(file, path.join(siteDir, 'e2e-recording.kvr'));
  const player = await browser.newPage();
  const playErrors = [];
  player.on('pageerror', (e) => playErrors.push(e.message));
  await player.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  await player.goto(url + '?play=e2e-recording.kvr');
  await until(async () => (await splash(player)) !== null, 5000);
  await hold(player, ' ', 100);
  await splashGone(player, 2000);
  const titleDiffers = async () => (await differsFromGolden(player, 'title', 0, 330)) +
                                   (await differsFromGolden(player, 'title', 620, 690));
  const leaves = await until(async () => (await titleDiffers()) > 0, 5000);
  check('?play: the recording plays without a key pressed', leaves === true);
  const back = await until(async () => (await titleDiffers()) === 0, 20000);
  await shot(player, 'play-end');
  check('?play: at its end the title screen again', back === true,
        `${await titleDiffers()} pixels differ`);
  check('?play: no script errors', playErrors.length === 0, playErrors.join('; '));
  await player.close();
  fs.rmSync(path.join(siteDir, 'e2e-recording.kvr'), { force: true });
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  // kvserve sends the strictest policy the page is documented to work
  // under (the README's) with every answer.
  const server = await serve(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const browser = await puppeteer.launch({
      executablePath: chromium, headless: true,
      args: launchArgs(['--autoplay-policy=no-user-gesture-required']),
    });
    try {
      await playAGame(browser, url);
      await otherClosers(browser, url);
      await splashFits(browser, url);
      await hiddenTab(browser, url);
      await fromFile(browser);
      await iconAndNoScript(browser, url);
      await recordAndPlay(browser, url);
      await comforts(browser, url);
      await wasmRefused(browser, url);
    } finally {
      await browser.close();
    }
    await denseScreen(url);
    // Each screen's pixel ratio the browser's own as well as the page's
    // emulated one: emulated alone, the canvas's box in device pixels reads
    // as its box in CSS pixels.
    for (const [ratio, devices] of [[3, [['phone', 390, 844], ['phone-sideways', 844, 390]]],
                                    [2, [['tablet', 820, 1180]]]]) {
      const dense = await puppeteer.launch({
        executablePath: chromium, headless: true,
        args: launchArgs(['--autoplay-policy=no-user-gesture-required',
                          `--force-device-scale-factor=${ratio}`]),
      });
      try {
        for (const [name, width, height] of devices) {
          await touchDevice(dense, url, name, width, height, ratio);
        }
      } finally {
        await dense.close();
      }
    }
  } finally {
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
