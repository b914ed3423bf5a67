// Serves the web build on localhost: node tools/serve-web.mjs [site folder] [port] [path].
// As a web server would: files gzip-compressed where the browser accepts it, the program's
// files (named by their content) kept for a year, everything else checked every time by
// its ETag. With a path (such as /games/gooibak/) the page stands there, as on a shared site.
import http from 'node:http';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
// Already compressed: sent as they are.
const COMPRESSED = new Set(['.png']);
// gooibak.<content hash>.js and .wasm: a name stands for one content.
const NAMED_BY_CONTENT = /^gooibak\.[0-9a-f]{16}\.(js|wasm)$/;
const CACHE = { forever: 'public, max-age=31536000, immutable', checked: 'no-cache' };

// The site's files: the folder and the folders in it, nothing hidden.
function siteFiles(root, folder = '') {
  const names = [];
  for (const entry of fs.readdirSync(path.join(root, folder), { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const name = folder ? `${folder}/${entry.name}` : entry.name;
    if (entry.isDirectory()) names.push(...siteFiles(root, name));
    else if (TYPES[path.extname(entry.name)]) names.push(name);
  }
  return names;
}

// A server of the site on 127.0.0.1, under `prefix` (a path ending in /). Port 0 picks a
// free one. Resolves to the server and the page's address.
export function startServer(root, port = 0, { prefix = '/' } = {}) {
  const files = new Map();
  const load = (name) => {
    const file = path.join(root, name);
    const stat = fs.statSync(file, { throwIfNoEntry: false });
    if (!stat || !stat.isFile()) return null;
    const cached = files.get(name);
    if (cached && cached.mtime === stat.mtimeMs) return cached;
    const body = fs.readFileSync(file);
    const compress = !COMPRESSED.has(path.extname(name));
    const entry = {
      mtime: stat.mtimeMs,
      body,
      gzipped: compress ? zlib.gzipSync(body, { level: 9 }) : null,
      etag: `"${crypto.createHash('sha256').update(body).digest('hex').slice(0, 16)}"`,
    };
    files.set(name, entry);
    return entry;
  };
  // Compressed before the first request, as a web server's precompressed files would be.
  for (const name of siteFiles(root)) load(name);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    if (url.pathname === prefix.slice(0, -1)) {
      response.writeHead(301, { Location: prefix + url.search }).end();
      return;
    }
    let entry = null;
    let name = '';
    if (url.pathname.startsWith(prefix)) {
      name = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
      const safe = name.split('/').every((part) => part !== '' && !part.startsWith('.'));
      entry = safe && TYPES[path.extname(name)] ? load(name) : null;
    }
    if (!entry) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(name)],
      'Cache-Control': NAMED_BY_CONTENT.test(name) ? CACHE.forever : CACHE.checked,
      ETag: entry.etag,
      Vary: 'Accept-Encoding',
    };
    if (request.headers['if-none-match'] === entry.etag) {
      response.writeHead(304, headers).end();
      return;
    }
    const gzip = entry.gzipped !== null && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const body = gzip ? entry.gzipped : entry.body;
    response.writeHead(200, { ...headers, 'Content-Length': body.length, ...(gzip ? { 'Content-Encoding': 'gzip' } : {}) });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      resolve({ server, url: `http://127.0.0.1:${bound}${prefix}` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = path.resolve(process.argv[2] || 'build-web/site');
  const port = Number(process.argv[3] || process.env.PORT || 8015);
  const prefix = (process.argv[4] || '/').replace(/\/?$/, '/');
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`No web build in ${root}: run make web first.`);
    process.exit(1);
  }
  try {
    const { url } = await startServer(root, port, { prefix });
    console.log(`GOOIBAK is served at ${url}  (Ctrl-C stops the server)`);
  } catch (e) {
    console.error(`Cannot serve on port ${port}: ${e.code || e.message}. Give another: make serve-web PORT=8016`);
    process.exit(1);
  }
}
