// The page's side of the web host (linked with --js-library): the saves'
// storage, Web Audio, the page's back navigation, share, vibration and the
// GPU context's loss. The C++ side is in web_host.cpp; each function here is
// declared there.
mergeInto(LibraryManager.library, {
  // The saves: the page's files under dir are kept in IndexedDB, one record
  // a file, in the database and layout emscripten's IDBFS uses (database
  // named after the folder, store FILE_DATA, keyed by path), so saves of
  // earlier builds are read. Our own code rather than IDBFS's: a write must
  // be in IndexedDB's hands in the same task as the save (a page closed a
  // moment later keeps it), and a refused one must be told.
  $zelvrinStore: { dir: '', db: null, opening: null, seq: 0, early: null },
  $zelvrinStore__deps: ['$zelvrinStoreReason'],

  // In a few words for the player's notice; the console has the error.
  $zelvrinStoreReason: function (error) {
    if (error) err('web: IndexedDB: ' + error);
    var name = error && error.name ? error.name : '';
    if (name === 'QuotaExceededError') return "the browser's storage is full";
    return 'the browser refused its storage';
  },

  // Opens (or creates) the database; then(db) or fail(reason).
  $zelvrinOpenStore__deps: ['$zelvrinStore', '$zelvrinStoreReason'],
  $zelvrinOpenStore: function (then, fail) {
    var S = zelvrinStore;
    var idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
    if (!idb) { fail(''); return; }
    var req;
    try { req = idb.open(S.dir, 21); } catch (e) { fail(zelvrinStoreReason(e)); return; }
    if (!req) { fail(zelvrinStoreReason(null)); return; }
    req.onupgradeneeded = function () {
      var db = req.result, store;
      store = db.objectStoreNames.contains('FILE_DATA') ? req.transaction.objectStore('FILE_DATA')
                                                        : db.createObjectStore('FILE_DATA');
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      var db = req.result;
      // Another tab's newer build upgrades the database: let it.
      db.onversionchange = function () { db.close(); if (S.db === db) S.db = null; };
      db.onclose = function () { if (S.db === db) S.db = null; };
      S.db = db;
      then(db);
    };
    req.onerror = function (e) { e.preventDefault(); fail(zelvrinStoreReason(req.error)); };
  },

  // Reads the kept files under dir from IndexedDB, then then({ state,
  // reason, files }): state 1 read, 0 no IndexedDB at all, 2 refused; files
  // as [path, record] pairs.
  $zelvrinReadStore__deps: ['$zelvrinStore', '$zelvrinOpenStore', '$zelvrinStoreReason'],
  $zelvrinReadStore: function (dir, then) {
    var files = [];
    zelvrinOpenStore(function (db) {
      var tx;
      try { tx = db.transaction(['FILE_DATA'], 'readonly'); } catch (e) {
        then({ state: 2, reason: zelvrinStoreReason(e), files: [] });
        return;
      }
      var range = IDBKeyRange.bound(dir + '/', dir + '/\uffff');
      tx.objectStore('FILE_DATA').openCursor(range).onsuccess = function (ev) {
        var cursor = ev.target.result;
        if (!cursor) return;
        files.push([String(cursor.key), cursor.value]);
        cursor.continue();
      };
      tx.oncomplete = function () { then({ state: 1, reason: '', files: files }); };
      tx.onabort = function () { then({ state: 2, reason: zelvrinStoreReason(tx.error), files: [] }); };
    }, function (reason) {
      if (!reason) err('web: this browser offers no IndexedDB; progress will not be kept');
      else err('web: the saves cannot be opened: ' + reason);
      then({ state: reason ? 2 : 0, reason: reason, files: [] });
    });
  },

  // The saves' folder is read as soon as this script runs, beside the
  // module's start and the GPU's: opening a page's database the first time
  // takes the browser a while, and the game waits for its saves. The
  // folder is the game's (options_data_dir() in web_host.cpp); a mount of
  // another folder reads that one itself.
  $zelvrinEarlyRead__deps: ['$zelvrinStore', '$zelvrinReadStore'],
  $zelvrinEarlyRead__postset: "zelvrinEarlyRead('/zelvrin');",
  $zelvrinEarlyRead: function (dir) {
    var early = zelvrinStore.early = { dir: dir, result: null, then: null };
    zelvrinStore.dir = dir;  // the database opened is named after it
    try {
      zelvrinReadStore(dir, function (result) {
        early.result = result;
        if (early.then) early.then(result);
      });
    } catch (e) { zelvrinStore.early = null; }
  },

  // Puts the kept files into dir, then zelvrin_web_storage_ready(state,
  // reason): 1 read, 0 no IndexedDB at all, 2 refused.
  zelvrin_web_mount_storage__deps: ['$zelvrinStore', '$zelvrinReadStore', '$zelvrinEarlyRead'],
  zelvrin_web_mount_storage: function (dirPtr) {
    var S = zelvrinStore;
    var dir = UTF8ToString(dirPtr);
    var early = S.early;
    S.early = null;
    if (dir !== S.dir && S.db) {
      // Another folder than the one read early: another database.
      S.db.close();
      S.db = null;
    }
    S.dir = dir;
    try { FS.mkdirTree(S.dir); } catch (e) { err('web: the saves folder cannot be made: ' + e); }
    var mount = function (result) {
      result.files.forEach(function (file) {
        var path = file[0], entry = file[1];
        try {
          if (entry && entry.contents && FS.isFile(entry.mode)) {
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, entry.contents, { canOwn: false });
            var t = entry.timestamp ? new Date(entry.timestamp).getTime() : Date.now();
            FS.utime(path, t, t);
          }
        } catch (e) { err('web: a kept file cannot be read back: ' + path + ': ' + e); }
      });
      Module.ccall('zelvrin_web_storage_ready', null, ['number', 'string'], [result.state, result.reason || '']);
    };
    if (!early || early.dir !== S.dir) zelvrinReadStore(S.dir, mount);
    // Answered after the caller returns, as a read from IndexedDB is.
    else if (early.result) Promise.resolve().then(function () { mount(early.result); });
    else early.then = mount;
  },

  // Hands the file's bytes (or its removal) to IndexedDB at once, in one
  // transaction, and returns its number; zelvrin_web_stored(n, ok, reason)
  // follows once the transaction has completed or failed. Transactions on
  // one store complete in the order they were made.
  // A file kept beside the saves (a replay): stored as they are, but a
  // refusal is only logged, since it holds no progress of the player's.
  zelvrin_web_store_extra__deps: ['$zelvrinStore', '$zelvrinOpenStore', '$zelvrinStoreReason'],
  zelvrin_web_store_extra: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    var write = function (db) {
      try {
        var data = FS.readFile(path), st = FS.stat(path);
        var tx = db.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(st.mtime), mode: st.mode, contents: data }, path);
        tx.onabort = function () { zelvrinStoreReason(tx.error); };
        // At once, as the saves are: a run kept as the tab closes would
        // otherwise go with the page before its transaction ends.
        if (tx.commit) tx.commit();
      } catch (e) { zelvrinStoreReason(e); }
    };
    if (zelvrinStore.db) write(zelvrinStore.db);
    else zelvrinOpenStore(write, function () {});
  },

  zelvrin_web_store_file__deps: ['$zelvrinStore', '$zelvrinOpenStore', '$zelvrinStoreReason'],
  zelvrin_web_store_file: function (pathPtr) {
    var S = zelvrinStore;
    var path = UTF8ToString(pathPtr);
    var seq = ++S.seq;
    var answer = function (ok, reason) {
      Module.ccall('zelvrin_web_stored', null, ['number', 'number', 'string'], [seq, ok ? 1 : 0, reason || '']);
    };
    var write = function (db) {
      var data = null, mtime = Date.now(), mode = 33206;
      try {
        data = FS.readFile(path);
        var st = FS.stat(path);
        mtime = st.mtime;
        mode = st.mode;
      } catch (e) { data = null; }
      var tx;
      try {
        tx = db.transaction(['FILE_DATA'], 'readwrite', { durability: 'strict' });
        var store = tx.objectStore('FILE_DATA');
        if (data) store.put({ timestamp: new Date(mtime), mode: mode, contents: data }, path);
        else store.delete(path);
      } catch (e) {
        if (tx) try { tx.abort(); } catch (e2) {}
        answer(false, zelvrinStoreReason(e));
        return;
      }
      tx.oncomplete = function () { answer(true, ''); };
      tx.onabort = function () { answer(false, zelvrinStoreReason(tx.error)); };
      if (tx.commit) tx.commit();
    };
    if (S.db) write(S.db);
    else zelvrinOpenStore(write, function (reason) { answer(false, reason || zelvrinStoreReason(null)); });
    return seq;
  },

  // Keeps the page's storage from being cleared by the browser when space
  // runs short; asked once, after the first tap (browsers grant it to a
  // page the player has used).
  zelvrin_web_persist_storage: function () {
    if (Module.zelvrinPersistAsked) return;
    Module.zelvrinPersistAsked = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      Module.zelvrinPersisted = !!granted;
      out('web: the storage is ' + (granted ? 'persistent' : 'best effort (the browser may clear it)'));
    }, function (e) { err('web: persistent storage: ' + e); });
  },

  // Browsers start sound only from a tap or a key: the page calls this from
  // its first one. An AudioWorklet plays blocks the game mixes on the main
  // thread and posts over (no shared memory needed); it holds a lead of
  // queued sound, so a main thread busy for a while leaves no gap. Where
  // there is no AudioWorklet, a ScriptProcessorNode pulls blocks instead.
  zelvrin_web_start_audio: function () {
    if (Module.zelvrinAudio) {
      if (Module.zelvrinAudio.context.state === 'suspended') Module.zelvrinAudio.context.resume();
      return 1;
    }
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) { err('web: no Web Audio here; playing silently'); return 0; }
    var context;
    try { context = new Ctx({ latencyHint: 'interactive' }); } catch (e) {
      err('web: no audio context (' + e + '); playing silently');
      return 0;
    }
    // Now, inside the tap: a resume from a later task may be refused.
    if (context.state === 'suspended') context.resume();
    var a = Module.zelvrinAudio = { context: context, node: null, worklet: false, queued: 0, played: 0,
                                    underruns: 0, starting: true };
    var started = function (how) {
      a.starting = false;
      if (context.state === 'suspended') context.resume();
      out('web: sound through ' + how);
      Module.ccall('zelvrin_web_audio_started', null, ['number', 'number'], [context.sampleRate, a.worklet ? 1 : 0]);
    };
    var scriptProcessor = function () {
      var frames = 2048;
      var node = context.createScriptProcessor(frames, 0, 2);
      node.onaudioprocess = function (ev) {
        var outBuf = ev.outputBuffer;
        var n = outBuf.length;
        var ptr = Module._zelvrin_web_fill_audio(n, context.sampleRate);
        var left = outBuf.getChannelData(0), right = outBuf.getChannelData(1);
        if (!ptr) { left.fill(0); right.fill(0); return; }
        var heap = HEAPF32, at = ptr >> 2;
        for (var i = 0; i < n; ++i) { left[i] = heap[at + 2 * i]; right[i] = heap[at + 2 * i + 1]; }
      };
      node.connect(context.destination);
      a.node = node;
      started('a ScriptProcessorNode');
    };
    if (!context.audioWorklet || typeof AudioWorkletNode === 'undefined') { scriptProcessor(); return 1; }
    // The player: a queue of interleaved stereo blocks; it answers with the
    // frames it has played and the times it ran dry.
    var source = [
      "class ZelvrinPlayer extends AudioWorkletProcessor {",
      "  constructor() { super(); this.blocks = []; this.at = 0; this.played = 0; this.dry = 0; this.fed = false;",
      "    this.port.onmessage = (e) => { this.blocks.push(e.data); this.fed = true; }; }",
      "  process(inputs, outputs) {",
      "    const l = outputs[0][0], r = outputs[0][1] || outputs[0][0], n = l.length;",
      "    let i = 0;",
      "    while (i < n && this.blocks.length) {",
      "      const b = this.blocks[0];",
      "      while (i < n && this.at < b.length) { l[i] = b[this.at]; r[i] = b[this.at + 1]; this.at += 2; ++i; }",
      "      if (this.at >= b.length) { this.blocks.shift(); this.at = 0; }",
      "    }",
      "    if (i < n) { l.fill(0, i); r.fill(0, i); if (this.fed) this.dry++; }",
      "    this.played += i;",
      "    if ((currentFrame & 4095) < n || i < n) this.port.postMessage({ played: this.played, dry: this.dry });",
      "    return true;",
      "  }",
      "}",
      "registerProcessor('zelvrin-player', ZelvrinPlayer);"].join('\n');
    var url = URL.createObjectURL(new Blob([source], { type: 'application/javascript' }));
    context.audioWorklet.addModule(url).then(function () {
      var node = new AudioWorkletNode(context, 'zelvrin-player', { numberOfInputs: 0, numberOfOutputs: 1,
                                                                   outputChannelCount: [2] });
      node.port.onmessage = function (e) {
        a.played = e.data.played;
        a.heardAt = context.currentTime;
        a.underruns = e.data.dry;
      };
      node.connect(context.destination);
      a.node = node;
      a.worklet = true;
      started('an AudioWorklet');
    }, function (e) {
      err('web: the AudioWorklet cannot start (' + e + '); using a ScriptProcessorNode');
      scriptProcessor();
    });
    return 1;
  },

  // How many frames the worklet should be sent now to hold its lead of
  // lead_ms, judged from the sound's own clock (the worklet's answers lag).
  zelvrin_web_audio_wanted: function (leadMs) {
    var a = Module.zelvrinAudio;
    if (!a || !a.worklet || a.context.state !== 'running') return 0;
    var rate = a.context.sampleRate, now = a.context.currentTime;
    // Played since the worklet's last word: the sound's clock runs on.
    var played = a.played + Math.max(0, now - (a.heardAt === undefined ? now : a.heardAt)) * rate;
    var ahead = Math.max(0, a.queued - played);
    var want = Math.floor(leadMs * rate / 1000 - ahead);
    return want > 0 ? want : 0;
  },

  // Posts frames of interleaved stereo from the heap to the worklet.
  zelvrin_web_audio_send: function (ptr, frames) {
    var a = Module.zelvrinAudio;
    if (!a || !a.worklet || frames <= 0) return;
    var block = HEAPF32.slice(ptr >> 2, (ptr >> 2) + frames * 2);
    if (a.heardAt === undefined) a.heardAt = a.context.currentTime;
    a.node.port.postMessage(block, [block.buffer]);
    a.queued += frames;
  },

  zelvrin_web_pause_audio: function (paused) {
    var a = Module.zelvrinAudio;
    if (!a) return;
    if (paused) a.context.suspend(); else a.context.resume();
  },

  // The page's back navigation as the back key: one history entry of our
  // own is kept on top, and going back from it is a press of the key.
  zelvrin_web_watch_back: function () {
    if (!window.history || !history.pushState) return;
    history.pushState({ zelvrin: 1 }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ zelvrin: 1 }, '');
      Module.ccall('zelvrin_web_back', null, [], []);
    });
  },

  // Which kept run the page's address asks to watch (?replay=last or
  // best), or '' for the game; the host checks the name.
  zelvrin_web_replay_wanted__deps: ['$stringToNewUTF8'],
  zelvrin_web_replay_wanted: function () {
    var wanted = '';
    try { wanted = new URLSearchParams(location.search).get('replay') || ''; } catch (e) {}
    return stringToNewUTF8(wanted.slice(0, 16));
  },
  // Back to the game from a run watched: the same page without the ask.
  zelvrin_web_leave_replay: function () { location.href = location.pathname; },

  // pagehide comes where visibilitychange may not (a closed tab in some
  // browsers, a page put in the back-forward cache): both flush the saves.
  zelvrin_web_watch_pagehide: function () {
    window.addEventListener('pagehide', function () { Module.ccall('zelvrin_web_hidden', null, ['number'], [1]); });
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) Module.ccall('zelvrin_web_hidden', null, ['number'], [document.hidden ? 1 : 0]);
    });
  },

  // The canvas's GPU context: a lost one is waited for (preventDefault lets
  // the browser give it back), and the game hears of both ends.
  zelvrin_web_watch_context: function () {
    var canvas = Module.canvas;
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      Module.ccall('zelvrin_web_context', null, ['number'], [0]);
    }, false);
    canvas.addEventListener('webglcontextrestored', function () {
      Module.ccall('zelvrin_web_context', null, ['number'], [1]);
    }, false);
  },

  // Share: the system's share sheet where the browser has one, else the
  // clipboard. zelvrin_web_shared(n, how) answers: 1 shared, 2 copied,
  // 0 neither (3: the player closed the share sheet).
  zelvrin_web_share: function (textPtr, n) {
    var text = UTF8ToString(textPtr);
    var answer = function (how) { Module.ccall('zelvrin_web_shared', null, ['number', 'number'], [n, how]); };
    var copy = function () {
      if (!navigator.clipboard || !navigator.clipboard.writeText) { answer(0); return; }
      navigator.clipboard.writeText(text).then(function () { answer(2); }, function (e) {
        err('web: the clipboard refused the text: ' + e);
        answer(0);
      });
    };
    if (navigator.share && (!navigator.canShare || navigator.canShare({ text: text }))) {
      navigator.share({ text: text }).then(function () { answer(1); }, function (e) {
        if (e && e.name === 'AbortError') answer(3); else copy();
      });
    } else {
      copy();
    }
  },

  // pattern: alternating pause and buzz milliseconds, starting with a pause
  // (the game's), while navigator.vibrate starts with a buzz.
  zelvrin_web_vibrate: function (ptr, count) {
    if (!navigator.vibrate) return 0;
    var ms = [];
    for (var i = 0; i < count; ++i) ms.push(HEAP32[(ptr >> 2) + i]);
    if (ms.length && ms[0] === 0) ms.shift(); else ms.unshift(0);
    try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
  },

  // Tells the page what the game is doing (index.html shows it; tests read it).
  zelvrin_web_status: function (what) {
    var text = UTF8ToString(what);
    if (Module.onZelvrinStatus) Module.onZelvrinStatus(text);
  },

  // The browser's preferred languages, best first, one a line; the game
  // frees the copy.
  zelvrin_web_languages__deps: ['$stringToNewUTF8'],
  zelvrin_web_languages: function () {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    return stringToNewUTF8(Array.prototype.join.call(list, '\n'));
  },
});
