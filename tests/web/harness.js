// Shared by the browser tests: pixelsifter-times serving the tests' site at
// /play/, Debian's chromium driven by puppeteer-core, and reading the game's
// windows (canvases) back from the page. Every wait is bounded.
'use strict';

const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const SITE = path.join(process.env.WEB_BUILD || '', 'site-e2e');

function fail(message) {
  throw new Error(message);
}

async function waitFor(what, test, timeoutMs = 15000, everyMs = 25) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) fail(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

// pixelsifter-times on 127.0.0.1 with a database of its own, serving `site` at /play/.
async function startServer(site = SITE) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelsifter-web-'));
  const port = await freePort();
  const child = spawn(process.env.TIMES,
                      ['--listen', `127.0.0.1:${port}`, '--database', `sqlite:${work}/times.db`,
                       '--web-root', site, '--rate-limit', '0'],
                      {stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  child.stderr.on('data', (chunk) => { log += chunk; });
  const origin = `http://127.0.0.1:${port}`;
  await waitFor('the server to answer', async () => {
    if (child.exitCode !== null) fail(`pixelsifter-times ended with ${child.exitCode}: ${log}`);
    try {
      const answer = await fetch(`${origin}/play/`);
      return answer.ok;
    } catch (e) {
      return false;
    }
  }, 20000, 50);
  return {
    origin, work,
    log: () => log,
    stop() {
      try { child.kill('SIGKILL'); } catch (e) { /* gone already */ }
      fs.rmSync(work, {recursive: true, force: true});
    },
  };
}

async function launchBrowser(userDataDir) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    protocolTimeout: 60000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-dev-shm-usage',
           '--disable-extensions', '--no-first-run', '--disable-popup-blocking'],
  });
}

async function newPage(browser, scale = 1, width = 1000, height = 760) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.error('page console:', m.text()); });
  await page.setViewport({width, height, deviceScaleFactor: scale});
  return page;
}

// The game's top-level windows as the page shows them.
function windows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('[data-window]')).map((frame) => {
    // The window is the top-left part of its canvas that its view shows.
    const r = frame.querySelector('.view').getBoundingClientRect();
    return {
      id: +frame.dataset.window,
      title: frame.querySelector('.title').textContent,
      captioned: frame.querySelector('.caption').style.display !== 'none',
      shown: frame.style.display !== 'none',
      active: frame.classList.contains('active'),
      left: r.left, top: r.top, width: +frame.dataset.width, height: +frame.dataset.height, cssWidth: r.width,
    };
  }));
}

async function windowTitled(page, title, timeoutMs = 15000) {
  return waitFor(`a window "${title}"`, async () => (await windows(page)).find((w) => w.shown && w.title === title),
                 timeoutMs);
}

async function noWindowTitled(page, title, timeoutMs = 15000) {
  await waitFor(`the window "${title}" to close`,
                async () => !(await windows(page)).some((w) => w.shown && w.title === title), timeoutMs);
}

// The canvas's pixels: {width, height, rgba: Buffer}.
async function pixels(page, id) {
  const got = await page.evaluate((id) => {
    const frame = document.querySelector(`[data-window="${id}"]`);
    if (!frame) return null;
    const width = +frame.dataset.width;
    const height = +frame.dataset.height;
    const data = frame.querySelector('canvas').getContext('2d').getImageData(0, 0, width, height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {width, height, data: btoa(text)};
  }, id);
  if (!got) fail(`no window ${id}`);
  return {width: got.width, height: got.height, rgba: Buffer.from(got.data, 'base64')};
}

// Waits until the page has shown nothing new for 100 ms (the program waits
// with everything presented), then reads the window's pixels in one go.
async function settled(page, id, timeoutMs = 15000) {
  await waitFor(`window ${id} to settle`, () => page.evaluate(() =>
    typeof Module !== 'undefined' && Module.lastPresentAt !== undefined && performance.now() - Module.lastPresentAt >= 100),
  timeoutMs, 30);
  return pixels(page, id);
}

// The board the test build handed over last ("/e2e/solution.txt"): level, size, rows.
async function solution(page) {
  const text = await page.evaluate(() => {
    try {
      return Module.FS.readFile('/e2e/solution.txt', {encoding: 'utf8'});
    } catch (e) {
      return '';
    }
  });
  if (!text) return null;
  const lines = text.trim().split('\n');
  const m = /^level (\d+) width (\d+) height (\d+) mines (\d+)$/.exec(lines[0]);
  if (!m) return null;
  return {level: +m[1], width: +m[2], height: +m[3], mines: +m[4], rows: lines.slice(1), text};
}

async function readFile(page, name) {
  return page.evaluate((name) => {
    try {
      return Module.FS.readFile(name, {encoding: 'utf8'});
    } catch (e) {
      return null;
    }
  }, name);
}

// The menu bar's height: the status strip's top below it is three white rows
// of the main window's background, then the strip's grey, then its dark groove
// six rows further down (looked for near the right edge).
function clientTop(picture, scale) {
  const x = picture.width - 30 * scale;
  const at = (y) => {
    const i = (y * picture.width + x) * 4;
    return `${picture.rgba[i]},${picture.rgba[i + 1]},${picture.rgba[i + 2]}`;
  };
  for (let y = 0; y + 9 * scale < Math.min(picture.height, 90 * scale); y += scale) {
    if (at(y) === '255,255,255' && at(y + 2 * scale) === '255,255,255' && at(y + 3 * scale) === '212,208,200' &&
        at(y + 9 * scale) === '127,127,127') {
      return y / scale;
    }
  }
  fail('no status strip found in the main window');
}

// Where a Beginner cell's centre is on the page, in CSS pixels.
function beginnerCell(main, menuHeight, scale, x, y) {
  const ratio = main.cssWidth / main.width;  // CSS pixels per device pixel
  return {
    x: main.left + (7 + 19 * x + 9) * scale * ratio,
    y: main.top + (menuHeight + 53 + 19 * y + 9) * scale * ratio,
  };
}

function boardText(level, rows) {
  const mines = rows.join('').split('').filter((c) => c === '#').length;
  return `level ${level} width ${rows[0].length} height ${rows.length} mines ${mines}\n${rows.join('\n')}\n`;
}

function gameUrl(origin, board) {
  return `${origin}/play/` + (board ? `?board=${encodeURIComponent(board)}` : '');
}

// Runs the named cases in order; prints each, fails the process on the first failure.
async function run(cases, cleanup) {
  let failed = false;
  const deadline = setTimeout(() => {
    console.error('FAIL: the test did not end within 240 s');
    process.exit(1);
  }, 240000);
  try {
    for (const [name, body] of cases) {
      const started = Date.now();
      await body();
      console.log(`ok: ${name} (${Date.now() - started} ms)`);
    }
  } catch (e) {
    failed = true;
    console.error(`FAIL: ${e.stack || e}`);
  } finally {
    try { await cleanup(); } catch (e) { console.error('clean-up:', e.message); }
    clearTimeout(deadline);
  }
  process.exit(failed ? 1 : 0);
}

module.exports = {
  SITE, fail, waitFor, startServer, launchBrowser, newPage, windows, windowTitled, noWindowTitled, pixels,
  settled, solution, readFile, clientTop, beginnerCell, boardText, gameUrl, run, execFileSync,
};
