// The page's side of the browser build: the host page's functions, file
// sync, and WebAudio voices.
mergeInto(LibraryManager.library, {
  // Text through a 2D canvas in the page's fonts ("DejaVuSans", loaded by
  // the page); a file name or path stands for its font.
  $erFont: function (font, size, bold) {
    var family = UTF8ToString(font).replace(/^.*\//, '').replace(/(-Bold)?\.ttf$/i, '');
    return (bold ? 'bold ' : '') + size + 'px "' + family + '", "DejaVuSans", sans-serif';
  },
  // One canvas, read back often: its context kept in memory, not on the GPU
  // (the first getContext call fixes that).
  $erText2d: function () {
    if (!Module.erText2d) Module.erText2d = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
    return Module.erText2d;
  },
  er_text_measure__deps: ['$erFont', '$erText2d'],
  er_text_measure: function (font, size, bold, text, out) {
    var g = erText2d();
    g.font = erFont(font, size, bold);
    HEAPF32[out >> 2] = g.measureText(UTF8ToString(text)).width;
  },
  er_text_pixels__deps: ['$erFont', '$erText2d'],
  er_text_pixels: function (font, size, bold, text, w, h, rgba) {
    var g = erText2d();
    g.canvas.width = w;
    g.canvas.height = h;
    g.clearRect(0, 0, w, h);
    g.font = erFont(font, size, bold);
    g.fillStyle = '#fff';
    g.textBaseline = 'alphabetic';
    g.fillText(UTF8ToString(text), 0, Math.round(size * 0.928));  // DejaVu's ascent
    HEAPU8.set(g.getImageData(0, 0, w, h).data, rgba);
  },
  er_encode_png: function (rgba, w, h, path) {
    try {
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var g = c.getContext('2d');
      var img = g.createImageData(w, h);
      img.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
      g.putImageData(img, 0, 0);
      var bin = atob(c.toDataURL('image/png').split(',')[1]);
      var bytes = new Uint8Array(bin.length);
      for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
      FS.writeFile(UTF8ToString(path), bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Text handed to the game, in malloc'd memory the game frees.
  $erText__deps: ['malloc'],
  $erText: function (value) {
    if (value === undefined || value === null) return 0;
    var text = String(value), n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    if (p) stringToUTF8(text, p, n);
    return p;
  },

  // The save folder (IndexedDB) is written back after each save.
  er_page_sync_files: function () {
    Module.erSyncing = (Module.erSyncing || 0) + 1;
    FS.syncfs(false, function (err) {
      Module.erSyncing--;
      if (err) console.error('[error] save folder not stored in the browser: ' + err);
      else Module.erSynced = (Module.erSynced || 0) + 1;
    });
  },

  // A function of the host page by name, when the page has it.
  er_page_call__deps: ['$erText'],
  er_page_call: function (fn) {
    var f = window[UTF8ToString(fn)];
    if (typeof f !== 'function') return 0;
    try { return erText(f()); } catch (e) { console.error('[error] host page ' + UTF8ToString(fn) + ': ' + e); }
    return 0;
  },

  // Messages: the page's send_message_fun, else a message to the embedding page.
  er_page_send_message__deps: ['$erText'],
  er_page_send_message: function (type, name, value) {
    var m = {type: UTF8ToString(type), name: UTF8ToString(name), value: UTF8ToString(value)};
    if (typeof window.send_message_fun === 'function') {
      try { return erText(window.send_message_fun(m.type, m.name, m.value)); }
      catch (e) { console.error('[error] host page send_message_fun: ' + e); return 0; }
    }
    if (window.parent && window.parent !== window) window.parent.postMessage(m, '*');
    return 0;
  },

  // Voices by handle; a voice played before its clip is decoded starts once
  // it is. The context starts suspended until the player's first tap or key
  // (the browser's autoplay rule) and is resumed then, unless the game paused.
  $erAudio: {ctx: null, files: {}, clips: {}, voices: {}, next: 0, paused: false},
  $erAudioContext__deps: ['$erAudio'],
  $erAudioContext: function () {
    if (erAudio.ctx || typeof AudioContext === 'undefined') return erAudio.ctx;
    var ctx = erAudio.ctx = new AudioContext();
    var events = ['pointerdown', 'touchend', 'keydown'];
    var unlock = function () {
      if (ctx.state === 'running') events.forEach(function (e) { window.removeEventListener(e, unlock, true); });
      else if (!erAudio.paused) ctx.resume();
    };
    events.forEach(function (e) { window.addEventListener(e, unlock, true); });
    return ctx;
  },
  // Every sound file under the content folder is decoded as the game starts,
  // so a clip is ready when first played; a clip still decoding then starts
  // once it is decoded (unless its voice has ended or been stopped by then).
  er_audio_init__deps: ['$erAudio', '$erAudioContext', '$erAudioDecode'],
  er_audio_init: function (root) {
    if (!erAudioContext()) return 0;
    var walk = function (dir) {
      var names;
      try { names = FS.readdir(dir); } catch (e) { return; }
      names.forEach(function (n) {
        if (n === '.' || n === '..') return;
        var path = dir + '/' + n;
        if (FS.isDir(FS.stat(path).mode)) walk(path);
        else if (/\.(wav|ogg|mp3)$/i.test(n)) erAudioDecode(path);
      });
    };
    walk(UTF8ToString(root));
    return 1;
  },
  $erAudioBegin__deps: ['$erAudio'],
  $erAudioBegin: function (id, v) {
    var ctx = erAudio.ctx;
    v.src = ctx.createBufferSource();
    v.gain = ctx.createGain();
    v.src.buffer = v.clip.buffer;
    v.src.loop = v.loop;
    v.gain.gain.value = v.volume;
    v.src.connect(v.gain).connect(ctx.destination);
    v.src.onended = function () { if (erAudio.voices[id] === v) delete erAudio.voices[id]; };
    v.src.start();
  },
  // A file's decoded sound, by path: decoding starts on the first call.
  $erAudioDecode__deps: ['$erAudio', '$erAudioBegin', '$PATH'],
  $erAudioDecode: function (path) {
    path = PATH.normalize(path);
    if (erAudio.files[path]) return erAudio.files[path];
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return null; }
    var slot = erAudio.files[path] = {buffer: null, waiting: []};
    var done = function (buffer) {
      slot.buffer = buffer;
      slot.waiting.forEach(function (id) {
        var v = erAudio.voices[id];
        if (!v || v.clip !== slot) return;
        if (buffer) erAudioBegin(id, v);
        else delete erAudio.voices[id];
      });
      slot.waiting = [];
    };
    erAudio.ctx.decodeAudioData(bytes.slice().buffer, done, function () {
      console.error('[error] sound ' + path + ' could not be decoded');
      done(null);
    });
    return slot;
  },
  er_audio_load__deps: ['$erAudio', '$erAudioContext', '$erAudioDecode'],
  er_audio_load: function (clip, path) {
    var file = UTF8ToString(path);
    if (!erAudioContext()) return FS.analyzePath(file).exists ? 1 : 0;
    var slot = erAudioDecode(file);
    if (!slot) return 0;
    erAudio.clips[UTF8ToString(clip)] = slot;
    return 1;
  },
  er_audio_play__deps: ['$erAudio', '$erAudioBegin'],
  er_audio_play: function (clip, volume, loop) {
    var id = erAudio.next++, slot = erAudio.clips[UTF8ToString(clip)];
    if (!erAudio.ctx || !slot) return id;  // no audio in this browser: silent
    var v = erAudio.voices[id] = {clip: slot, volume: volume, loop: !!loop, src: null, gain: null};
    if (slot.buffer) erAudioBegin(id, v);
    else slot.waiting.push(id);
    return id;
  },
  er_audio_stop__deps: ['$erAudio'],
  er_audio_stop: function (voice) {
    var v = erAudio.voices[voice];
    if (!v) return;
    delete erAudio.voices[voice];
    if (v.src) try { v.src.stop(); } catch (e) {}
  },
  er_audio_volume__deps: ['$erAudio'],
  er_audio_volume: function (voice, volume) {
    var v = erAudio.voices[voice];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },
  er_audio_pause__deps: ['$erAudio'],
  er_audio_pause: function (paused) {
    erAudio.paused = !!paused;
    var ctx = erAudio.ctx;
    if (ctx) paused ? ctx.suspend() : ctx.resume();
  },
});
