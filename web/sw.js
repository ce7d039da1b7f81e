// sw.js: the service worker of the browser build. It keeps the whole site in a cache named
// after this build's files, so that after one visit the game loads and plays with no network;
// a new build's worker replaces the old cache.
"use strict";

const CACHE = "alquerque-@SITE_VERSION@";
const SITE = [
  "./",
  "./index.html",
  "./alquerque.js",
  "./alquerque.wasm",
  "./alquerque.data",
  "./manifest.webmanifest",
  "./icon_64.png",
  "./icon_192.png",
  "./icon_512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith("alquerque-") && name !== CACHE)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The site's own files come from the cache (the page whatever its query); anything else, such
// as a script file beside the page, from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
