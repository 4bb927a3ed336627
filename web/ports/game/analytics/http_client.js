// http_client.js: the web's blocking HTTP exchange (web/ports/game/analytics/http_client.cpp), a
// synchronous XMLHttpRequest on the calling worker thread. Redirects are not taken (the desktop
// follows none); a collector on another origin than the page's must allow it and its headers.
mergeInto(LibraryManager.library, {
  glyph_http_exchange__deps: ['malloc'],
  glyph_http_exchange: function (method, url, headers, body, bodySize, timeoutMs, keepBody, maxBytes) {
    const text = function (p) { return UTF8ToString(p); };
    const answer = function (status, retryAfter, error, bytes) {
      const errorBytes = new TextEncoder().encode(error || '');
      bytes = bytes || new Uint8Array(0);
      const at = _malloc(16 + errorBytes.length + bytes.length);
      const heap = typeof GROWABLE_HEAP_U8 === 'function' ? GROWABLE_HEAP_U8() : HEAPU8;
      const words = new Int32Array(heap.buffer, at, 4);
      words[0] = status; words[1] = retryAfter; words[2] = errorBytes.length; words[3] = bytes.length;
      heap.set(errorBytes, at + 16);
      heap.set(bytes, at + 16 + errorBytes.length);
      return at;
    };
    const target = text(url);
    let xhr = null;
    try {
      xhr = new XMLHttpRequest();  // none under node: caught below
      xhr.open(text(method), target, false);
      xhr.responseType = 'arraybuffer';
      xhr.timeout = timeoutMs;
      for (const line of text(headers).split('\n')) {
        const colon = line.indexOf(':');
        if (colon > 0) xhr.setRequestHeader(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
      }
      const heap = typeof GROWABLE_HEAP_U8 === 'function' ? GROWABLE_HEAP_U8() : HEAPU8;
      xhr.send(bodySize > 0 ? heap.slice(body, body + bodySize) : null);
    } catch (e) {
      const why = e && e.name === 'TimeoutError' ? 'no answer within ' + timeoutMs + ' ms'
                : 'not reached (' + ((e && (e.name + (e.message ? ': ' + e.message : ''))) || e) +
                  '; a collector on another origin must allow this page\'s origin and its headers)';
      return answer(0, -1, why, null);
    }
    if (xhr.status === 0) return answer(0, -1, 'not reached (the browser refused the exchange: is the page\'s origin allowed?)', null);
    // The desktop follows no redirect; the browser already has: its answer is not taken.
    if (xhr.responseURL && xhr.responseURL !== target && xhr.responseURL !== new URL(target).href)
      return answer(0, -1, 'the answer came from a redirect, which is not followed', null);
    const retry = /^\s*(\d+)\s*$/.exec(xhr.getResponseHeader('Retry-After') || '');
    const bytes = new Uint8Array(xhr.response || new ArrayBuffer(0));
    if (keepBody && bytes.length > maxBytes) return answer(0, -1, 'the response is larger than ' + maxBytes + ' bytes', null);
    return answer(xhr.status, retry ? Number(retry[1]) : -1, '', keepBody ? bytes : null);
  }
});
