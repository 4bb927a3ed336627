// The page's side of music_fetch.cpp: a song's compressed music fetched (its progress told as
// bytes arrive), decoded by the browser at the song's rate, and written interleaved into the
// samples' buffer.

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

Module.glyphrunFetchMusic = async function (urlPtr, fetchPtr, samplesPtr, frames, rate) {
  const url = UTF8ToString(urlPtr);
  const word = fetchPtr >> 2;  // MusicFetch's 32-bit words: state, received, total, cancel, message
  const set = function (i, v) { Atomics.store(HEAP32, word + i, v); };
  const cancelled = function () { return Atomics.load(HEAP32, word + 3) !== 0; };
  try {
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
