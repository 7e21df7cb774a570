// Chromium plays the game served by pixelsifter-times at /play/: a Beginner game
// won on a known board, the name dialog, the upload tab landing on the table
// with the winner, a reload that keeps the settings and best times, a loss, the
// menu by mouse and by Alt, the best-times dialog, the help and web-site links,
// and a finger's tap and hold.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {BEGINNER} = require('./boards');

const SCALE = 1;
const NAME = 'Webtester';

let server, browser, page, main, menuHeight;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelsifter-chromium-'));

async function mainWindow() {
  main = await h.windowTitled(page, 'Pixelsifter');
  return main;
}

async function openGame() {
  await page.goto(h.gameUrl(server.origin, h.boardText(0, BEGINNER)), {waitUntil: 'load', timeout: 30000});
  await mainWindow();
  await h.waitFor('the handed-over Beginner board', async () => {
    const s = await h.solution(page);
    return s && s.level === 0 && s.rows.join('') === BEGINNER.join('');
  });
  const picture = await h.settled(page, main.id);
  menuHeight = h.clientTop(picture, SCALE);
}

function cell(x, y) {
  return h.beginnerCell(main, menuHeight, SCALE, x, y);
}

// The pixels of one Beginner cell (its 17 x 17 inside) on the main window.
async function cellPixels(x, y) {
  const picture = await h.pixels(page, main.id);
  const out = [];
  for (let dy = 1; dy < 18; dy++) {
    const row = (menuHeight + 53 + 19 * y + dy) * SCALE;
    const from = ((row * picture.width) + (7 + 19 * x + 1) * SCALE) * 4;
    out.push(picture.rgba.subarray(from, from + 17 * SCALE * 4).toString('hex'));
  }
  return out.join('');
}

function cellsWhere(kind) {
  const cells = [];
  BEGINNER.forEach((row, y) => row.split('').forEach((c, x) => { if (c === kind) cells.push([x, y]); }));
  return cells;
}

async function press(key) {
  await page.keyboard.press(key);
}

async function clickCell(x, y, button = 'left') {
  const at = cell(x, y);
  await page.mouse.click(at.x, at.y, {button});
}

async function newGame() {
  await press('F2');
  await h.waitFor('a fresh board', async () => {
    const s = await h.solution(page);
    return s && s.level === 0;
  });
  await h.settled(page, main.id);
}

// Clears every empty cell of the handed-over board, gives `name` in the name
// dialog and confirms the upload; returns the upload tab, still open.
async function winAndUpload(name) {
  for (const [x, y] of cellsWhere('.')) await clickCell(x, y);
  const nameDialog = await h.windowTitled(page, 'High Score');
  if (!nameDialog.captioned) h.fail('the name dialog has no caption');
  await page.keyboard.type(name);
  await press('Enter');
  await h.windowTitled(page, 'Upload time');
  const tabOpened = new Promise((resolve) => browser.once('targetcreated', resolve));
  await press('Enter');
  const target = await Promise.race([tabOpened, new Promise((_, no) => setTimeout(() => no(new Error('no upload tab')), 15000))]);
  return target.page();
}

// The table of best times is closed with Enter, which saves them.
async function closeBestTimes(name) {
  await page.bringToFront();
  await h.windowTitled(page, 'High Scores');
  await press('Enter');
  await h.noWindowTitled(page, 'High Scores');
  const hiscores = await h.waitFor('hiscores.dat', () => h.readFile(page, 'hiscores.dat'));
  if (hiscores.split('\r\n')[0] !== name) h.fail(`hiscores.dat starts with "${hiscores.split('\r\n')[0]}"`);
}

h.run([
  ['start the server and open the game', async () => {
    server = await h.startServer();
    browser = await h.launchBrowser(profile);
    page = await h.newPage(browser, SCALE);
    await openGame();
  }],

  ['a Beginner game is won by clicks, the name dialog takes the name, the upload tab shows the winner', async () => {
    const tab = await winAndUpload(NAME);
    await tab.waitForFunction((name) => document.body && document.body.innerText.includes(name), {timeout: 15000},
                              NAME);
    const url = new URL(tab.url());
    if (url.origin !== server.origin) h.fail(`the upload went to ${url.origin}, not the page's own site`);
    const marked = await tab.evaluate(() => {
      const row = document.querySelector('tr.mark');
      return row ? row.innerText : '';
    });
    if (!marked.includes(NAME)) h.fail(`the table at ${tab.url()} does not mark the new entry (marked: "${marked}")`);
    await tab.close();
    await closeBestTimes(NAME);
  }],

  ['a reload brings back the level, the options, the name and the best times', async () => {
    await press('F9');  // question marks on
    await press('F4');  // Intermediate
    await h.waitFor('an Intermediate board', async () => (await h.solution(page) || {}).level === 1);
    const before = await h.readFile(page, 'hiscores.dat');
    await page.reload({waitUntil: 'load', timeout: 30000});
    await mainWindow();
    await h.waitFor('the first board after the reload', async () => (await h.solution(page) || {}).level === 1)
      .catch(async (e) => {
        h.fail(`${e.message}: the board is ${JSON.stringify(await h.solution(page))}, Pixelsifter.ini holds ` +
               JSON.stringify(await h.readFile(page, 'Pixelsifter.ini')));
      });
    const settings = await h.readFile(page, 'Pixelsifter.ini');
    if (!settings) h.fail('no Pixelsifter.ini after the reload');
    const [levelField, , , marks] = settings.split('\r\n')[1].split(' ');
    if (levelField !== '1' || marks !== '1') h.fail(`the settings after the reload: ${JSON.stringify(settings)}`);
    if (settings.split('\r\n')[2] !== NAME) h.fail(`the name after the reload: ${settings.split('\r\n')[2]}`);
    if (await h.readFile(page, 'hiscores.dat') !== before) h.fail('the best times changed with the reload');
    await press('F3');
    await press('F9');  // question marks off again
    await h.waitFor('the Beginner board', async () => (await h.solution(page) || {}).level === 0);
    await mainWindow();
    menuHeight = h.clientTop(await h.settled(page, main.id), SCALE);
  }],

  ['a loss shows the mines and ends the game', async () => {
    await newGame();
    const mines = cellsWhere('#');
    const [shown, clicked] = [mines[mines.length - 1], mines[0]];
    const empty = cellsWhere('.')[0];
    const coveredMine = await cellPixels(...shown);
    const coveredEmpty = await cellPixels(...empty);
    await clickCell(...clicked);
    await h.waitFor('the mines to show', async () => await cellPixels(...shown) !== coveredMine);
    if (await cellPixels(...empty) !== coveredEmpty) h.fail('a cell without a mine changed with the loss');
    await clickCell(...empty);
    await h.settled(page, main.id);
    if (await cellPixels(...empty) !== coveredEmpty) h.fail('a click after the loss still cleared a cell');
    if ((await h.windows(page)).some((w) => w.shown && w.title === 'High Score')) h.fail('a loss asked for a name');
  }],

  ['the menu by mouse: the Game menu opens and Expert starts an Expert game', async () => {
    const ratio = main.cssWidth / main.width;
    await page.mouse.click(main.left + 12 * SCALE * ratio, main.top + 10 * SCALE * ratio);
    const popup = await h.waitFor('the Game menu', async () => (await h.windows(page)).find((w) => w.shown && !w.captioned));
    const onTop = await page.evaluate((p) => {
      const hit = document.elementFromPoint(p.left + 5, p.top + 5);
      return hit && hit.closest('[data-window]') ? +hit.closest('[data-window]').dataset.window : null;
    }, popup);
    if (onTop !== popup.id) h.fail(`the menu lies under window ${onTop}`);
    // New, a separator, Beginner, Intermediate, Expert: 17 and 8 pixels each,
    // inside a border of (height - 185) / 2.
    const border = (popup.height / SCALE - 185) / 2;
    const y = popup.top + (border + 17 + 8 + 17 + 17 + 8) * SCALE * ratio;
    await page.mouse.click(popup.left + 30 * SCALE * ratio, y);
    await h.waitFor('an Expert board', async () => (await h.solution(page) || {}).level === 2);
    if ((await h.windows(page)).some((w) => w.shown && !w.captioned)) h.fail('the menu stayed open');
    await press('F3');
    await h.waitFor('the Beginner board', async () => (await h.solution(page) || {}).level === 0);
    await mainWindow();
  }],

  ['the menu by Alt: Alt+G opens the Game menu, Escape closes it, Alt alone lights the bar', async () => {
    const plain = await h.settled(page, main.id);
    await page.keyboard.down('Alt');
    await press('g');
    await page.keyboard.up('Alt');
    await h.waitFor('the Game menu', async () => (await h.windows(page)).some((w) => w.shown && !w.captioned));
    await press('Escape');
    await press('Escape');
    await h.waitFor('the menu to close', async () => !(await h.windows(page)).some((w) => w.shown && !w.captioned));
    await press('Alt');
    const lit = await h.waitFor('the bar to light up', async () => {
      const now = await h.pixels(page, main.id);
      return !now.rgba.equals(plain.rgba) ? now : null;
    });
    if (lit.width !== plain.width) h.fail('the window changed size');
    await press('Escape');
    await h.waitFor('the bar to go back', async () => (await h.pixels(page, main.id)).rgba.equals(plain.rgba));
  }],

  ['the best-times dialog shows over the game and its close box closes it', async () => {
    await press('F12');
    const dialog = await h.windowTitled(page, 'High Scores');
    if (!dialog.captioned || !dialog.active) h.fail('the best-times dialog is not the active captioned window');
    const close = await page.$(`[data-window="${dialog.id}"] .close`);
    await close.click();
    await h.noWindowTitled(page, 'High Scores');
  }],

  ['links: F1 opens the help beside the game, the web-site item the site\'s front page', async () => {
    const opened = async (action) => {
      const tab = new Promise((resolve) => browser.once('targetcreated', resolve));
      await action();
      const target = await Promise.race([tab, new Promise((_, no) => setTimeout(() => no(new Error('no new tab')), 15000))]);
      const page2 = await target.page();
      await page2.waitForFunction(() => document.readyState === 'complete', {timeout: 15000});
      const found = {url: page2.url(), text: await page2.evaluate(() => document.body ? document.body.innerText : '')};
      await page2.close();
      await page.bringToFront();
      return found;
    };
    const help = await opened(() => press('F1'));
    if (help.url !== `${server.origin}/play/help/index.html`) h.fail(`F1 opened ${help.url}`);
    if (!/Pixelsifter/.test(help.text)) h.fail('the help page shows no help');
    const site = await opened(async () => {
      await page.keyboard.down('Alt');
      await press('h');
      await page.keyboard.up('Alt');
      await h.waitFor('the Help menu', async () => (await h.windows(page)).some((w) => w.shown && !w.captioned));
      await press('p');
    });
    if (site.url !== `${server.origin}/`) h.fail(`the web-site item opened ${site.url}`);
    if (!site.text.includes(NAME)) h.fail('the front page does not show the table with the winner');
  }],

  ['a finger: a tap clears, a hold flags like a right click, taps work the menu', async () => {
    await newGame();
    const [tapped, clicked] = cellsWhere('.');
    const [held, rightClicked] = cellsWhere('#');
    await clickCell(...clicked);
    await clickCell(...rightClicked, 'right');
    await h.settled(page, main.id);
    const at = cell(...tapped);
    await page.touchscreen.tap(at.x, at.y);
    await h.waitFor('the tapped cell to clear', async () => await cellPixels(...tapped) === await cellPixels(...clicked));
    const hold = cell(...held);
    await page.touchscreen.touchStart(hold.x, hold.y);
    await new Promise((resolve) => setTimeout(resolve, 700));
    await page.touchscreen.touchEnd();
    await h.waitFor('the held cell to show a flag',
                    async () => await cellPixels(...held) === await cellPixels(...rightClicked));
    // The menu by finger: a tap on the bar opens it, a tap on New starts a game.
    const flagged = await cellPixels(...held);
    const ratio = main.cssWidth / main.width;
    await page.touchscreen.tap(main.left + 12 * SCALE * ratio, main.top + 10 * SCALE * ratio);
    const popup = await h.waitFor('the Game menu', async () => (await h.windows(page)).find((w) => w.shown && !w.captioned));
    const border = (popup.height / SCALE - 185) / 2;
    await page.touchscreen.tap(popup.left + 30 * SCALE * ratio, popup.top + (border + 8) * SCALE * ratio);
    await h.waitFor('the menu to close', async () => !(await h.windows(page)).some((w) => w.shown && !w.captioned));
    await h.waitFor('a fresh board, the flag gone', async () => await cellPixels(...held) !== flagged);
  }],
  ['a finger\'s drag paints as a mouse drag does', async () => {
    await newGame();
    const empties = cellsWhere('.');
    const [first, second, reference] = [empties[0], empties[1], empties[2]];
    if (first[1] !== second[1] || second[0] !== first[0] + 1) h.fail('the board has no two empty cells side by side first');
    await clickCell(...reference);
    await h.settled(page, main.id);
    const cleared = await cellPixels(...reference);
    const from = cell(...first);
    const to = cell(...second);
    await page.touchscreen.touchStart(from.x, from.y);
    await page.touchscreen.touchMove((from.x + to.x) / 2, from.y);
    await page.touchscreen.touchMove(to.x, to.y);
    await page.touchscreen.touchEnd();
    await h.waitFor('both cells to clear', async () =>
      await cellPixels(...first) === cleared && await cellPixels(...second) === cleared);
  }],

  ['the caption moves the window, and its cells still take clicks where they now are', async () => {
    await newGame();
    const before = main;
    const caption = await page.$(`[data-window="${main.id}"] .caption`);
    const box = await caption.boundingBox();
    await page.mouse.move(box.x + 40, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 140, box.y + box.height / 2 + 60, {steps: 5});
    await page.mouse.up();
    await mainWindow();
    if (Math.round(main.left - before.left) !== 100 || Math.round(main.top - before.top) !== 60) {
      h.fail(`the window moved by ${main.left - before.left}, ${main.top - before.top}, not 100, 60`);
    }
    const [x, y] = cellsWhere('.')[0];
    const covered = await cellPixels(x, y);
    await clickCell(x, y);
    await h.waitFor('the cell to clear', async () => await cellPixels(x, y) !== covered);
  }],

  ['the close box ends the game, which saves its settings and says so', async () => {
    await page.click(`[data-window="${main.id}"] .close`);
    await page.waitForFunction(() => /has ended/.test(document.body.innerText), {timeout: 15000});
    const settings = await h.readFile(page, 'Pixelsifter.ini');
    if (!settings || settings.split('\r\n')[2] !== NAME) h.fail(`the settings at the end: ${JSON.stringify(settings)}`);
    if ((await h.windows(page)).length !== 0) h.fail('windows are left on the page');
  }],
  ['each save is stored before the game goes on: a browser killed after a win keeps the best time', async () => {
    // A browser of its own, killed without a chance to hide or close the page.
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
    fs.mkdirSync(profile);
    browser = await h.launchBrowser(profile);
    page = await h.newPage(browser, SCALE);
    await openGame();
    const tab = await winAndUpload('Killed');
    await tab.close();
    await closeBestTimes('Killed');
    await h.waitFor('the game to wait for input again', () => page.evaluate(() => PX.wake !== null));
    browser.process().kill('SIGKILL');
    await h.waitFor('the browser to end', () => browser.process().exitCode !== null || browser.process().signalCode !== null);
    browser = await h.launchBrowser(profile);
    page = await h.newPage(browser, SCALE);
    await openGame();
    const hiscores = await h.readFile(page, 'hiscores.dat');
    if (!hiscores || hiscores.split('\r\n')[0] !== 'Killed') h.fail(`hiscores.dat after the kill: ${JSON.stringify(hiscores)}`);
    if (!/uploadtime\.cgi\?name=Killed&/.test(await h.readFile(page, 'lasturl.txt') || '')) h.fail('lasturl.txt was lost');
  }],
  ['on a slow device the progress box shows while a repair runs, takes a click on its Cancel, and the game goes on', async () => {
    // A repair takes a few milliseconds here: slowed down as on a weak phone,
    // it runs long enough for the program to give the page its turns.
    await page.emulateCPUThrottling(60);
    try {
      await press('F5');
      await h.settled(page, main.id);
      // The first box seen is left alone until it goes (the page keeps getting
      // turns while the repair runs), the next one is cancelled. A cancelled
      // repair cannot be told from one that ended in the same turn, so this
      // shows the box and the click reaching it, not the repair stopping.
      const result = await page.evaluate(async () => {
        const key = (type) => document.dispatchEvent(new KeyboardEvent(type, {key: 'F2', bubbles: true}));
        const progressBox = () => Array.from(document.querySelectorAll('[data-window]'))
          .find((f) => f.style.display !== 'none' && f.querySelector('.caption').style.display === 'none' &&
                       f.querySelector('canvas').height > 50);
        const turnsWhileShown = async () => {
          let turns = 0;
          while (progressBox() && turns < 5000) {
            await new Promise((r) => setTimeout(r, 0));
            turns++;
          }
          return turns;
        };
        const clickCancel = (box) => {
          const canvas = box.querySelector('canvas');
          const r = canvas.getBoundingClientRect();
          // Cancel: dialog units 80, 60, 40 x 14 of the 6 x 13 dialog font.
          const x = r.left + 150 / devicePixelRatio, y = r.top + 109 / devicePixelRatio;
          for (const type of ['pointerdown', 'pointerup']) {
            canvas.dispatchEvent(new PointerEvent(type, {clientX: x, clientY: y, button: 0,
                                                         buttons: type === 'pointerdown' ? 1 : 0,
                                                         pointerType: 'mouse', pointerId: 1, bubbles: true}));
          }
        };
        const seen = {left: [], cancelled: -1, games: 0};
        for (let games = 1; games <= 60 && seen.cancelled < 0; games++) {
          seen.games = games;
          key('keydown');  // the program starts the new game inside this handler
          const box = progressBox();  // and gave the page a turn in the middle of the repair
          if (box && seen.left.length < 1) {
            seen.left.push(await turnsWhileShown());
          } else if (box) {
            clickCancel(box);
            seen.cancelled = await turnsWhileShown();
          }
          key('keyup');
          await new Promise((r) => setTimeout(r, 0));
        }
        return seen;
      });
      console.log(`progress box: turns shown when left alone ${result.left.join(', ')}; after Cancel ${result.cancelled} (${result.games} new games)`);
      if (result.cancelled < 0) h.fail(`too few progress boxes in 60 slowed-down new Expert games: ${JSON.stringify(result)}`);
            if (result.cancelled >= 5000) h.fail(`the progress box stayed after Cancel: ${JSON.stringify(result)}`);
    } finally {
      await page.emulateCPUThrottling(null);
    }
    // The game goes on with the board the cancelled repair left.
    await h.settled(page, main.id);
    const s = await h.solution(page);
    if (!s || s.level !== 2) h.fail(`after Cancel: ${JSON.stringify(s)}`);
  }],
], async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  fs.rmSync(profile, {recursive: true, force: true});
});
