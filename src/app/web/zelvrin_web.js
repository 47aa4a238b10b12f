// The page's side of the web host (linked with --js-library): the saves'
// storage, Web Audio, and the page's back navigation. The C++ side is in
// web_host.cpp; each function here is declared there.
mergeInto(LibraryManager.library, {
  // Mounts IndexedDB's file system at dir and reads the saved files in.
  // zelvrin_web_storage_ready(ok) answers once that is done (or failed).
  zelvrin_web_mount_storage: function (dirPtr) {
    var dir = UTF8ToString(dirPtr);
    var done = function (ok) { Module.ccall('zelvrin_web_storage_ready', null, ['number'], [ok ? 1 : 0]); };
    try {
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      err('web: the saves cannot be mounted: ' + e);
      done(false);
      return;
    }
    FS.syncfs(true, function (e) {
      if (e) err('web: the saves cannot be read from IndexedDB: ' + e);
      done(!e);
    });
  },

  // Writes the files changed since the last sync out to IndexedDB. One sync
  // at a time; a request during one runs once it ends.
  zelvrin_web_sync_storage: function () {
    var s = Module.zelvrinSync || (Module.zelvrinSync = { running: false, again: false, done: 0, failed: 0 });
    if (s.running) { s.again = true; return; }
    s.running = true;
    FS.syncfs(false, function (e) {
      s.running = false;
      if (e) { s.failed++; err('web: the saves cannot be written to IndexedDB: ' + e); }
      else s.done++;
      if (s.again) { s.again = false; _zelvrin_web_sync_storage(); }
    });
  },

  // Browsers start sound only from a tap or a key: the page calls this from
  // its first one. A ScriptProcessorNode pulls each block from the mixer.
  zelvrin_web_start_audio: function () {
    if (Module.zelvrinAudio) {
      if (Module.zelvrinAudio.context.state === 'suspended') Module.zelvrinAudio.context.resume();
      return 1;
    }
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) { err('web: no Web Audio here; playing silently'); return 0; }
    var context;
    try { context = new Ctx(); } catch (e) { err('web: no audio context (' + e + '); playing silently'); return 0; }
    var frames = 2048;
    var node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function (ev) {
      var out = ev.outputBuffer;
      var n = out.length;
      var ptr = Module._zelvrin_web_fill_audio(n, context.sampleRate);
      var left = out.getChannelData(0), right = out.getChannelData(1);
      if (!ptr) { left.fill(0); right.fill(0); return; }
      var heap = HEAPF32, at = ptr >> 2;
      for (var i = 0; i < n; ++i) { left[i] = heap[at + 2 * i]; right[i] = heap[at + 2 * i + 1]; }
    };
    node.connect(context.destination);
    Module.zelvrinAudio = { context: context, node: node };
    if (context.state === 'suspended') context.resume();
    Module.ccall('zelvrin_web_audio_started', null, ['number'], [context.sampleRate]);
    return 1;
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

  // Tells the page what the game is doing (index.html shows it; tests read it).
  zelvrin_web_status: function (what) {
    var text = UTF8ToString(what);
    if (Module.onZelvrinStatus) Module.onZelvrinStatus(text);
  },

  zelvrin_web_now_ms: function () { return performance.now(); },

  // The browser's preferred languages, best first, one a line; the game
  // frees the copy.
  zelvrin_web_languages__deps: ['$stringToNewUTF8'],
  zelvrin_web_languages: function () {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    return stringToNewUTF8(Array.prototype.join.call(list, '\n'));
  },
});
