// Serves the web build on localhost: node tools/serve-web.mjs [site folder] [port].
// Files go out gzip-compressed where the browser accepts it, as a web server would.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
};

// A server of the files directly in `root` (no folders below it), on 127.0.0.1. Port 0
// picks a free one. Resolves to the server and its address.
export function startServer(root, port = 0) {
  const files = new Map();
  const load = (name) => {
    const file = path.join(root, name);
    const stat = fs.statSync(file, { throwIfNoEntry: false });
    if (!stat || !stat.isFile()) return null;
    const cached = files.get(name);
    if (cached && cached.mtime === stat.mtimeMs) return cached;
    const body = fs.readFileSync(file);
    const entry = { mtime: stat.mtimeMs, body, gzipped: zlib.gzipSync(body, { level: 9 }) };
    files.set(name, entry);
    return entry;
  };
  // Compressed before the first request, as a web server's precompressed files would be.
  for (const name of fs.readdirSync(root)) if (TYPES[path.extname(name)]) load(name);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const type = TYPES[path.extname(name)];
    const entry = !name.includes('/') && !name.startsWith('.') && type ? load(name) : null;
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    if (!entry) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const body = gzip ? entry.gzipped : entry.body;
    response.writeHead(200, {
      'Content-Type': type,
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      resolve({ server, url: `http://127.0.0.1:${bound}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = path.resolve(process.argv[2] || 'build-web/site');
  const port = Number(process.argv[3] || process.env.PORT || 8015);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`No web build in ${root}: run make web first.`);
    process.exit(1);
  }
  try {
    const { url } = await startServer(root, port);
    console.log(`GOOIBAK is served at ${url}  (Ctrl-C stops the server)`);
  } catch (e) {
    console.error(`Cannot serve on port ${port}: ${e.code || e.message}. Give another: make serve-web PORT=8016`);
    process.exit(1);
  }
}
