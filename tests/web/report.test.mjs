// `blockpark report` end to end: three players made with `blockpark sim` (one wins levels 1 and 2,
// one wins level 1 and loses level 2 twice, one only starts level 1), their per-level table as
// JSON, and the page in headless Chromium opened from file://: no error, no request beyond the
// file itself, the funnel and the scatter drawn. The browser part skips, saying why, without
// Chromium or playwright-core; the screenshot is kept for a person to look at.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { findChromium, launch, whyNoBrowser } from './browser.mjs';
import { decodePng, countColour } from './png.mjs';

const program = process.env.BLOCKPARK;
const shot = process.env.BLOCKPARK_REPORT_SHOT;
const chromium = findChromium();
const noProgram = !program || !existsSync(program) ? 'BLOCKPARK names no built program' : false;
const noBrowser = noProgram || (await whyNoBrowser());
if (noBrowser) console.log(`# report page in the browser skipped: ${noBrowser}`);

// A level the first tap loses: the arm shoves the one block away from the hole's row.
const losing = JSON.stringify({
  ButtonData: [
    { Charges: 0, Pushers: [{ Width: 1, Length: 1, Direction: [1, 0, 0], Position: [2, 1, 3] }], Dispensers: [], Position: [2, 1, 3] },
    { Charges: 0, Pushers: [{ Width: 1, Length: 2, Direction: [0, 0, 1], Position: [3, 1, 2] }], Dispensers: [], Position: [3, 1, 2] },
  ],
  PushablesData: [{ Position: [3, 1, 3] }],
  ConsumerData: [{ Amount: 1, Position: [3, 0, 5] }],
  DispenserData: [], BeltData: [], HintData: [],
});

let dir, page, json;
before(() => {
  if (noProgram) return;
  dir = mkdtempSync(path.join(tmpdir(), 'blockpark-report-'));
  const layout = path.join(dir, 'losing.json');
  writeFileSync(layout, losing);
  // Level 1 is won by its one button, level 2 by its two in turn.
  const winOne = ['frames 5', 'tap 3 2', 'idle', 'wait 3', 'click NextButton', 'wait 1'];
  const loseTwo = [`layout ${layout}`, 'tap 2 3', 'idle', 'wait 3'];
  const players = {
    winner: [...winOne, 'tap 2 3', 'idle', 'tap 4 2', 'idle', 'wait 3'],
    loser: [...winOne, ...loseTwo, 'click RestartButton', 'wait 1', ...loseTwo],
    starter: ['frames 5'],
  };
  for (const [name, script] of Object.entries(players)) {
    mkdirSync(path.join(dir, 'players', name), { recursive: true });
    execFileSync(program, ['sim', '--store', path.join(dir, 'players', name, 'settings.db')],
                 { input: script.join('\n') + '\n', stdio: ['pipe', 'ignore', 'inherit'] });
  }
  page = path.join(dir, 'report.html');
  const run = spawnSync(program, ['report', '--data', path.join(dir, 'players'), '--out', page, '--json'],
                        { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  json = JSON.parse(run.stdout);
});
after(() => dir && rmSync(dir, { recursive: true, force: true }));

test('the JSON table counts what the three players did', { skip: noProgram }, () => {
  const level = (n) => json.find((row) => row.level === n);
  assert.deepEqual(json.map((row) => row.level), [1, 2]);
  assert.equal(level(1).players_started, 3);
  assert.equal(level(1).players_completed, 2);
  assert.equal(level(2).players_started, 2);
  assert.equal(level(2).players_completed, 1);
  assert.equal(level(2).fails, 2);
  assert.equal(level(1).fails, 0);
  for (const row of json)
    for (const key of ['resets', 'hints', 'undos', 'revives', 'skips']) assert.equal(row[key], 0, `${key} of ${row.level}`);
  assert.ok(level(1).tutorial && level(2).tutorial);
  assert.ok(level(2).difficulty > level(1).difficulty, 'the solver rates level 2 above level 1');
  assert.equal(level(2).pain, 2, 'two fails for one win');
});

test('the page opens from file:// with no error and no request, and shows the funnel and the scatter',
     { skip: noBrowser }, async () => {
  const browser = await launch(chromium);
  try {
    const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
    const tab = await context.newPage();
    const requests = [], errors = [];
    tab.on('request', (r) => requests.push(r.url()));
    tab.on('pageerror', (e) => errors.push(e.message));
    tab.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    const url = pathToFileURL(page).href;
    await tab.goto(url);
    assert.deepEqual(errors, []);
    assert.deepEqual(requests, [url], 'the page fetches nothing beyond itself');
    // The funnel: a started and a won bar per level; the scatter: one point per won level.
    assert.equal(await tab.locator('#funnel rect.started').count(), 2);
    assert.equal(await tab.locator('#funnel rect.completed').count(), 2);
    assert.equal(await tab.locator('#pain circle.tutorial').count(), 2);
    const funnel = await tab.locator('#funnel').boundingBox();
    const scatter = await tab.locator('#pain').boundingBox();
    assert.ok(funnel.width > 600 && funnel.height > 150, `the funnel is drawn large (${JSON.stringify(funnel)})`);
    assert.ok(scatter.width > 600 && scatter.height > 200, `the scatter is drawn large (${JSON.stringify(scatter)})`);
    // The funnel's won bars are on screen in their colour.
    await tab.locator('#funnel').scrollIntoViewIfNeeded();
    const image = decodePng(await tab.locator('#funnel').screenshot());
    assert.ok(countColour(image, 0x2f6fb0, 10) > 200, 'the won bars are drawn');
    if (shot) await tab.screenshot({ path: shot, fullPage: true });
    await context.close();
  } finally {
    await browser.close();
  }
});
