// Measures the page in headless Chromium (software WebGL): `node tests/web/measure.mjs [LEVEL]
// [SECONDS] [--idle] [--uncapped] [--floor K] [--render-scale S]` (level 91, 10 s by default;
// --uncapped: frames as fast as the browser draws them, not 60 a second; --floor K: the bare page
// of build-web/floor drawing K lit boxes, 0 a triangle, in the game's place; --render-scale S: the
// game's scene at that fraction of the canvas) prints one line of JSON: the first frame after
// navigation, the page's animation frames a second and the game's drawn frames a second while the
// level plays by itself (with --idle: while the board is left alone), the game's work a frame,
// the WebAssembly heap, the download's size as served and compressed, and `phases`: when each
// download ended and each step of the start was reached, in ms after navigation. Both pages also
// give the browser's GPU process CPU time a frame (Linux): where software WebGL shades its pixels,
// it swings far less than the frame rate on a machine shared with other work.
import { readFileSync, readdirSync } from 'node:fs';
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
// A switch of no meaning to Chromium marks this run's browser among others on the machine.
const mark = `--blockpark-measure=${process.pid}`;
const browser = await launch(chromium, [mark, ...(uncapped ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : [])]);
// CPU seconds so far of this browser's GPU process, from /proc; null where there is none.
function gpuCpuSeconds() {
  try {
    const procs = readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map((pid) => {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
        return { pid, ppid: stat[1], cpu: (Number(stat[11]) + Number(stat[12])) / 100,
                 args: readFileSync(`/proc/${pid}/cmdline`, 'utf8') };
      } catch {
        return null;
      }
    }).filter(Boolean);
    const main = procs.find((p) => p.args.includes(mark) && !p.args.includes('--type='));
    const parent = new Map(procs.map((p) => [p.pid, p.ppid]));
    const under = (pid) => {
      for (let at = pid, hops = 0; at && hops < 8; at = parent.get(at), ++hops) if (at === main.pid) return true;
      return false;
    };
    const gpu = main && procs.find((p) => p.args.includes('--type=gpu-process') && under(p.pid));
    return gpu ? gpu.cpu : null;
  } catch {
    return null;
  }
}
// The GPU process's CPU milliseconds a frame over a measured stretch.
const gpuMsPerFrame = (before, after, frames) =>
  before === null || after === null || frames <= 0 ? null : +(((after - before) * 1000) / frames).toFixed(1);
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
  const gpuBefore = gpuCpuSeconds();
  const frames = await rate(seconds * 1000);
  const gpuAfter = gpuCpuSeconds();
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  console.log(JSON.stringify({ floor: floorBoxes, first_frame_ms: Math.round(firstFrameMs),
                               fps: +(frames.n / (frames.ms / 1000)).toFixed(1), width: canvas[0], height: canvas[1],
                               gpu_cpu_ms_per_frame: gpuMsPerFrame(gpuBefore, gpuAfter, frames.n) }));
  await browser.close();
  server.close();
  process.exit(0);
}

const { server, url } = await serve();
await page.goto(`${url}?level=${level}${idle ? '' : '&autoplay'}${renderScale}`);
await page.waitForFunction(() => window.blockparkFirstFrameAt > 0, null, { timeout: 30000 });
const firstFrameMs = await page.evaluate(() => window.blockparkFirstFrameAt);
// Where the time before the first frame went, in ms after navigation: each download's end, then
// the page's and the game's own marks (compiled, main, context, renderer, game).
const phases = await page.evaluate(() => {
  const at = {};
  for (const r of performance.getEntriesByType('resource')) {
    const file = r.name.split('/').pop().split('?')[0];
    if (/^blockpark\.(js|wasm|data)$/.test(file)) at[file.split('.')[1]] = Math.round(r.responseEnd);
  }
  for (const m of performance.getEntriesByType('mark'))
    if (m.name.startsWith('blockpark:')) at[m.name.slice(10)] = Math.round(m.startTime);
  return at;
});
await waitForState(page, (s) => s.ready, 'the board');
// A board left alone is measured once its opening has settled.
if (idle) await page.waitForTimeout(3000);
const before = await state(page);
const gpuBefore = gpuCpuSeconds();
const frames = await rate(seconds * 1000);
const gpuAfter = gpuCpuSeconds();
const after = await state(page);
const heapMb = await page.evaluate(() => HEAP8.length / (1024 * 1024));
const counted = after.web.frames - before.web.frames;
const sizes = siteSizes(SITE);
console.log(JSON.stringify({
  level, first_frame_ms: Math.round(firstFrameMs), phases, fps: +(frames.n / (frames.ms / 1000)).toFixed(1),
  game_frames: counted, drawn_per_second: +((after.web.drawn - before.web.drawn) / (frames.ms / 1000)).toFixed(1),
  taps: after.web.taps,
  work_ms_mean: +after.web.work_ms_mean.toFixed(2), draw_ms_mean: +after.web.draw_ms_mean.toFixed(2),
  draw_calls: after.web.draw_calls, baked_draws: after.web.baked_draws, triangles: after.web.triangles, width: after.web.width, height: after.web.height,
  render_scale: after.web.render_scale, scene_width: after.web.scene_width, scene_height: after.web.scene_height,
  interface_canvas: after.web.interface_canvas,
  gpu_cpu_ms_per_drawn_frame: gpuMsPerFrame(gpuBefore, gpuAfter, after.web.drawn - before.web.drawn),
  heap_mb: heapMb, sizes, context: after.web.context,
}));
await browser.close();
server.close();
