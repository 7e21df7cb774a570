// The game in the browser, measured in headless Chromium against
// pixelsifter-times serving the site at /play/:
//   - the bytes a first visit downloads (as sent, compressed when the server
//     compresses), at device pixel ratio 1 and 2 (goal: at most 500 KB);
//   - opening /play/ to the main window's first frame, against a page that only
//     loads an empty module of the same build (ratio);
//   - F2 on an Expert game to the new board presented, against the native
//     headless figure ($NATIVE_F2, goal: at most 5x), and the longest the
//     program held the page in one go meanwhile (goal: at most 50 ms), beside
//     the longest gap a heartbeat on the page's event loop saw.
// Environment: TIMES, CHROMIUM, SITE (the game's site), EMPTY_SITE (the empty
// module's), NATIVE_F2 (the native program), NODE_PATH with puppeteer-core.
'use strict';

const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const RUNS = +(process.env.RUNS || 7);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function waitFor(what, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

async function serve(site) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelsifter-bench-'));
  const port = await freePort();
  const child = spawn(process.env.TIMES, ['--listen', `127.0.0.1:${port}`, '--database', `sqlite:${work}/times.db`,
                                         '--web-root', site], {stdio: 'ignore'});
  const origin = `http://127.0.0.1:${port}`;
  await waitFor('the server', async () => {
    try { return (await fetch(`${origin}/play/`)).ok; } catch (e) { return false; }
  });
  return {origin, stop() { child.kill('SIGKILL'); fs.rmSync(work, {recursive: true, force: true}); }};
}

async function fresh(browser, scale) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1000, height: 760, deviceScaleFactor: scale});
  return {context, page};
}

async function firstVisitBytes(browser, origin, scale) {
  const {context, page} = await fresh(browser, scale);
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.setCacheDisabled', {cacheDisabled: true});
  const bytes = {};
  const urls = {};
  client.on('Network.responseReceived', (e) => { urls[e.requestId] = e.response.url; });
  client.on('Network.loadingFinished', (e) => { bytes[e.requestId] = e.encodedDataLength; });
  await page.goto(`${origin}/play/`, {waitUntil: 'networkidle0', timeout: 60000});
  await waitFor('the first frame', () => page.evaluate(() => Module.firstFrameAt));
  await context.close();
  const files = Object.keys(bytes).map((id) => [new URL(urls[id] || 'http://x/?').pathname, bytes[id]]);
  return {total: files.reduce((sum, [, n]) => sum + n, 0), files};
}

async function timeToFirstFrame(browser, origin, scale) {
  const {context, page} = await fresh(browser, scale);
  await page.goto(`${origin}/play/`, {waitUntil: 'load', timeout: 60000});
  const at = await waitFor('the first frame', () => page.evaluate(() => Module.firstFrameAt));
  await context.close();
  return at;
}

async function newExpertGames(browser, origin) {
  const {context, page} = await fresh(browser, 1);
  await page.goto(`${origin}/play/`, {waitUntil: 'load', timeout: 60000});
  await waitFor('the first frame', () => page.evaluate(() => Module.firstFrameAt));
  // A heartbeat on the page's event loop: the longest gap between two turns.
  await page.evaluate(() => {
    window.benchGap = 0;
    let last = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = performance.now();
      window.benchGap = Math.max(window.benchGap, now - last);
      last = now;
      setTimeout(() => channel.port2.postMessage(0), 0);
    };
    channel.port2.postMessage(0);
    document.addEventListener('keydown', (e) => { if (e.key === 'F2') window.benchF2At = performance.now(); }, true);
  });
  const settle = async () => {
    let last = -1;
    await waitFor('the board to be presented', async () => {
      const now = await page.evaluate(() => Module.lastPresentAt);
      const quiet = now === last;
      last = now;
      await new Promise((resolve) => setTimeout(resolve, 150));
      return quiet;
    });
  };
  await page.keyboard.press('F5');
  await settle();
  const times = [];
  const runs = [];
  let gap = 0;
  for (let i = 0; i < 3 * RUNS; i++) {
    await page.evaluate(() => { window.benchGap = 0; Module.longestRun = 0; });
    await page.keyboard.press('F2');
    await settle();
    const [pressed, presented, longest, run] =
      await page.evaluate(() => [window.benchF2At, Module.lastPresentAt, window.benchGap, Module.longestRun]);
    times.push(presented - pressed);
    gap = Math.max(gap, longest);
    runs.push(run);
  }
  await context.close();
  return {median: median(times), fastest: Math.min(...times), slowest: Math.max(...times), gap,
          longestRun: Math.max(...runs), medianRun: median(runs)};
}

// Cancel during a repair: F2 on Expert until a repair runs long enough for the
// page to get a turn while it runs (the program gives one every 20 ms), then a
// click on the progress box's Cancel in that turn. Reports how many new games
// that took and how long the box took to go after the click.
async function cancelDuringRepair(browser, origin) {
  const {context, page} = await fresh(browser, 1);
  await page.goto(`${origin}/play/`, {waitUntil: 'load', timeout: 60000});
  await waitFor('the first frame', () => page.evaluate(() => Module.firstFrameAt));
  await page.keyboard.press('F5');
  await new Promise((resolve) => setTimeout(resolve, 300));
  const result = await page.evaluate(async () => {
    const key = (type) => document.dispatchEvent(new KeyboardEvent(type, {key: 'F2', bubbles: true}));
    const progressBox = () => Array.from(document.querySelectorAll('[data-window]'))
      .find((f) => f.style.display !== 'none' && f.querySelector('.caption').style.display === 'none' &&
                   f.querySelector('canvas').height > 50);
    for (let games = 1; games <= 400; games++) {
      key('keydown');
      const box = progressBox();  // the program is in the middle of a repair, giving the page a turn
      if (box) {
        const canvas = box.querySelector('canvas');
        const r = canvas.getBoundingClientRect();
        // Cancel: dialog units 80, 60, 40 x 14 of the 6 x 13 dialog font.
        const x = r.left + 150 / devicePixelRatio, y = r.top + 109 / devicePixelRatio;
        const clicked = performance.now();
        for (const type of ['pointerdown', 'pointerup']) {
          canvas.dispatchEvent(new PointerEvent(type, {clientX: x, clientY: y, button: 0, buttons: type === 'pointerdown' ? 1 : 0,
                                                       pointerType: 'mouse', pointerId: 1, bubbles: true}));
        }
        while (progressBox() && performance.now() - clicked < 5000) await new Promise((r) => setTimeout(r, 1));
        key('keyup');
        return {games, gone: !progressBox(), ms: performance.now() - clicked};
      }
      key('keyup');
      await new Promise((r) => setTimeout(r, 0));
    }
    return {games: 400, gone: false, ms: 0, none: true};
  });
  await context.close();
  return result;
}

(async () => {
  const game = await serve(process.env.SITE);
  const empty = await serve(process.env.EMPTY_SITE);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, protocolTimeout: 120000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-dev-shm-usage'],
  });
  try {
    for (const scale of [1, 2]) {
      const visit = await firstVisitBytes(browser, game.origin, scale);
      console.log(`first_visit_bytes_scale${scale} ${visit.total} (${(visit.total / 1024).toFixed(0)} KB; goal 500 KB)`);
      for (const [file, n] of visit.files) console.log(`  ${file} ${n}`);
    }
    for (const scale of [1, 2]) {
      const gameTimes = [];
      const emptyTimes = [];
      for (let i = 0; i < RUNS; i++) {
        gameTimes.push(await timeToFirstFrame(browser, game.origin, scale));
        emptyTimes.push(await timeToFirstFrame(browser, empty.origin, scale));
      }
      const g = median(gameTimes);
      const e = median(emptyTimes);
      console.log(`first_frame_ms_scale${scale} game ${g.toFixed(1)} empty_module ${e.toFixed(1)} ratio ${(g / e).toFixed(2)}`);
    }
    const web = await newExpertGames(browser, game.origin);
    const native = execFileSync(process.env.NATIVE_F2, [String(3 * RUNS)]).toString().trim().split(' ');
    const nativeMedian = +native[1];
    console.log(`f2_expert_ms chromium median ${web.median.toFixed(2)} (fastest ${web.fastest.toFixed(2)}, slowest ` +
                `${web.slowest.toFixed(2)}) native median ${nativeMedian.toFixed(2)} ratio ` +
                `${(web.median / nativeMedian).toFixed(2)} (goal 5)`);
    const cancel = await cancelDuringRepair(browser, game.origin);
    if (cancel.none) {
      console.log('cancel_during_repair: no repair ran long enough to be cancelled in 400 new Expert games');
    } else {
      console.log(`cancel_during_repair: the progress box appeared after ${cancel.games} new Expert games; ` +
                  (cancel.gone ? `Cancel closed it in ${cancel.ms.toFixed(1)} ms` : 'Cancel did NOT close it'));
    }
    console.log(`longest_stall_ms ${web.longestRun.toFixed(1)} (goal 50; the longest the program held the page ` +
                `in one go during a new game, median ${web.medianRun.toFixed(1)}); longest gap between two turns of ` +
                `the page's event loop ${web.gap.toFixed(1)} (includes the machine's own load)`);
  } finally {
    await browser.close();
    game.stop();
    empty.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
