#!/usr/bin/env node
// The browser build's download as it is sent: `node scripts/site-sizes.mjs [SITE]` prints each
// large file's size raw, gzipped and with brotli, and the whole, and writes them to
// SITE/../site-sizes.json. The web build runs it after every link, so the figures are the build's.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

export const LARGE_FILES = ['blockpark.wasm', 'blockpark.js', 'blockpark.data'];

export function siteSizes(site) {
  const sizes = {};
  for (const file of LARGE_FILES) {
    const bytes = readFileSync(path.join(site, file));
    sizes[file] = {
      bytes: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  }
  return sizes;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const site = process.argv[2] || 'build-web/site';
  const sizes = siteSizes(site);
  const kb = (n) => `${Math.round(n / 1024)} KB`;
  const total = { bytes: 0, gzip: 0, brotli: 0 };
  for (const [file, s] of Object.entries(sizes)) {
    for (const k of Object.keys(total)) total[k] += s[k];
    console.log(`${file.padEnd(16)} ${kb(s.bytes).padStart(9)} raw ${kb(s.gzip).padStart(9)} gzip ${kb(s.brotli).padStart(9)} brotli`);
  }
  console.log(`${'the download'.padEnd(16)} ${kb(total.bytes).padStart(9)} raw ${kb(total.gzip).padStart(9)} gzip ${kb(total.brotli).padStart(9)} brotli`);
  writeFileSync(path.join(site, '..', 'site-sizes.json'), JSON.stringify({ ...sizes, total }, null, 1) + '\n');
}
