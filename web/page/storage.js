// storage.js: the page's data folder (/data: the save file, prefs, replays, the player's songs, the
// analytics store) kept in the browser's IndexedDB, so progress survives a reload and a closed tab.
// The folder is read in before the game starts (a run dependency holds main back) and written out a
// moment after each write, every few seconds while writes go on, and when the tab is hidden or left.
// The song cache (/data/cache) stays out: it is large and is rendered or fetched again.
// Where the browser refuses to keep anything, the page says so and the game plays on in memory.
// Runs on the page's main thread only: the workers' file calls are carried out there.
(function () {
  if (Module['ENVIRONMENT_IS_PTHREAD'] || typeof window === 'undefined') return;
  const folder = '/data';
  const skipped = [folder + '/cache'];  // not kept: sizeable and made again on demand
  // The analytics store grows to megabytes and changes with every event: it is written out less
  // often (and always when the tab is hidden or left), the save and the prefs at once.
  const slow = folder + '/analytics.sqlite';
  const settleMs = 250, everyMs = 3000, slowEveryMs = 30000;
  const store = {
    mount: null,        // the folder's mount
    ready: false,       // the folder has been read in (nothing is written out before: it would erase)
    usable: true,       // false once the browser refused: nothing more is written out
    problem: '',        // what the page said about it
    dirty: false,       // written since the last write-out began
    busy: false,        // a write-out in flight
    timer: 0,
    lastOut: 0,
    lastSlowOut: 0,     // when the analytics store was last written out
    slowPending: false, // it was left out of a write-out since
    slowTimer: 0,
    begun: 0,           // write-outs begun
    writesOut: 0,       // write-outs finished
    waiting: [],        // [first write-out that answers it, callback]
    touched: new Set()  // paths changed since the last write-out read the folder
  };

  function kept(path) {
    if (typeof path !== 'string' || (path !== folder && path.indexOf(folder + '/') !== 0)) return false;
    for (const s of skipped) if (path === s || path.indexOf(s + '/') === 0) return false;
    return true;
  }

  // The note stays until tapped away; the data panel says it again when opened.
  function say(text) {
    store.problem = text;
    console.warn('storage: ' + text);
    const box = document.getElementById('storage-note');
    if (box) {
      box.textContent = text;
      box.hidden = false;
      box.onclick = function () { box.hidden = true; };
    }
  }

  function reason(err) {
    if (!err) return 'no reason given';
    if (err.name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
    if (err.name) return err.name + (err.message ? ': ' + err.message : '');
    return String(err.message || err);
  }

  function refused(err, when) {
    store.usable = false;
    const settle = store.waiting.splice(0);
    if (when === 'in') {
      say('This browser keeps no data for this page (' + reason(err) + '): you can play, but your progress will ' +
          'not be kept when the tab closes. "Save file" downloads it.');
    } else {
      say('This browser stopped keeping the game\'s data (' + reason(err) + '): progress from now on will not be ' +
          'kept when the tab closes. "Save file" downloads it.');
    }
    for (const w of settle) w[1](false);
  }

  // What the browser holds first, then the folder as it is now and the changes in the same turn:
  // a file written and renamed away between the two (an atomic save's temporary) is never looked
  // for after it has gone. Unless `urgent`, the analytics store's files stay as the browser has them
  // until they are due (left out of both sides, so nothing of them is written or removed).
  function syncOut(urgent, callback) {
    IDBFS.getRemoteSet(store.mount, function (err, remote) {
      if (err) return callback(err);
      IDBFS.getLocalSet(store.mount, function (err, local) {
        if (err) return callback(err);
        const now = Date.now();
        if (urgent || now - store.lastSlowOut >= slowEveryMs) {
          store.lastSlowOut = now;
          store.slowPending = false;
        } else {
          store.slowPending = true;
          for (const set of [local.entries, remote.entries])
            for (const path of Object.keys(set)) if (path.indexOf(slow) === 0) delete set[path];
          if (!store.slowTimer) {
            store.slowTimer = setTimeout(function () { store.slowTimer = 0; schedule(); },
                                         slowEveryMs - (now - store.lastSlowOut));
          }
        }
        // A file changed within the millisecond of its last write-out has the time the browser
        // holds: what was touched since goes again whatever its time says.
        const touched = store.touched;
        store.touched = new Set();
        for (const path of touched) {
          if (!local.entries[path]) continue;  // gone again, or left out above
          delete remote.entries[path];
        }
        if (store.slowPending) for (const path of touched) if (path.indexOf(slow) === 0) store.touched.add(path);
        putChanges(local, remote, callback);
      });
    });
  }

  // The changes into the browser's copy in one transaction, as IDBFS's own reconcile does, but
  // answered however it ends: that one swallows a failed request and never hears of a transaction
  // the browser aborted (storage full is told that way), so the page would stop keeping data
  // without a word.
  function putChanges(local, remote, callback) {
    const create = [], remove = [];
    for (const path of Object.keys(local.entries)) {
      const there = remote.entries[path];
      if (!there || there.timestamp.getTime() !== local.entries[path].timestamp.getTime()) create.push(path);
    }
    for (const path of Object.keys(remote.entries)) if (!local.entries[path]) remove.push(path);
    if (!create.length && !remove.length) { callback(null); return; }
    let answered = false;
    const answer = function (err) { if (!answered) { answered = true; callback(err); } };
    let transaction = null;
    try {
      transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = function () { answer(null); };
      transaction.onabort = function () {
        answer(transaction.error || new DOMException('the browser gave the write up', 'AbortError'));
      };
      // Folders before their files; files removed before their folders.
      for (const path of create.sort()) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          files.put(entry, path);
        });
      }
      for (const path of remove.sort().reverse()) files.delete(path);
    } catch (e) {
      try { if (transaction) transaction.abort(); } catch (ignored) { /* already over */ }
      answer(e);
    }
  }

  function writeOut(urgent) {
    clearTimeout(store.timer);
    store.timer = 0;
    if (!store.usable || !store.ready) return;
    if (store.busy) { store.dirty = true; return; }  // again once this one ends
    store.busy = true;
    store.dirty = false;
    store.lastOut = Date.now();
    const number = ++store.begun;
    syncOut(!!urgent || store.waiting.length > 0, function (err) {
      store.busy = false;
      if (err) { refused(err, 'out'); return; }
      store.writesOut = number;
      const settle = store.waiting.filter(function (w) { return w[0] <= number; });
      store.waiting = store.waiting.filter(function (w) { return w[0] > number; });
      for (const w of settle) w[1](true);
      if (store.waiting.length) writeOut(true);
      else if (store.dirty) schedule();
    });
  }

  // A write-out a moment after the last write, and at least every few seconds while writes go on.
  function schedule() {
    if (!store.usable) return;
    store.dirty = true;
    if (store.busy || !store.ready) return;
    const now = Date.now();
    if (now - store.lastOut >= everyMs) { writeOut(); return; }
    clearTimeout(store.timer);
    store.timer = setTimeout(writeOut, Math.min(settleMs, everyMs - (now - store.lastOut)));
  }

  // The song cache is neither written out nor read in: IDBFS walks the whole tree under its mount.
  function skipCache() {
    const localSet = IDBFS.getLocalSet;
    IDBFS.getLocalSet = function (mount, callback) {
      localSet(mount, function (err, set) {
        if (!err && set && set.entries) {
          for (const path of Object.keys(set.entries)) if (!kept(path)) delete set.entries[path];
        }
        callback(err, set);
      });
    };
  }

  // Every change under the folder passes through these (the workers' calls too, carried out here).
  function watch(name, pathOf) {
    const call = FS[name];
    FS[name] = function () {
      const result = call.apply(FS, arguments);
      const path = pathOf.apply(null, arguments);
      if (kept(path)) {
        store.touched.add(path);
        schedule();
      }
      return result;
    };
  }
  function watchChanges() {
    watch('write', function (stream) { return stream && stream.path; });
    watch('truncate', function (path) { return typeof path === 'string' ? path : ''; });
    watch('ftruncate', function (fd) { const s = FS.getStream(fd); return s && s.path; });
    watch('rename', function (from, to) { return kept(to) ? to : from; });
    watch('unlink', function (path) { return path; });
    watch('rmdir', function (path) { return path; });
    watch('mkdir', function (path) { return path; });
  }

  // Leaving or hiding the tab writes out at once (the browser may end the page after it).
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && (store.dirty || store.slowPending)) writeOut(true);
  });
  window.addEventListener('pagehide', function () { if (store.dirty || store.slowPending) writeOut(true); });

  // One tab writes the folder, as one program writes the desktop's data folder: two would each
  // write out their own copy and the last would erase the other's progress. A tab that cannot
  // take the hold within a few seconds (a reload waits for the old page to let go) reads the
  // progress in, plays, and says that it keeps nothing. A browser without locks is not guarded.
  function holdFolder(done) {
    if (!navigator.locks || !navigator.locks.request) { done(); return; }
    let answered = false;
    const answer = function (held) {
      if (answered) return;
      answered = true;
      if (!held && store.usable) {
        store.usable = false;
        say('Glyph Runner is already open in another tab of this browser: progress made in this tab will ' +
            'not be kept. Play on in the other tab, or close it and reload this one.');
      }
      done();
    };
    const giveUp = new AbortController();
    const timer = setTimeout(function () { giveUp.abort(); }, 3000);
    navigator.locks.request('glyphrun-data-folder', { signal: giveUp.signal }, function () {
      clearTimeout(timer);
      answer(true);
      return new Promise(function () {});  // held while the page lives
    }).catch(function () { answer(false); });
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    skipCache();  // the file system's objects exist from here on
    watchChanges();
    FS.mkdir(folder);
    // IDBFS without its syncfs: the file system's fsync would otherwise write the whole folder out
    // from inside the call and suspend the caller with Asyncify; a worker's fsync, carried out
    // here, then suspends a stack that is not its own and every later call into the game traps
    // ("unreachable"). The folder is written out here instead, after the calls.
    const type = Object.assign({}, IDBFS);
    delete type.syncfs;
    store.mount = FS.mount(type, {}, folder).mount;
    ENV['GLYPHRUN_DATA_DIR'] = folder;
    addRunDependency('glyphrun-storage');
    let left = 2;  // the folder read in, and this tab's hold on it
    const settle = function () {
      if (--left > 0) return;
      store.ready = true;
      store.dirty = false;  // what was just read in is what the browser holds
      removeRunDependency('glyphrun-storage');
    };
    let opened = false;
    const start = function (err) {
      if (opened) return;
      opened = true;
      if (err) refused(err, 'in');
      settle();
    };
    try {
      IDBFS.syncfs(store.mount, true, start);
    } catch (e) {
      start(e);
    }
    holdFolder(settle);
    // Ask the browser not to clear the folder when it needs room; a refusal still keeps it for now.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  // For the page's buttons and its tests: write out now; `done(ok)` once the browser has it.
  Module['keepData'] = function (done) {
    if (!store.usable || !store.ready) { if (done) done(false); return; }
    // A write-out in flight may have read the folder before the last change: the next one answers.
    if (done) store.waiting.push([store.begun + 1, done]);
    writeOut(true);
  };
  Module['storage'] = store;
})();
