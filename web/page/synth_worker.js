// synth_worker.js: one of the player's own songs synthesised off the page's main thread, so the
// page keeps painting: FluidSynth built for the browser (js-synthesizer) with the small General
// MIDI soundfont, the song's `frames` rendered in blocks and handed back a part at a time.
importScripts('libfluidsynth-2.4.6.js', 'js-synthesizer.min.js');

onmessage = async function (event) {
  const job = event.data;  // {midi, soundfont, frames, rate, gain}
  try {
    await JSSynth.waitForReady();
    // This FluidSynth's file functions are stubs that complain at every soundfont load from memory;
    // a real failure still rejects the call that met it.
    JSSynth.disableLogging(JSSynth.LogLevel.Error);
    const synth = new JSSynth.Synthesizer();
    // The desktop's settings: its gain, reverb and chorus on.
    synth.init(job.rate, { initialGain: job.gain, reverbActive: true, chorusActive: true });
    await synth.loadSFont(job.soundfont);
    await synth.addSMFDataToPlayer(job.midi);
    await synth.playPlayer();
    const kBlock = 1024, kPart = 64 * kBlock;
    for (let at = 0; at < job.frames; at += kPart) {
      const n = Math.min(kPart, job.frames - at);
      const left = new Float32Array(n), right = new Float32Array(n);
      for (let done = 0; done < n; done += kBlock) {
        const m = Math.min(kBlock, n - done);
        synth.render([left.subarray(done, done + m), right.subarray(done, done + m)]);
      }
      postMessage({ at: at, left: left, right: right }, [left.buffer, right.buffer]);
    }
    synth.close();
    postMessage({ done: true });
  } catch (e) {
    postMessage({ error: String(e && e.message || e) });
  }
};
