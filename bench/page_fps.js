// The page in headless Chromium, measured as a player runs it: at each
// viewport size the splash passed with Space, a game started with Enter,
// then SECONDS seconds in the corridor. It reports the animation frames per
// second (the game runs one frame on each) and the browser's main-thread
// work per frame (the DevTools protocol's TaskDuration and ScriptDuration).
// It never fails on its figures.
//   node bench/page_fps.js SITE_DIR [SECONDS] [--table]
// puppeteer-core comes from tests/web/e2e (npm ci there; ./dev.sh web-test
// does it); the browser is `chromium` on the PATH, or the one KV_CHROMIUM
// names.
'use strict';

const path = require('path');
const { execFileSync } = require('child_process');

const args = process.argv.slice(2);
const table = args.includes('--table');
const [siteDir, secondsArg] = args.filter((a) => a !== '--table');
const seconds = Number(secondsArg || 10);
const sourceDir = path.join(__dirname, '..');
const sizes = [[1024, 768], [1920, 1080], [3840, 2160]];

function say(line) { console.log(line); }

let puppeteer;
try {
  puppeteer = require(path.join(sourceDir, 'tests', 'web', 'e2e', 'node_modules', 'puppeteer-core'));
} catch (e) {
  say('The page benchmark needs puppeteer-core: npm ci --prefix tests/web/e2e');
  process.exit(0);
}
const { serve } = require(path.join(sourceDir, 'tools', 'kvserve', 'kvserve.js'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function chromium() {
  if (process.env.KV_CHROMIUM) return process.env.KV_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch (e) {
    return '';
  }
}

function countFrames() {
  const probe = (window.__kvBench = { frames: 0 });
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((time) => { ++probe.frames; callback(time); });
}

async function hold(page, key) {
  await page.keyboard.down(key);
  await sleep(150);
  await page.keyboard.up(key);
}

function row(cells) {
  say(table ? '| ' + cells.join(' | ') + ' |' : cells.map((c) => String(c).padStart(12)).join(''));
}

async function measure(browser, url, width, height) {
  const page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument(countFrames);
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await page.goto(url);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Performance.enable');
    await sleep(1500);
    await hold(page, ' ');
    await sleep(500);
    await hold(page, 'Enter');
    await sleep(1000);
    const metrics = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
      const frames = await page.evaluate(() => window.__kvBench.frames);
      return { frames, task: m.TaskDuration, script: m.ScriptDuration, at: Date.now() };
    };
    const a = await metrics();
    await sleep(seconds * 1000);
    const b = await metrics();
    const n = b.frames - a.frames;
    const fps = n / ((b.at - a.at) / 1000);
    const size = (await page.evaluate(() => [Module.canvas.width, Module.canvas.height])).join('x');
    if (n <= 0) {
      row([`${width}x${height}`, size, 0, '-', '-']);
      return;
    }
    row([`${width}x${height}`, size, fps.toFixed(1), ((b.task - a.task) * 1000 / n).toFixed(2),
         ((b.script - a.script) * 1000 / n).toFixed(2)]);
  } finally {
    await page.close();
  }
}

(async () => {
  const browserPath = chromium();
  if (!browserPath) {
    say('The page benchmark needs chromium.');
    return;
  }
  const server = await serve(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const launchArgs = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                      '--window-size=3840,2160'];
  if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: browserPath, headless: true,
                                           args: launchArgs });
  try {
    if (table) {
      say('| viewport | canvas | frames/s | main thread ms/frame | script ms/frame |');
      say('|---|---|---:|---:|---:|');
    } else {
      say(`The page in headless Chromium, ${seconds} s in the corridor each:`);
      row(['viewport', 'canvas', 'fps', 'task_ms', 'script_ms']);
    }
    for (const [w, h] of sizes) await measure(browser, url, w, h);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  say('The page benchmark stopped: ' + e.message);
});
