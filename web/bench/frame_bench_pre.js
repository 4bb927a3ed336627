// The frame benchmark's files: the content is preloaded; the song's prerendered music is fetched
// into the module's memory before main runs (the run's clock is its audio, as on the desktop).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.GLYPHRUN_CONTENT_DIR = '/content';
  ENV.GLYPHRUN_MUSIC_DIR = '/music';
  if (!Module.music) return;
  addRunDependency('bench-music');
  fetch(Module.music).then(function (r) {
    if (!r.ok) throw new Error(Module.music + ': ' + r.status);
    return r.arrayBuffer();
  }).then(function (bytes) {
    FS.mkdir('/music');
    FS.writeFile('/music/' + Module.music.split('/').pop(), new Uint8Array(bytes));
    removeRunDependency('bench-music');
  }).catch(function (e) { console.error('frame bench: ' + e.message); });
});
