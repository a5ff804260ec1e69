// The game's page in headless Chromium on a phone-shaped tab with touch: it loads from this
// machine alone, draws the board (its scene below full resolution on a software renderer, in a
// smaller canvas under the interface's own), a tap on level 1's button wins it, the level reached
// survives a reload, a hidden tab pauses the game, a lost WebGL context of either canvas comes
// back with the same picture, a new pixel ratio is drawn, and an interface whose renderer cannot
// start stays in the scene's canvas. Skipped, saying why, without Chromium or without the built
// page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { findChromium, launch, serve, whyNoBrowser, PHONE, SITE, state, waitForState } from './browser.mjs';
import { decodePng, countColour } from './png.mjs';

const chromium = findChromium();
const skip = (await whyNoBrowser())
  || (!existsSync(path.join(SITE, 'blockpark.wasm')) ? `no built page in ${SITE} (make web)` : false);
if (skip) console.log(`# browser tests skipped: ${skip}`);

let browser, server, url;
before(async () => {
  if (skip) return;
  ({ server, url } = await serve());
  browser = await launch(chromium);
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh phone (empty storage) with the page loaded and its first frame drawn; every request
// the page made is in `requests`, every error in `errors`; `init`, when given, runs in the page
// before its own scripts.
async function openPhone(query = '', init = null) {
  const context = await browser.newContext(PHONE);
  if (init) await context.addInitScript(init);
  // The phone's vibrator: what the page asks of navigator.vibrate.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => (window.vibrations.push(pattern), true);
  });
  const page = await context.newPage();
  const requests = [], errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.blockparkFirstFrameAt > 0, null, { timeout: 30000 });
  await waitForState(page, (s) => s.ready && s.state === 'Gaming' && s.button_points.length > 0, 'the board');
  return { context, page, requests, errors };
}

test('the page loads from the served folder alone and shows its name', { skip }, async () => {
  const { context, page, requests, errors } = await openPhone();
  assert.equal(await page.title(), 'Blockpark');
  assert.deepEqual(errors, []);
  const outside = requests.filter((r) => !r.startsWith(url));
  assert.deepEqual(outside, [], 'every request stays in the served folder');
  // Each of the game's files once: the page asks for them all at once and hands them over.
  for (const file of ['blockpark.js', 'blockpark.wasm', 'blockpark.data'])
    assert.equal(requests.filter((r) => r === url + file).length, 1, `${file} was fetched once`);
  // Installable: the manifest names the game and its icons are there.
  const manifest = await (await page.request.get(url + 'manifest.webmanifest')).json();
  assert.equal(manifest.name, 'Blockpark');
  for (const icon of manifest.icons) {
    const response = await page.request.get(url + icon.src);
    assert.equal(response.status(), 200, icon.src);
    assert.equal(decodePng(await response.body()).width, Number(icon.sizes.split('x')[0]), icon.src);
  }
  // After the first frame the game opens the sound device and finishes its start a piece a frame.
  const s = await waitForState(page, (s) => !s.web.start_work_left, 'the rest of the start');
  assert.equal(s.web.sound_device, true, 'the sound device is open');
  // The canvas fills the phone's screen at its device pixel ratio.
  assert.equal(s.web.width, PHONE.viewport.width * PHONE.deviceScaleFactor);
  assert.equal(s.web.height, PHONE.viewport.height * PHONE.deviceScaleFactor);
  // The browser runs on SwiftShader here: the page learns it, and draws its scene below the
  // canvas's resolution (the interface at all of it).
  assert.match(s.web.context, /SwiftShader/, 'the renderer is named');
  assert.ok(s.web.render_scale > 0.3 && s.web.render_scale < 1, `the scene is scaled (${s.web.render_scale})`);
  // The scene's canvas has that many pixels, and the interface a canvas of all of them over it,
  // in the same place, which the pointer goes through.
  assert.equal(s.web.interface_canvas, true);
  assert.deepEqual([s.web.scene_width, s.web.scene_height],
                   [Math.round(s.web.width * s.web.render_scale), Math.round(s.web.height * s.web.render_scale)]);
  const canvases = await page.evaluate(() => ['canvas', 'interface'].map((id) => {
    const c = document.getElementById(id), box = c.getBoundingClientRect(), style = getComputedStyle(c);
    return { buffer: [c.width, c.height], box: [box.left, box.top, box.width, box.height], display: style.display,
             pointer: style.pointerEvents };
  }));
  const place = [0, 0, PHONE.viewport.width, PHONE.viewport.height];
  assert.deepEqual(canvases, [
    { buffer: [s.web.scene_width, s.web.scene_height], box: place, display: 'block', pointer: 'auto' },
    { buffer: [s.web.width, s.web.height], box: place, display: 'block', pointer: 'none' },
  ]);
  await context.close();
});

test('the board is drawn in its colours', { skip }, async () => {
  const { context, page } = await openPhone();
  // On a loaded machine the page has been seen not to show the board yet when the game reports it
  // ready: look again for a few seconds before judging.
  let image, share;
  for (const deadline = Date.now() + 8000; ;) {
    image = decodePng(await page.screenshot());
    const total = image.width * image.height;
    share = (hex, tolerance) => countColour(image, hex, tolerance) / total;
    if (share(0xf5f2ea, 12) > 0.15 || Date.now() > deadline) break;
    await page.waitForTimeout(250);
  }
  assert.ok(share(0xf5f2ea, 12) > 0.15, `floor tiles cover much of the screen (${share(0xf5f2ea, 12)})`);
  assert.ok(share(0xff9a4f, 40) > 0.002, `the orange block is drawn (${share(0xff9a4f, 40)})`);
  assert.ok(share(0xffd84a, 40) > 0.001, `the button's yellow cap is drawn (${share(0xffd84a, 40)})`);
  assert.ok(share(0x34425a, 30) > 0.001, `the hole's dark pit is drawn (${share(0x34425a, 30)})`);
  await context.close();
});

test('a tap on level 1\'s button wins it with a vibration, and after a reload the game starts at level 2', { skip }, async () => {
  const { context, page } = await openPhone();
  let s = await state(page);
  assert.equal(s.level, 1);
  const [x, y] = s.button_points[0];
  await page.touchscreen.tap(x, y);
  s = await waitForState(page, (s) => s.result === 'success', 'the won level');
  assert.equal(s.stored_level, 2);
  // The press and the win each ask for the light pulse (15 ms still, 30 ms on), pulse first.
  const vibrations = await page.evaluate(() => window.vibrations);
  assert.ok(vibrations.length >= 1, 'the phone vibrated');
  for (const v of vibrations) assert.deepEqual(v, [0, 15, 30]);
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('blockpark.settings')));
  assert.equal(stored.LevelNum, 2);

  await page.reload();
  s = await waitForState(page, (s) => s.ready && s.state === 'Gaming', 'the board after the reload');
  assert.equal(s.level, 2);
  await context.close();
});

// Headless Chromium keeps every tab visible whatever is in front (tried: another tab in front, a
// minimised window, a frozen page), so the test plays the browser's part: it marks the document
// hidden and sends the event as a browser does when the player switches away.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden tab pauses the game, and the pause stays when the tab comes back', { skip }, async () => {
  const { context, page } = await openPhone();
  let s = await state(page);
  assert.equal(s.time_scale, 1);
  assert.ok(!s.screens.includes('PausedScreen'));
  await setHidden(page, true);
  await setHidden(page, false);
  await waitForState(page, (s) => s.screens.includes('PausedScreen') && s.time_scale === 0, 'the pause screen');
  await context.close();
});

// Phones from a small 9:16 to a tall 9:21, at their usual pixel ratios.
const PHONES = [
  { name: 'small 9:16', viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 },
  { name: '9:19.5', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '9:20', viewport: { width: 360, height: 800 }, deviceScaleFactor: 3 },
  { name: '9:21', viewport: { width: 412, height: 960 }, deviceScaleFactor: 2.625 },
];

test('on every phone shape the undo button sits below the board and takes back a press', { skip }, async () => {
  for (const phone of PHONES) {
    const context = await browser.newContext({ ...phone, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(url + '?level=91'); // the largest board
    let s = await waitForState(page, (s) => s.ready && s.state === 'Gaming' && s.layout?.UndoButton, `the board (${phone.name})`);
    // The buttons in turn, until one moved something: a press to take back.
    const atRest = (s) => !s.pushing && s.blocks.every((b) => !b.moving);
    for (const [x, y] of s.button_points) {
      await page.touchscreen.tap(x, y);
      await page.waitForTimeout(100);
      s = await waitForState(page, atRest, `the press (${phone.name})`);
      if (s.undo === 1) break;
    }
    assert.equal(s.undo, 1, `${phone.name}: a press to take back`);
    const [left, top, width, height] = s.layout.UndoButton;
    const [bLeft, bTop, bWidth, bHeight] = s.layout.board;
    assert.ok(top >= bTop + bHeight, `${phone.name}: the undo button (top ${top}) is below the board (bottom ${bTop + bHeight})`);
    assert.ok(left >= 0 && left + width <= phone.viewport.width && top + height <= phone.viewport.height,
      `${phone.name}: the undo button is on screen (${s.layout.UndoButton})`);
    assert.ok(bLeft >= 0 && bLeft + bWidth <= phone.viewport.width, `${phone.name}: the board is on screen`);
    if (process.env.BLOCKPARK_SHOTS) await page.screenshot({ path: path.join(process.env.BLOCKPARK_SHOTS, `undo-${phone.viewport.width}x${phone.viewport.height}.png`) });
    await page.touchscreen.tap(left + width / 2, top + height / 2);
    s = await waitForState(page, (s) => s.undo === 0 && atRest(s), `the undo (${phone.name})`);
    await context.close();
  }
});

// A landscape phone, a landscape window and a tablet, at their usual pixel ratios.
const SHAPES = [
  { name: 'landscape phone', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  { name: 'landscape window', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
  { name: 'tablet', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 },
];

test('in landscape and on a tablet the HUD leaves the board whole, and the settings and the shop open on the page', { skip }, async () => {
  const inside = (r, v) => r && r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= v.width + 0.5 && r[1] + r[3] <= v.height + 0.5;
  const apart = (a, b) => a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] || a[1] + a[3] <= b[1] || b[1] + b[3] <= a[1];
  const centre = (r) => [r[0] + r[2] / 2, r[1] + r[3] / 2];
  const shot = async (page, what, v) => {
    if (process.env.BLOCKPARK_SHOTS) await page.screenshot({ path: path.join(process.env.BLOCKPARK_SHOTS, `${what}-${v.width}x${v.height}.png`) });
  };
  for (const shape of SHAPES) {
    const v = shape.viewport;
    const context = await browser.newContext({ ...shape, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(url + '?level=20');
    let s = await waitForState(page, (s) => s.ready && s.state === 'Gaming' && s.layout?.SettingButton, `the board (${shape.name})`);
    await page.waitForTimeout(600); // the HUD has slid in
    s = await state(page);
    assert.ok(inside(s.layout.board, v), `${shape.name}: the board is on the page (${s.layout.board})`);
    for (const name of ['UndoButton', 'ResetButton', 'SettingButton', 'SkinButton']) {
      assert.ok(inside(s.layout[name], v), `${shape.name}: ${name} is on the page (${s.layout[name]})`);
      assert.ok(apart(s.layout[name], s.layout.board), `${shape.name}: ${name} (${s.layout[name]}) clear of the board (${s.layout.board})`);
    }
    await shot(page, 'hud', v);
    await page.touchscreen.tap(...centre(s.layout.SettingButton));
    s = await waitForState(page, (s) => s.screens.includes('SettingMenu') && s.layout.SoundButton, `the settings (${shape.name})`);
    await page.waitForTimeout(300);
    s = await state(page);
    assert.ok(inside(s.layout.SoundButton, v), `${shape.name}: the sound switch is on the page (${s.layout.SoundButton})`);
    await shot(page, 'settings', v);
    await page.touchscreen.tap(...centre(s.layout.SettingButton));
    await waitForState(page, (s) => !s.screens.includes('SettingMenu'), `the settings closed (${shape.name})`);
    await page.waitForTimeout(300);
    await page.touchscreen.tap(...centre(s.layout.SkinButton));
    s = await waitForState(page, (s) => s.screens.includes('ShopScreen') && s.layout.CloseButton, `the shop (${shape.name})`);
    await page.waitForTimeout(300);
    s = await state(page);
    assert.ok(inside(s.layout.CloseButton, v), `${shape.name}: the shop's close button is on the page (${s.layout.CloseButton})`);
    await shot(page, 'shop', v);
    await page.touchscreen.tap(...centre(s.layout.CloseButton));
    await waitForState(page, (s) => !s.screens.includes('ShopScreen'), `the shop closed (${shape.name})`);
    await setHidden(page, true);
    await setHidden(page, false);
    await waitForState(page, (s) => s.screens.includes('PausedScreen'), `the pause screen (${shape.name})`);
    await page.waitForTimeout(400);
    await shot(page, 'pause', v);
    await context.close();
  }
});

test('a phone turned on its side mid-level moves the HUD beside the board, and back below it when turned upright', { skip }, async () => {
  const upright = { width: 390, height: 844 }, side = { width: 844, height: 390 };
  const context = await browser.newContext({ viewport: upright, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url + '?level=20');
  await waitForState(page, (s) => s.ready && s.state === 'Gaming' && s.layout?.UndoButton, 'the board');
  for (const [viewport, beside] of [[upright, false], [side, true], [upright, false]]) {
    await page.setViewportSize(viewport);
    await page.waitForTimeout(600);
    const s = await waitForState(page, (s) => s.web.width === viewport.width * 3 && s.layout?.UndoButton, `the page at ${viewport.width} x ${viewport.height}`);
    const [left, top, width, height] = s.layout.UndoButton;
    const [bLeft, bTop, bWidth, bHeight] = s.layout.board;
    const where = `${viewport.width} x ${viewport.height}: undo ${s.layout.UndoButton}, board ${s.layout.board}`;
    assert.ok(left >= 0 && top >= 0 && left + width <= viewport.width + 0.5 && top + height <= viewport.height + 0.5, `${where}: the undo button is on the page`);
    if (beside) assert.ok(left >= bLeft + bWidth, `${where}: the undo button is right of the board`);
    else assert.ok(top >= bTop + bHeight, `${where}: the undo button is below the board`);
  }
  await context.close();
});

// A board at rest, every start step done and nothing left to draw: the drawn frame count holds
// for ten looks in a row (half a second or more).
async function atRest(page) {
  await waitForState(page, (s) => !s.web.start_work_left, 'the rest of the start');
  let last = -1, same = 0;
  return waitForState(page, (s) => {
    same = s.web.drawn === last ? same + 1 : 0;
    last = s.web.drawn;
    return same >= 10;
  }, 'a board at rest');
}

// The screenshot's pixels inside the board's rectangle (a banner may come and go around it).
async function boardPixels(page) {
  const [left, top, width, height] = (await state(page)).layout.board;
  const ratio = await page.evaluate(() => devicePixelRatio);
  const image = decodePng(await page.screenshot());
  const x0 = Math.round(left * ratio), x1 = Math.round((left + width) * ratio);
  const rows = [];
  for (let y = Math.round(top * ratio); y < Math.round((top + height) * ratio); ++y)
    rows.push(image.pixels.subarray((y * image.width + x0) * image.channels, (y * image.width + x1) * image.channels));
  return Buffer.concat(rows);
}

// The whole page's pixels.
const pagePixels = async (page) => decodePng(await page.screenshot()).pixels;

// A canvas's GL error, read by the test itself (the game never asks for it).
const glError = (page, id) => page.evaluate((id) => document.getElementById(id).getContext('webgl2').getError(), id);

test('a lost WebGL context of either canvas comes back and the page is drawn again as it was, with no GL error', { skip }, async () => {
  // Level 12 shows no teaching hand, so the board's rectangle holds the board alone (on level 1
  // the hand lies over it).
  const { context, page } = await openPhone('?level=12');
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const canvases = [
    // The scene's: nothing is drawn without it; the board is compared (a banner may come and go).
    { id: 'canvas', losses: 'context_losses', restores: 'context_restores', shows: boardPixels },
    // The interface's, all over the page.
    { id: 'interface', losses: 'interface_context_losses', restores: 'interface_context_restores', shows: pagePixels },
  ];
  for (const { id, losses, restores, shows } of canvases) {
    await atRest(page);
    const before = await shows(page);
    assert.equal(await glError(page, id), 0, `#${id}: no GL error before`);
    await page.evaluate((id) => {
      window.loseContext = document.getElementById(id).getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    }, id);
    const lost = await waitForState(page, (s) => s.web[losses] === 1, `the loss of #${id}`);
    // The game plays on while the context is away.
    const later = await waitForState(page, (s) => s.web.frames > lost.web.frames + 10, 'frames while lost');
    // The interface's canvas goes on showing what changes in it; nothing is drawn into a lost one.
    const drawn = id === 'canvas' ? 'scene_drawn' : 'interface_drawn';
    assert.equal(later.web[drawn], lost.web[drawn], `nothing is drawn into #${id} without its context`);
    // The engine's own frame count: the page's animation frames and their clock run whether the game
    // ticks or not.
    assert.ok(later.frame > lost.frame, 'the game\'s frames go on');
    await page.evaluate(() => window.loseContext.restoreContext());
    await waitForState(page, (s) => s.web[restores] === 1 && s.web.drawn > lost.web.drawn, `a frame drawn after #${id} is back`);
    await atRest(page);
    assert.equal(await glError(page, id), 0, `#${id}: no GL error after the restore`);
    const after = await shows(page);
    assert.ok(before.length > 0 && after.equals(before), `#${id}: the page looks as it did before the loss`);
    assert.equal(lines.filter((l) => l.includes(`WebGL context was lost on #${id}`)).length, 1, `#${id}: the loss is told once`);
  }
  // Both at once, the interface's given back first: each renderer makes its objects again in its
  // own context, whichever was current.
  await atRest(page);
  const before = await pagePixels(page);
  await page.evaluate(() => {
    window.losers = ['interface', 'canvas'].map((id) => document.getElementById(id).getContext('webgl2').getExtension('WEBGL_lose_context'));
    for (const l of window.losers) l.loseContext();
  });
  await waitForState(page, (s) => s.web.context_losses === 2 && s.web.interface_context_losses === 2, 'both lost');
  await page.evaluate(() => { for (const l of window.losers) l.restoreContext(); });
  await waitForState(page, (s) => s.web.context_restores === 2 && s.web.interface_context_restores === 2, 'both back');
  await atRest(page);
  for (const { id } of canvases) assert.equal(await glError(page, id), 0, `#${id}: no GL error after both came back`);
  assert.ok((await pagePixels(page)).equals(before), 'the page looks as it did before both were lost');
  await context.close();
});

// The mean of each channel over squares of 8 pixels a side: a picture stretched from fewer
// pixels differs from a sharp one at its edges, not in these.
function squareMeans(image) {
  const side = 8, means = [];
  for (let y0 = 0; y0 + side <= image.height; y0 += side)
    for (let x0 = 0; x0 + side <= image.width; x0 += side)
      for (let c = 0; c < 3; ++c) {
        let sum = 0;
        for (let y = y0; y < y0 + side; ++y)
          for (let x = x0; x < x0 + side; ++x) sum += image.pixels[(y * image.width + x) * image.channels + c];
        means.push(sum / (side * side));
      }
  return means;
}

test('with its scene below full size the page shows level 12 as it does at full size, its interface as sharp', { skip }, async () => {
  const pictures = [];
  for (const query of ['?level=12', '?level=12&render-scale=1']) {
    const { context, page } = await openPhone(query);
    const s = await atRest(page);
    pictures.push({ s, image: decodePng(await page.screenshot()) });
    await context.close();
  }
  const [scaled, full] = pictures;
  assert.ok(scaled.s.web.interface_canvas && !full.s.web.interface_canvas, 'the interface has a canvas of its own when scaled only');
  assert.equal(full.s.web.scene_width, full.s.web.width);
  const a = squareMeans(scaled.image), b = squareMeans(full.image);
  const differences = a.map((v, i) => Math.abs(v - b[i]));
  // Measured: at most 21.6 levels in a square (the edges of blocks), 0.33 on the mean.
  assert.ok(Math.max(...differences) <= 32, `every square alike (${Math.max(...differences)})`);
  const mean = differences.reduce((sum, d) => sum + d, 0) / differences.length;
  assert.ok(mean <= 1, `the picture alike (${mean})`);
  // Above the board lies the HUD, over the flat ground: drawn at the full resolution, to two
  // levels the pixels of the page at full size (drawn from fewer pixels its edges would blur).
  const top = Math.floor(full.s.layout.board[1] * PHONE.deviceScaleFactor) * full.image.width * full.image.channels;
  let largest = 0, edge = 0;
  for (let i = 0; i < top; ++i) {
    largest = Math.max(largest, Math.abs(scaled.image.pixels[i] - full.image.pixels[i]));
    if (i >= full.image.channels) edge = Math.max(edge, Math.abs(scaled.image.pixels[i] - scaled.image.pixels[i - full.image.channels]));
  }
  assert.ok(edge > 150, `the HUD is there, its edges from pixel to pixel (${edge} levels)`);
  assert.ok(largest <= 2, `the HUD drawn as sharp and in the same place (${largest} levels apart)`);
});

test('a new device pixel ratio asks for a frame, when the canvas keeps its size too', { skip }, async () => {
  const { context, page } = await openPhone();
  const cdp = await context.newCDPSession(page);
  // 240 x 520 at 3 is the 720 x 1560 pixels of 360 x 780 at 2; then 360 x 780 at 3.
  for (const [width, height, ratio] of [[240, 520, 3], [360, 780, 3]]) {
    const rest = await atRest(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: true });
    const s = await waitForState(page, (s) => s.web.pixel_ratio === ratio && s.web.drawn > rest.web.drawn, `a frame at ratio ${ratio}`);
    assert.equal(s.web.width, width * ratio);
    assert.equal(s.web.height, height * ratio);
    // Both canvases follow: the scene's at its scale, the interface's at the full size.
    const buffers = await page.evaluate(() => ['canvas', 'interface'].map((id) => [document.getElementById(id).width, document.getElementById(id).height]));
    assert.deepEqual(buffers, [[s.web.scene_width, s.web.scene_height], [s.web.width, s.web.height]]);
    assert.ok(s.web.scene_width < s.web.width, `the scene below full size (${s.web.scene_width})`);
  }
  const image = decodePng(await page.screenshot());
  const share = countColour(image, 0xf5f2ea, 12) / (image.width * image.height);
  assert.ok(share > 0.15, `the board is drawn at the new ratio (${share})`);
  await context.close();
});

test('where the interface\'s renderer cannot start, the interface stays in the scene\'s canvas at every pixel ratio', { skip }, async () => {
  // The #interface canvas's context links no program, so its renderer fails to start.
  const { context, page } = await openPhone('', () => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...args) {
      const gl = getContext.apply(this, args);
      if (gl && this.id === 'interface') {
        const parameter = gl.getProgramParameter.bind(gl);
        gl.getProgramParameter = (program, name) => (name === gl.LINK_STATUS ? false : parameter(program, name));
      }
      return gl;
    };
  });
  const cdp = await context.newCDPSession(page);
  for (const ratio of [2, 3]) {
    const rest = await atRest(page);
    if (ratio !== 2) await cdp.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 780, deviceScaleFactor: ratio, mobile: true });
    const s = await waitForState(page, (s) => s.web.pixel_ratio === ratio && s.web.drawn >= rest.web.drawn, `ratio ${ratio}`);
    assert.equal(s.web.interface_canvas, false, `ratio ${ratio}: no canvas of its own for the interface`);
    assert.deepEqual([s.web.scene_width, s.web.scene_height], [s.web.width, s.web.height], `ratio ${ratio}: one canvas holds it all`);
    assert.ok(s.web.render_scale < 1, `ratio ${ratio}: the scene below full size (${s.web.render_scale})`);
  }
  await context.close();
});
