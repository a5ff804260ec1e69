// The page's server (make serve): files go compressed to a browser that accepts it, every
// response carries validators, an unchanged file costs a 304 and a changed one its new body, and
// nothing outside the folder is served.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { startServer } from '../../scripts/serve-web.mjs';

let dir, server, port;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'bp-serve-'));
  writeFileSync(path.join(dir, 'index.html'), '<!doctype html>' + 'x'.repeat(5000));
  writeFileSync(path.join(dir, 'icon.png'), Buffer.alloc(100, 7));
  server = await startServer(dir, { port: 0 });
  port = server.address().port;
});
after(() => {
  server.close();
  rmSync(dir, { recursive: true, force: true });
});

// A raw GET (no decompression of its own): status, headers, body bytes.
function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({ port, path: name, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('text goes compressed as the browser accepts it, pictures as they are', async () => {
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync },
    { accept: 'gzip', encoding: 'gzip', decode: gunzipSync },
    { accept: '', encoding: undefined, decode: (b) => b },
  ];
  for (const c of cases) {
    const r = await get('/', { 'accept-encoding': c.accept });
    assert.equal(r.status, 200);
    assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
    assert.equal(c.decode(r.body).toString().length, 5015, c.accept);
    if (c.encoding) assert.ok(r.body.length < 200, 'a repetitive page packs small');
  }
  const png = await get('/icon.png', { 'accept-encoding': 'br' });
  assert.equal(png.headers['content-encoding'], undefined);
  assert.equal(png.body.length, 100);
});

test('an unchanged file is a 304 by either validator, a changed one its new body', async () => {
  const first = await get('/index.html', { 'accept-encoding': 'br' });
  assert.ok(first.headers.etag);
  assert.ok(first.headers['last-modified']);
  assert.equal(first.headers['cache-control'], 'no-cache');
  assert.equal((await get('/index.html', { 'if-none-match': first.headers.etag })).status, 304);
  assert.equal((await get('/index.html', { 'if-modified-since': first.headers['last-modified'] })).status, 304);

  writeFileSync(path.join(dir, 'index.html'), '<!doctype html>new');
  const later = new Date(Date.now() + 5000);
  utimesSync(path.join(dir, 'index.html'), later, later);
  const changed = await get('/index.html', { 'if-none-match': first.headers.etag, 'accept-encoding': 'br' });
  assert.equal(changed.status, 200);
  assert.notEqual(changed.headers.etag, first.headers.etag);
  assert.equal(brotliDecompressSync(changed.body).toString(), '<!doctype html>new', 'not the old packed body');
});

test('nothing outside the folder, nothing missing', async () => {
  // Dot segments fold inside the folder; escaped slashes that climb out are refused.
  assert.equal((await get('/%2e%2e/%2e%2e/etc/passwd')).status, 404);
  assert.equal((await get('/..%2f..%2fetc%2fpasswd')).status, 403);
  assert.equal((await get('/nope.js')).status, 404);
});
