// The page's worker: keeps the page's own files, so that the game starts and plays with
// no network once it has been loaded. The list and the cache's name come from the build;
// a new build is a new worker, which keeps its own files and drops the old ones.
const CACHE = 'gooibak-@GOOIBAK_CACHE_VERSION@';
const KEPT = [@GOOIBAK_KEPT@
];
// How long the page's address waits for the network before the kept page is given.
const NETWORK_WAIT_MS = 2500;
const SCOPE = new URL('./', self.location).href;
const PAGE = new URL('index.html', self.location).href;
const keptUrls = new Set(KEPT.map((name) => new URL(name, self.location).href));

self.addEventListener('install', (event) => {
  // Past the HTTP cache: a server that lets it keep the page would otherwise put an old
  // page beside the new program.
  const fresh = KEPT.map((name) => new Request(name, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('gooibak-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The kept file an address stands for, options and all (the page's address is the page),
// or null for one the worker does not keep.
function keptUrl(address) {
  const url = new URL(address);
  url.search = '';
  url.hash = '';
  if (url.href === SCOPE) return PAGE;
  return keptUrls.has(url.href) ? url.href : null;
}

// A kept file opened in the browser, the page first of all: from the network while it
// answers well and in time (the page names the newest program), else as kept. An error
// answer or a server that never answers leaves the player with the game that was kept,
// and the request given up on is let go of: a browser keeps a few connections to a
// server, and one that never answers would hold one of them for every visit.
function fromNetworkFirst(request, url) {
  const giveUp = new AbortController();
  const network = fetch(request, { cache: 'no-cache', signal: giveUp.signal });
  const good = network.then((answer) => (answer.ok ? answer : Promise.reject(new Error(`status ${answer.status}`))));
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('no answer in time')), NETWORK_WAIT_MS);
  });
  return Promise.race([good, late]).then((answer) => {
    clearTimeout(timer);
    return answer;
  }, async () => {
    clearTimeout(timer);
    const kept = await caches.match(url, { cacheName: CACHE });
    if (!kept) return network;
    giveUp.abort();
    return kept;
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = keptUrl(request.url);
  if (url === null) return;
  if (request.mode === 'navigate') {
    event.respondWith(fromNetworkFirst(request, url));
    return;
  }
  // The rest as kept, since a name stands for one content.
  event.respondWith(caches.match(url, { cacheName: CACHE }).then((kept) => kept || fetch(request)));
});
