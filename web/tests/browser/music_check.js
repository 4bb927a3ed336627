// What the page test checks of the page's music against the desktop's render: the page's
// download before its music, and a decoded song lined up with the native song cache's samples
// (its length, its first onset, and the lag of best cross-correlation: it must be 0).
'use strict';
const fs = require('fs');
const path = require('path');

// Every file of the page but its music/ and synth/ (the own songs' synthesiser and soundfont, fetched
// when such a song first needs them): what is downloaded before the first screen.
function pageBytesBeforeMusic(pageFolder) {
  let bytes = 0;
  for (const entry of fs.readdirSync(pageFolder, { withFileTypes: true })) {
    if (entry.isFile()) bytes += fs.statSync(path.join(pageFolder, entry.name)).size;
    else if (entry.isDirectory() && entry.name !== 'music' && entry.name !== 'synth') bytes += pageBytesBeforeMusic(path.join(pageFolder, entry.name));
  }
  return bytes;
}

const kThreshold = 0.01;   // an onset: the first sample this loud
const kLength = 16384;     // the stretch compared
const kMaxLag = 2048;      // lags tried each way: more than an encoder's delay
const kOnsetSlack = 64;    // an onset may come a little early: the codec smears a sharp attack (pre-echo)

// The desktop's renders in the music folder (music-<key>.pcm, the song cache's format: its header
// says rate, channels and frames; the 16-bit samples end the file), each with its .mp3's name.
function nativeMusic(folder) {
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder).filter(n => /^music-[0-9a-f]{16}\.pcm$/.test(n)).sort().map(name => {
    const bytes = fs.readFileSync(path.join(folder, name));
    const rate = bytes.readUInt32LE(12), channels = bytes.readUInt32LE(16), frames = Number(bytes.readBigUInt64LE(20));
    const samples = new Int16Array(bytes.buffer.slice(bytes.byteOffset + bytes.length - frames * channels * 2,
                                                      bytes.byteOffset + bytes.length));
    const left = new Float32Array(frames);
    for (let i = 0; i < frames; ++i) left[i] = samples[i * channels] / 32767;
    return { pcm: name, mp3: name.replace(/\.pcm$/, '.mp3'), rate, channels, frames, left, onset: onset(left) };
  });
}

function onset(samples) {
  for (let i = 0; i < samples.length; ++i) if (Math.abs(samples[i]) > kThreshold) return i;
  return -1;
}

// The decoded stretch to fetch: from a little before the native onset, long enough for every lag.
function excerptSpan(song) {
  const from = Math.max(0, Math.min(song.onset - kMaxLag, song.frames - kLength - 2 * kMaxLag));
  return { from, length: kLength + 2 * kMaxLag };
}

// The lag (decoded against native) of the best normalised cross-correlation over the stretch.
function bestLag(native, decoded, at) {
  let best = { lag: 0, r: -Infinity };
  for (let lag = -kMaxLag; lag <= kMaxLag; ++lag) {
    let dot = 0, nn = 0, dd = 0;
    for (let i = 0; i < kLength; ++i) {
      const a = native[at + kMaxLag + i], b = decoded[kMaxLag + i + lag] || 0;
      dot += a * b; nn += a * a; dd += b * b;
    }
    const r = nn > 0 && dd > 0 ? dot / Math.sqrt(nn * dd) : 0;
    if (r > best.r) best = { lag, r };
  }
  return best;
}

function compare(song, span, decoded) {
  const decodedOnset = onset(decoded.excerpt);
  const onsetShift = decodedOnset < 0 ? NaN : span.from + decodedOnset - song.onset;
  const { lag, r } = bestLag(song.left, decoded.excerpt, span.from);
  const ok = decoded.decodedFrames === song.frames && decoded.frames === song.frames && lag === 0 && r > 0.9 &&
             Math.abs(onsetShift) <= kOnsetSlack;
  return { ok, text: `${song.frames} frames, decoded ${decoded.decodedFrames}; onset ${song.onset}, shifted by ` +
                     `${onsetShift}; best lag ${lag} (r ${r.toFixed(3)})` };
}

module.exports = { pageBytesBeforeMusic, nativeMusic, excerptSpan, compare };
