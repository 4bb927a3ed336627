// own_songs.js: the player's own MIDI songs brought to the page, dropped on it or picked with the
// corner's song button (the note says what became of it in the data panel): each file is written into the data folder's songs/, where the
// game finds its songs as on the desktop (charted into EASY, MEDIUM and HARD cards; a file it cannot
// read gets a card with the reason), kept in the browser's storage, and the page starts again on
// the song list. window.glyphrun.ownSongs() lists them.
(function () {
  if (Module['ENVIRONMENT_IS_PTHREAD'] || typeof document === 'undefined') return;
  const picker = document.getElementById('song-file');
  const button = document.getElementById('song-add');
  const panel = document.getElementById('data-panel');
  const note = document.getElementById('data-note');
  const afterReload = 'glyphrun-song-added';

  // Opens the data panel with the note; good news closes it again after a while.
  let closing = 0;
  function tell(text, problem) {
    if (!note || !panel) return;
    note.textContent = text;
    note.classList.toggle('problem', !!problem);
    panel.hidden = false;
    clearTimeout(closing);
    if (!problem) closing = setTimeout(function () { panel.hidden = true; }, 8000);
  }
  function started() { return typeof Module['_glyphrun_own_songs'] === 'function' && Module['calledRun']; }
  function songs() { return started() ? JSON.parse(UTF8ToString(Module['_glyphrun_own_songs']())) : null; }
  if (window.glyphrun) window.glyphrun.ownSongs = songs;

  // The game's own check of a song's name is the folder scan; this only keeps other files out and
  // the name to one path part.
  function fileName(name) {
    const base = String(name).split(/[\\/]/).pop();
    return /\.(mid|midi)$/i.test(base) && !/^\.+$/.test(base) ? base : '';
  }

  function add(file) {
    const name = fileName(file.name);
    if (!name) { tell('"' + file.name + '" is not a MIDI file (.mid or .midi): nothing was added.', true); return; }
    if (!started()) { tell('The game has not started yet; try again in a moment.', true); return; }
    file.arrayBuffer().then(function (buffer) {
      const folder = UTF8ToString(Module['_glyphrun_own_songs_folder']());
      const path = folder + '/' + name;
      try {
        FS.writeFile(path + '.part', new Uint8Array(buffer));
        FS.rename(path + '.part', path);
      } catch (e) {
        tell('"' + name + '" could not be written (' + (e && e.message || e) + '): nothing was added.', true);
        return;
      }
      const key = 'midi:' + name.replace(/\.(mid|midi)$/i, '');
      const song = (songs() || []).find(function (s) { return s.key === key; });
      const said = song && song.error ? '"' + name + '" is among your songs, but cannot be played: ' + song.error
                                      : '"' + name + '" is among your songs now.';
      // Into the browser's storage first, then a fresh start on the song list, which shows it.
      Module['keepData'](function (kept) {
        if (!kept) { tell(said + ' It is kept until the tab closes.', !!(song && song.error)); return; }
        try { sessionStorage.setItem(afterReload, JSON.stringify([said, !!(song && song.error)])); } catch (e) { /* only the note is lost */ }
        location.reload();
      });
    }, function (e) {
      tell('"' + file.name + '" could not be read (' + (e && e.message || e) + ').', true);
    });
  }

  if (button && picker) {
    button.addEventListener('click', function () { picker.click(); });
    picker.addEventListener('change', function () {
      const file = picker.files && picker.files[0];
      picker.value = '';
      if (file) add(file);
    });
  }
  // A file dragged over the page is taken wherever it is let go.
  window.addEventListener('dragover', function (e) {
    if (e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0) {
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    }
  });
  window.addEventListener('drop', function (e) {
    const file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    add(file);
  });

  try {
    const told = sessionStorage.getItem(afterReload);
    if (told !== null) {
      sessionStorage.removeItem(afterReload);
      const [text, problem] = JSON.parse(told);
      tell(text, problem);
    }
  } catch (e) { /* no session storage: no note */ }
})();
