// The browser's pixels against the native headless render of the same state,
// pixel for pixel, at scale 1 and 2: the main window at each level, an open
// menu and a dialog. The native side is web-native-render ($RENDER); each state
// starts in a browser context of its own (no saved settings), as the native
// render starts in an empty directory.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {BEGINNER, INTERMEDIATE, EXPERT} = require('./boards');

const BOARDS = [BEGINNER, INTERMEDIATE, EXPERT];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelsifter-pixels-'));
let server, browser;

function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 40).toString('latin1'));
  if (!header) h.fail(`${file} is no PPM picture`);
  const offset = header[0].length;
  return {width: +header[1], height: +header[2], rgb: bytes.subarray(offset)};
}

function writePpm(file, picture) {
  const rgb = Buffer.alloc(picture.width * picture.height * 3);
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) picture.rgba.copy(rgb, j, i, i + 3);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`), rgb]));
}

// Fails with where the pictures first differ and how many pixels do; both
// pictures are kept in the work directory then.
function compare(name, native, browserPicture) {
  const where = `${name}: the browser's ${browserPicture.width} x ${browserPicture.height} window against the ` +
                `native ${native.width} x ${native.height}`;
  if (native.width !== browserPicture.width || native.height !== browserPicture.height) h.fail(`${where} differ in size`);
  let differing = 0;
  let first = null;
  for (let p = 0; p < native.width * native.height; p++) {
    const a = native.rgb.subarray(p * 3, p * 3 + 3);
    const b = browserPicture.rgba.subarray(p * 4, p * 4 + 3);
    if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) {
      differing++;
      if (!first) first = `(${p % native.width}, ${Math.floor(p / native.width)}): native ${[...a]} browser ${[...b]}`;
    }
  }
  if (differing > 0) {
    const kept = path.join(os.tmpdir(), `pixelsifter-pixels-${name}-browser.ppm`);
    writePpm(kept, browserPicture);
    h.fail(`${where}: ${differing} pixels differ, first at ${first} (browser picture kept in ${kept})`);
  }
}

function renderNative(scale, level, state) {
  const dir = path.join(work, `${state}-${scale}`);
  fs.mkdirSync(dir, {recursive: true});
  const board = path.join(dir, 'board.txt');
  fs.writeFileSync(board, h.boardText(level, BOARDS[level]));
  h.execFileSync(process.env.RENDER, ['--scale', String(scale), '--board', board, '--state', state, '--out', dir],
                 {timeout: 60000, stdio: ['ignore', 'inherit', 'inherit']});
  return dir;
}

async function renderInBrowser(scale, ratio, width, level, state) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => console.error('page error:', e.message));
    await page.setViewport({width, height: 760, deviceScaleFactor: ratio});
    await page.goto(h.gameUrl(server.origin, h.boardText(level, BOARDS[level])), {waitUntil: 'load', timeout: 30000});
    let main = await h.windowTitled(page, 'Pixelsifter');
    await h.waitFor('the first board', () => h.solution(page));
    await page.keyboard.press(`F${3 + level}`);
    await h.waitFor(`the level ${level} board`, async () => {
      const s = await h.solution(page);
      return s && s.level === level && s.rows.join('') === BOARDS[level].join('');
    });
    await h.waitFor('the repair to end', async () => (await h.windows(page)).filter((w) => w.shown).length === 1);
    main = await h.windowTitled(page, 'Pixelsifter');
    const pictures = {};
    if (state === 'menu') {
      const css = main.cssWidth / main.width;  // CSS pixels per device pixel
      await page.mouse.click(main.left + 12 * scale * css, main.top + 10 * scale * css);
      const popup = await h.waitFor('the menu', async () => (await h.windows(page)).find((w) => w.shown && !w.captioned));
      pictures.menu = await h.settled(page, popup.id);
    } else if (state === 'dialog') {
      await page.keyboard.press('F12');
      const dialog = await h.windowTitled(page, 'High Scores');
      pictures.dialog = await h.settled(page, dialog.id);
    }
    pictures.main = await h.settled(page, main.id);
    // Crisp: one canvas pixel on one device pixel (up to the 1/64 CSS pixel the
    // browser lays boxes out in, which it snaps to whole device pixels).
    if (Math.abs(main.cssWidth * ratio - main.width) > ratio / 64) {
      h.fail(`the ${main.width} pixels wide canvas takes ${main.cssWidth} CSS pixels at ratio ${ratio}`);
    }
    return pictures;
  } finally {
    await context.close();
  }
}

const cases = [['start the server and the browser', async () => {
  server = await h.startServer();
  browser = await h.launchBrowser();
}]];
// [native scale, device pixel ratio, page width in CSS pixels, states]: whole
// ratios; a ratio of 1.5 rounds to 2; a ratio of 3 fetches the 3x glyphs; a page
// too narrow for the game at 2x shows it at 1x.
const ALL = [['level0', 0], ['level1', 1], ['level2', 2], ['menu', 0], ['dialog', 0]];
const RUNS = [
  [1, 1, 1000, ALL],
  [2, 2, 1000, ALL],
  [2, 1.5, 1000, [['level2', 2]]],
  [3, 3, 1000, [['level0', 0], ['dialog', 0]]],
  [1, 2, 300, [['level0', 0]]],
];
for (const [scale, ratio, width, states] of RUNS) {
  for (const [state, level] of states) {
    cases.push([`${state} at scale ${scale} (ratio ${ratio}, page ${width} wide)`, async () => {
      const dir = renderNative(scale, level, state);
      // The game's clock starts with the board: the native render's never
      // moves, the browser's shows 001 after a second. A page that was that
      // slow gets another go.
      for (let attempt = 1; ; attempt++) {
        const pictures = await renderInBrowser(scale, ratio, width, level, state);
        try {
          for (const name of Object.keys(pictures)) {
            compare(`${state}-${scale}-${name}`, readPpm(path.join(dir, `${name}.ppm`)), pictures[name]);
          }
          return;
        } catch (e) {
          if (attempt === 3) throw e;
          console.log(`  attempt ${attempt}: ${e.message}`);
        }
      }
    }]);
  }
}

h.run(cases, async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  fs.rmSync(work, {recursive: true, force: true});
});
