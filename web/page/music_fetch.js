// The page's side of music_fetch.cpp: a song's compressed music fetched (its progress told as
// bytes arrive), decoded by the browser at the song's rate, and written interleaved into the
// samples' buffer. A song the build rendered no music for (the player's own) is synthesised here
// instead, in a worker (synth_worker.js), with the small soundfont fetched when first needed.

// The decoded music's two channels, exactly `frames` long. The encoder's delay and padding are in
// the file's info tag, which the browser's decoder honours: the music starts at the song's sample 0
// and has the song's length. A decoder may stop a frame short (the rest is silence); a longer tail
// is padding, left out.
Module.glyphrunDecodeMusic = async function (bytes, frames, rate) {
  const decoded = await new OfflineAudioContext(2, 1, rate).decodeAudioData(bytes);
  if (decoded.length + 1152 < frames)
    throw new Error('the music decodes to ' + decoded.length + ' frames, the song has ' + frames);
  const left = decoded.getChannelData(0);
  const right = decoded.numberOfChannels > 1 ? decoded.getChannelData(1) : left;
  return { decodedFrames: decoded.length, left: left.subarray(0, Math.min(frames, decoded.length)),
           right: right.subarray(0, Math.min(frames, decoded.length)) };
};

// The music files the build made (music-list.txt, one name a line, beside the page): a song
// whose file is not among them is the player's own. Without the list every song is taken as built in.
Module.glyphrunBuiltInMusic = function () {
  if (!Module.glyphrunBuiltInList) {
    Module.glyphrunBuiltInList = fetch('music-list.txt').then(function (r) {
      return r.ok ? r.text().then(function (t) { return new Set(t.split('\n').filter(Boolean)); }) : null;
    }).catch(function () { return null; });
  }
  return Module.glyphrunBuiltInList;
};

// The soundfont, fetched once (its progress told from 0 to 1).
Module.glyphrunSoundfont = function (told) {
  if (!Module.glyphrunSoundfontBytes) {
    Module.glyphrunSoundfontBytes = (async function () {
      const response = await fetch('synth/TimGM6mb.sf2');
      if (!response.ok) throw new Error('synth/TimGM6mb.sf2: the server answered ' + response.status + ' ' + response.statusText);
      const total = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const parts = [];
      let received = 0;
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        parts.push(part.value);
        received += part.value.length;
        if (total > 0 && Module.glyphrunSoundfontTold) Module.glyphrunSoundfontTold(received / total);
      }
      const bytes = new Uint8Array(received);
      for (let at = 0, i = 0; i < parts.length; at += parts[i].length, ++i) bytes.set(parts[i], at);
      return bytes.buffer;
    })();
    Module.glyphrunSoundfontBytes.catch(function () { Module.glyphrunSoundfontBytes = null; });  // tried again next time
  }
  Module.glyphrunSoundfontTold = told;
  return Module.glyphrunSoundfontBytes;
};

// The song's MIDI bytes synthesised in a worker, each part written interleaved into the samples'
// buffer as it comes; `told(f)` with the progress (the soundfont's download its first tenth).
Module.glyphrunSynthMusic = async function (midi, samplesPtr, frames, rate, gain, told, cancelled) {
  const soundfont = await Module.glyphrunSoundfont(function (f) { told(0.1 * f); });
  if (cancelled()) throw new Error('the render was cancelled');
  const worker = new Worker('synth/synth_worker.js');
  let peak = 0;
  try {
    await new Promise(function (resolve, reject) {
      worker.onerror = function (e) { reject(new Error('the synthesiser did not start: ' + (e.message || 'no reason given'))); };
      worker.onmessage = function (e) {
        const m = e.data;
        if (m.error) { reject(new Error('the synthesiser failed: ' + m.error)); return; }
        if (m.done) { resolve(); return; }
        if (cancelled()) { reject(new Error('the render was cancelled')); return; }
        const heap = typeof GROWABLE_HEAP_F32 === 'function' ? GROWABLE_HEAP_F32() : HEAPF32;
        const samples = heap.subarray((samplesPtr >> 2) + 2 * m.at, (samplesPtr >> 2) + 2 * (m.at + m.left.length));
        for (let i = 0; i < m.left.length; ++i) {
          samples[2 * i] = m.left[i];
          samples[2 * i + 1] = m.right[i];
          peak = Math.max(peak, Math.abs(m.left[i]), Math.abs(m.right[i]));
        }
        told(0.1 + 0.9 * (m.at + m.left.length) / Math.max(1, frames));
      };
      worker.postMessage({ midi: midi, soundfont: soundfont.slice(0), frames: frames, rate: rate, gain: gain });
    });
    Module.glyphrunLastSynth = { frames: frames, peak: peak };  // what the last render made, for tests
  } finally {
    worker.terminate();
  }
};

Module.glyphrunFetchMusic = async function (urlPtr, fetchPtr, samplesPtr, frames, rate) {
  const url = UTF8ToString(urlPtr);
  const word = fetchPtr >> 2;  // MusicFetch's 32-bit words: state, received, total, cancel, message, then
                               // at byte 272 the MIDI's address, its size, the gain in thousandths
  const set = function (i, v) { Atomics.store(HEAP32, word + i, v); };
  const cancelled = function () { return Atomics.load(HEAP32, word + 3) !== 0; };
  try {
    const builtIn = await Module.glyphrunBuiltInMusic();
    if (builtIn && !builtIn.has(url.slice(url.lastIndexOf('/') + 1))) {
      const midiAt = HEAP32[word + 68], midiSize = HEAP32[word + 69], gain = HEAP32[word + 70] / 1000;
      const midi = HEAPU8.slice(midiAt, midiAt + midiSize).buffer;
      const kScale = 1000000;
      set(2, kScale);
      await Module.glyphrunSynthMusic(midi, samplesPtr, frames, rate, gain,
                                      function (f) { set(1, Math.round(kScale * Math.min(1, f))); }, cancelled);
      set(0, 1);
      return;
    }
    const controller = new AbortController();
    const response = await fetch(url, { signal: controller.signal });
    if (!response.ok) throw new Error('the server answered ' + response.status + ' ' + response.statusText);
    set(2, Number(response.headers.get('Content-Length')) || 0);
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const part = await reader.read();
      if (part.done) break;
      if (cancelled()) { controller.abort(); throw new Error('the download was cancelled'); }
      parts.push(part.value);
      received += part.value.length;
      set(1, received);
    }
    const bytes = new Uint8Array(received);
    for (let at = 0, i = 0; i < parts.length; at += parts[i].length, ++i) bytes.set(parts[i], at);
    const music = await Module.glyphrunDecodeMusic(bytes.buffer, frames, rate);
    if (cancelled()) throw new Error('the download was cancelled');
    const samples = HEAPF32.subarray(samplesPtr >> 2, (samplesPtr >> 2) + 2 * frames);
    for (let i = 0; i < music.left.length; ++i) { samples[2 * i] = music.left[i]; samples[2 * i + 1] = music.right[i]; }
    set(0, 1);
  } catch (e) {
    const why = (e && e.name === 'EncodingError' ? 'the browser cannot decode it: ' : '') + String(e && e.message || e);
    stringToUTF8(why, fetchPtr + 16, 256);
    set(0, 2);
  }
};
