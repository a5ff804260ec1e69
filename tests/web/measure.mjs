// Measures the page in headless Chromium (software WebGL): `node tests/web/measure.mjs [LEVEL]
// [SECONDS] [--idle] [--uncapped] [--floor K] [--render-scale S]` (level 91, 10 s by default;
// --uncapped: frames as fast as the browser draws them, not 60 a second; --floor K: the bare page
// of build-web/floor drawing K lit boxes, 0 a triangle, in the game's place; --render-scale S: the
// game's scene at that fraction of the canvas) prints one line of JSON: the first frame after
// navigation, the page's animation frames a second and the game's drawn frames a second while the
// level plays by itself (with --idle: while the board is left alone), the game's work a frame,
// the WebAssembly heap, and the download's size as served and compressed.
import path from 'node:path';
import { siteSizes } from '../../scripts/site-sizes.mjs';
import { startServer } from '../../scripts/serve-web.mjs';
import { findChromium, launch, serve, PHONE, SITE, state, waitForState } from './browser.mjs';

const idle = process.argv.includes('--idle'), uncapped = process.argv.includes('--uncapped');
const floorAt = process.argv.indexOf('--floor');
const floorBoxes = floorAt > 0 ? Number(process.argv[floorAt + 1]) : null;
const scaleAt = process.argv.indexOf('--render-scale');
const renderScale = scaleAt > 0 ? `&render-scale=${Number(process.argv[scaleAt + 1])}` : '';
const args = process.argv.slice(2).filter((a, i, all) => !a.startsWith('--') && !['--floor', '--render-scale'].includes(all[i - 1]));
const level = Number(args[0] || 91), seconds = Number(args[1] || 10);
const chromium = findChromium();
if (!chromium) {
  console.error('measure: no Chromium found');
  process.exit(1);
}
const browser = await launch(chromium, uncapped ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : []);
const page = await (await browser.newContext(PHONE)).newPage();
// The page's animation frames a second over `ms`.
const rate = (ms) => page.evaluate((ms) => new Promise((done) => {
  let n = 0;
  const start = performance.now();
  const step = (now) => (now - start < ms ? (++n, requestAnimationFrame(step)) : done({ n, ms: now - start }));
  requestAnimationFrame(step);
}), ms);

if (floorBoxes !== null) {
  const server = await startServer(path.join(SITE, '..', 'floor'), { port: 0 });
  await page.goto(`http://127.0.0.1:${server.address().port}/?boxes=${floorBoxes}`);
  await page.waitForFunction(() => window.floorFirstFrameAt > 0, null, { timeout: 30000 });
  const firstFrameMs = await page.evaluate(() => window.floorFirstFrameAt);
  const frames = await rate(seconds * 1000);
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  console.log(JSON.stringify({ floor: floorBoxes, first_frame_ms: Math.round(firstFrameMs),
                               fps: +(frames.n / (frames.ms / 1000)).toFixed(1), width: canvas[0], height: canvas[1] }));
  await browser.close();
  server.close();
  process.exit(0);
}

const { server, url } = await serve();
await page.goto(`${url}?level=${level}${idle ? '' : '&autoplay'}${renderScale}`);
await page.waitForFunction(() => window.blockparkFirstFrameAt > 0, null, { timeout: 30000 });
const firstFrameMs = await page.evaluate(() => window.blockparkFirstFrameAt);
await waitForState(page, (s) => s.ready, 'the board');
// A board left alone is measured once its opening has settled.
if (idle) await page.waitForTimeout(3000);
const before = await state(page);
const frames = await rate(seconds * 1000);
const after = await state(page);
const heapMb = await page.evaluate(() => HEAP8.length / (1024 * 1024));
const counted = after.web.frames - before.web.frames;
const sizes = siteSizes(SITE);
console.log(JSON.stringify({
  level, first_frame_ms: Math.round(firstFrameMs), fps: +(frames.n / (frames.ms / 1000)).toFixed(1),
  game_frames: counted, drawn_per_second: +((after.web.drawn - before.web.drawn) / (frames.ms / 1000)).toFixed(1),
  taps: after.web.taps,
  work_ms_mean: +after.web.work_ms_mean.toFixed(2), draw_ms_mean: +after.web.draw_ms_mean.toFixed(2),
  draw_calls: after.web.draw_calls, triangles: after.web.triangles, width: after.web.width, height: after.web.height,
  render_scale: after.web.render_scale,
  heap_mb: heapMb, sizes, context: after.web.context,
}));
await browser.close();
server.close();
