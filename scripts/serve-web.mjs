#!/usr/bin/env node
// Serves the browser build (build-web/site) over HTTP: `node scripts/serve-web.mjs [DIR] [--host H]
// [--port P]`, 127.0.0.1:8080 by default; prints the address to open. Only files inside DIR are
// served. Each response carries validators (ETag, Last-Modified) and says to revalidate
// (no-cache), so a new build is seen at the next reload while an unchanged file costs a 304 and no
// download (the service worker's own fetch of the files on the first visit among them); text and
// the wasm go compressed (brotli, else gzip) to a browser that accepts it, compressed once per
// version of the file.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.png': 'image/png',
};

const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json']);

// The compressed bodies by file, kept while the file's version (its ETag) stays. Quick settings:
// a first request waits for them.
const packed = new Map();
function compressed(file, etag, encoding) {
  const key = `${file}\0${encoding}`;
  const kept = packed.get(key);
  if (kept && kept.etag === etag) return kept.body;
  const body = fs.readFile(file).then((raw) => encoding === 'br'
    ? brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 5 } })
    : gzipSync(raw, { level: 6 }));
  packed.set(key, { etag, body });
  return body;
}

function encodingFor(request, file) {
  if (!COMPRESSED.has(path.extname(file))) return null;
  const accepted = String(request.headers['accept-encoding'] || '');
  if (/\bbr\b/.test(accepted)) return 'br';
  if (/\bgzip\b/.test(accepted)) return 'gzip';
  return null;
}

export function startServer(root, { host = '127.0.0.1', port = 8080 } = {}) {
  const base = path.resolve(root);
  const server = createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = await fs.stat(file);
      if (!stat.isFile()) throw new Error('not a file');
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': etag,
      'Last-Modified': stat.mtime.toUTCString(),
      'Vary': 'Accept-Encoding',
    };
    const since = Date.parse(request.headers['if-modified-since'] || '');
    const unchanged = request.headers['if-none-match'] !== undefined
      ? request.headers['if-none-match'].split(/\s*,\s*/).includes(etag)
      : !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) <= Math.floor(since / 1000);
    if (unchanged) {
      response.writeHead(304, headers).end();
      return;
    }
    const encoding = encodingFor(request, file);
    try {
      if (encoding) {
        const body = await compressed(file, etag, encoding);
        response.writeHead(200, { ...headers, 'Content-Encoding': encoding, 'Content-Length': body.length });
        response.end(request.method === 'HEAD' ? undefined : body);
        return;
      }
      response.writeHead(200, { ...headers, 'Content-Length': stat.size });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
    } catch {
      if (!response.headersSent) response.writeHead(500, { 'Content-Type': 'text/plain' });
      response.end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

async function main() {
  const args = process.argv.slice(2);
  let root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'build-web', 'site');
  let host = '127.0.0.1', port = 8080;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host') host = args[++i];
    else if (args[i] === '--port') port = Number(args[++i]);
    else root = args[i];
  }
  try {
    await fs.access(path.join(root, 'index.html'));
  } catch {
    console.error(`serve-web: no page in ${root}: run \`make web\` first`);
    process.exit(1);
  }
  const server = await startServer(root, { host, port });
  const { port: bound } = server.address();
  console.log(`Blockpark is served from ${root}`);
  console.log(`Open http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${bound}/ in a browser (Ctrl-C stops).`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`On a phone on the same network: http://${a.address}:${bound}/`);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
