// A small Standard MIDI File written here, as a player's song might be: one track on a piano,
// `notes` eighth notes at `bpm`, walking a scale. No chart track: the game charts it.
'use strict';

function smallSong(notes, bpm) {
  const vlq = n => { const out = [n & 0x7f]; while ((n >>= 7) > 0) out.unshift(0x80 | (n & 0x7f)); return out; };
  const tempo = Math.round(60e6 / bpm);
  const events = [0, 0xff, 0x51, 3, (tempo >> 16) & 255, (tempo >> 8) & 255, tempo & 255, 0, 0xc0, 0];
  const scale = [60, 62, 64, 65, 67, 69, 71, 72];
  for (let i = 0; i < notes; ++i) {
    const pitch = scale[(i * 3) % scale.length];
    events.push(0, 0x90, pitch, 100, ...vlq(240), 0x80, pitch, 0);  // 240 ticks: an eighth at 480 a quarter
  }
  events.push(0, 0xff, 0x2f, 0);
  const n = events.length;
  return Buffer.from([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0,
                      0x4d, 0x54, 0x72, 0x6b, (n >>> 24) & 255, (n >> 16) & 255, (n >> 8) & 255, n & 255, ...events]);
}

module.exports = { smallSong };
