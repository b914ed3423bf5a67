// The page's worker: keeps the page's own files, so that the game starts and plays with
// no network once it has been loaded. The list and the cache's name come from the build;
// a new build is a new worker, which keeps its own files and drops the old ones.
const CACHE = 'gooibak-@GOOIBAK_CACHE_VERSION@';
const KEPT = [@GOOIBAK_KEPT@
];
const PAGE = new URL('index.html', self.location).href;
const keptUrls = new Set(KEPT.map((name) => new URL(name, self.location).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(KEPT)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('gooibak-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page itself from the network while there is one (it names the newest program), else
// as kept; the rest as kept, since a name stands for one content.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.match(PAGE, { cacheName: CACHE })));
    return;
  }
  const url = new URL(request.url);
  url.search = '';
  if (!keptUrls.has(url.href)) return;
  event.respondWith(caches.match(url.href, { cacheName: CACHE }).then((kept) => kept || fetch(request)));
});
