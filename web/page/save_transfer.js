// save_transfer.js: the page's data panel: "Save file" downloads the save (the same bytes as the
// desktop game's glyphrun.save), "Load a save file" brings one in. The game's own reader checks an
// upload before it replaces anything (web/page/save_transfer.cpp); once taken, it is written out to
// the browser's storage and the page starts again on it.
(function () {
  if (Module['ENVIRONMENT_IS_PTHREAD'] || typeof document === 'undefined') return;
  const button = document.getElementById('data-button');
  const panel = document.getElementById('data-panel');
  const note = document.getElementById('data-note');
  const download = document.getElementById('save-download');
  const upload = document.getElementById('save-upload');
  const picker = document.getElementById('save-file');
  if (!button || !panel) return;
  const afterReload = 'glyphrun-save-loaded';

  // Opens the panel with the note; good news closes it again after a while.
  let closing = 0;
  function tell(text, problem) {
    note.textContent = text;
    note.classList.toggle('problem', !!problem);
    panel.hidden = false;
    clearTimeout(closing);
    if (!problem) closing = setTimeout(function () { panel.hidden = true; }, 8000);
  }
  function started() { return typeof Module['_glyphrun_save_path'] === 'function' && Module['calledRun']; }
  function savePath() { return started() ? UTF8ToString(Module['_glyphrun_save_path']()) : ''; }

  button.addEventListener('click', function () {
    panel.hidden = !panel.hidden;
    if (!panel.hidden && !note.textContent) {
      const kept = Module['storage'] && Module['storage'].usable;
      tell(kept ? 'Your progress is kept in this browser.' : 'This browser keeps no progress for this page.', !kept);
    }
  });

  download.addEventListener('click', function () {
    const path = savePath();
    let bytes = null;
    try { if (path) bytes = FS.readFile(path); } catch (e) { bytes = null; }
    if (!bytes) { tell('Nothing is saved yet: play a song first.', true); return; }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'glyphrun.save';  // the name the desktop game reads in its data folder
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    tell('Downloaded glyphrun.save: put it in the desktop game\'s data folder to play on there.');
  });

  upload.addEventListener('click', function () { picker.click(); });
  picker.addEventListener('change', function () {
    const file = picker.files && picker.files[0];
    picker.value = '';
    if (!file) return;
    if (!started()) { tell('The game has not started yet; try again in a moment.', true); return; }
    file.arrayBuffer().then(function (buffer) {
      const bytes = new Uint8Array(buffer);
      const at = Module['_malloc'](Math.max(1, bytes.length));
      (typeof GROWABLE_HEAP_U8 === 'function' ? GROWABLE_HEAP_U8() : HEAPU8).set(bytes, at);
      const why = UTF8ToString(Module['_glyphrun_import_save'](at, bytes.length));
      Module['_free'](at);
      if (why) { tell('"' + file.name + '" was not loaded: ' + why + '.', true); return; }
      tell('"' + file.name + '" is your progress now.');
      // Into the browser's storage first, then a fresh start on it (every screen shows it).
      // Where the browser keeps nothing, a new start would lose it: the game plays on with it.
      Module['keepData'](function (kept) {
        if (!kept) { tell('"' + file.name + '" is your progress now, until the tab closes.', true); return; }
        try { sessionStorage.setItem(afterReload, file.name); } catch (e) { /* only the note is lost */ }
        location.reload();
      });
    }, function (e) {
      tell('"' + file.name + '" could not be read (' + (e && e.message || e) + ').', true);
    });
  });

  try {
    const loaded = sessionStorage.getItem(afterReload);
    if (loaded !== null) {
      sessionStorage.removeItem(afterReload);
      tell('"' + loaded + '" is your progress now.');
    }
  } catch (e) { /* no session storage: no note */ }
})();
