// Shared by the browser tests and the measuring script: finds Chromium, serves the built page on
// loopback and opens it in a phone-shaped headless tab with touch.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../scripts/serve-web.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.BLOCKPARK_SITE || path.join(here, '..', '..', 'build-web', 'site');

// $BLOCKPARK_CHROMIUM, else the first Chromium on PATH; null when there is none.
export function findChromium() {
  if (process.env.BLOCKPARK_CHROMIUM) return process.env.BLOCKPARK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    try {
      const found = execFileSync('sh', ['-c', 'command -v "$0"', name], { encoding: 'utf8' }).trim();
      if (found && existsSync(found)) return found;
    } catch {}
  }
  return null;
}

// Why a browser test cannot run on this machine (no Chromium, no playwright-core), or false.
export async function whyNoBrowser() {
  if (!findChromium()) return 'no Chromium found (install chromium, or set BLOCKPARK_CHROMIUM)';
  try {
    await import('playwright-core');
  } catch {
    return 'playwright-core missing (scripts/install-deps.sh runs npm ci in tests/web)';
  }
  return false;
}

// `extra`: more of Chromium's switches (a measurement's --disable-frame-rate-limit).
export async function launch(chromium, extra = []) {
  const { chromium: driver } = await import('playwright-core');
  return driver.launch({
    executablePath: chromium,
    headless: true,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required',
      // Every request stays on this machine; no background traffic of the browser's own.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic',
      ...extra,
    ],
  });
}

export async function serve() {
  const server = await startServer(SITE, { port: 0 });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A phone: 360 x 780 CSS pixels at 2 device pixels each (720 x 1560), touch, portrait.
export const PHONE = { viewport: { width: 360, height: 780 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

export async function state(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._blockpark_state())));
}

export async function waitForState(page, predicate, what, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = await state(page);
      if (predicate(last)) return last;
    } catch {}
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)?.slice(0, 600)}`);
}
