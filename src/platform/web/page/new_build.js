// The page's worker and the news of a new build. The worker keeps the page for playing
// offline; a new build's worker takes over at once, and a page of the build before it
// offers to load the new one, only when the player asks: never in the middle of a game by
// itself. Put into the page while building.
(function() {
  if (!('serviceWorker' in navigator)) return;
  var CHECK_EVERY_MS = 30 * 60 * 1000;
  var BUILD_OF = /<meta name="gooibak-build" content="([0-9a-f]+)">/;
  var build = document.querySelector('meta[name=gooibak-build]').content;
  var notice = document.getElementById('update');
  function offerNewBuild() {
    if (notice.childElementCount > 0) return;
    var line = document.createElement('p');
    var text = document.createElement('span');
    text.innerHTML = 'Er is een nieuwe versie van GOOIBAK <span lang="en">(a new version is ready)</span>.';
    var load = document.createElement('button');
    load.type = 'button';
    load.id = 'update-load';
    load.innerHTML = 'Laden <span lang="en">(load it)</span>';
    load.addEventListener('click', function() { location.reload(); });
    var later = document.createElement('button');
    later.type = 'button';
    later.id = 'update-later';
    later.innerHTML = 'Later <span lang="en">(later)</span>';
    later.addEventListener('click', function() { notice.replaceChildren(); });
    line.append(text, load, later);
    notice.append(line);
  }
  // The worker now in charge keeps some build's page: news only when it is not this one.
  // It takes over before it has dropped the files of the one before: the page looks once
  // it is done.
  function lookAtKeptPage() {
    caches.match(new URL('index.html', location.href).href)
      .then(function(kept) { return kept ? kept.text() : ''; })
      .then(function(text) {
        var kept = BUILD_OF.exec(text);
        if (kept && kept[1] !== build) offerNewBuild();
      })
      .catch(function() {});
  }
  navigator.serviceWorker.addEventListener('controllerchange', function() {
    var worker = navigator.serviceWorker.controller;
    if (worker === null) return;
    if (worker.state === 'activated') {
      lookAtKeptPage();
      return;
    }
    worker.addEventListener('statechange', function settled() {
      if (worker.state !== 'activated') return;
      worker.removeEventListener('statechange', settled);
      lookAtKeptPage();
    });
  });
  addEventListener('load', function() {
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      // A tab left open asks for a new build when it is looked at again, when the
      // network comes back, and now and then while it is in view.
      var check = function() { registration.update().catch(function() {}); };
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'visible') check();
      });
      addEventListener('online', check);
      setInterval(function() {
        if (document.visibilityState === 'visible') check();
      }, CHECK_EVERY_MS);
    }).catch(function() {});
  });
})();
