// Measures the page in headless Chromium (software WebGL): `node tests/web/measure.mjs [LEVEL]
// [SECONDS] [--idle]` (level 91, 10 s by default) prints one line of JSON: the first frame after
// navigation, the page's animation frames a second and the game's drawn frames a second while the
// level plays by itself (with --idle: while the board is left alone), the game's work a frame,
// the WebAssembly heap, and the download's size as served and compressed.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { findChromium, launch, serve, PHONE, SITE, state, waitForState } from './browser.mjs';

const idle = process.argv.includes('--idle');
const args = process.argv.slice(2).filter((a) => a !== '--idle');
const level = Number(args[0] || 91), seconds = Number(args[1] || 10);
const chromium = findChromium();
if (!chromium) {
  console.error('measure: no Chromium found');
  process.exit(1);
}
const { server, url } = await serve();
const browser = await launch(chromium);
const page = await (await browser.newContext(PHONE)).newPage();
await page.goto(`${url}?level=${level}${idle ? '' : '&autoplay'}`);
await page.waitForFunction(() => window.blockparkFirstFrameAt > 0, null, { timeout: 30000 });
const firstFrameMs = await page.evaluate(() => window.blockparkFirstFrameAt);
await waitForState(page, (s) => s.ready, 'the board');
// A board left alone is measured once its opening has settled.
if (idle) await page.waitForTimeout(3000);
const before = await state(page);
const frames = await page.evaluate((ms) => new Promise((done) => {
  let n = 0;
  const start = performance.now();
  const step = (now) => (now - start < ms ? (++n, requestAnimationFrame(step)) : done({ n, ms: now - start }));
  requestAnimationFrame(step);
}), seconds * 1000);
const after = await state(page);
const heapMb = await page.evaluate(() => HEAP8.length / (1024 * 1024));
const counted = after.web.frames - before.web.frames;
const sizes = {};
for (const file of ['blockpark.wasm', 'blockpark.js', 'blockpark.data']) {
  const bytes = readFileSync(path.join(SITE, file));
  sizes[file] = {
    bytes: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
}
console.log(JSON.stringify({
  level, first_frame_ms: Math.round(firstFrameMs), fps: +(frames.n / (frames.ms / 1000)).toFixed(1),
  game_frames: counted, drawn_per_second: +((after.web.drawn - before.web.drawn) / (frames.ms / 1000)).toFixed(1),
  taps: after.web.taps,
  work_ms_mean: +after.web.work_ms_mean.toFixed(2), draw_ms_mean: +after.web.draw_ms_mean.toFixed(2),
  draw_calls: after.web.draw_calls, triangles: after.web.triangles, width: after.web.width, height: after.web.height,
  heap_mb: heapMb, sizes, context: after.web.context,
}));
await browser.close();
server.close();
