// Keeps the page's files so the game plays offline once it has loaded. Network first, so a new
// build is picked up as soon as the server has it; the kept copy answers when there is no network.
// The page registers it after its first frame: the files are in the browser's cache by then, and
// the install's requests are revalidated (a 304 each from a server with validators), not
// downloaded a second time.
var CACHE = 'blockpark';
var FILES = ['./', 'index.html', 'blockpark.js', 'blockpark.wasm', 'blockpark.data',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true });
  }));
});
