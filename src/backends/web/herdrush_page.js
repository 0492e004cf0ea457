// The browser side of the web backend, run before the game's main(): the saved profile and the
// event log in IndexedDB, the sound output through Web Audio, fetches for the HTTP client, and
// what the page's own script (and its test) may read of the running game. The C++ side calls in
// through small EM_JS functions in src/backends/web; everything here is reached as HerdWeb.
//
// The profile lives in the database "herdrush", object store "profile": one record per key,
// {t: "i", v: <32-bit integer>} or {t: "s", v: <text>}. It is read whole before main() runs, so
// the game's reads are synchronous; each write (or each update, as one batch) is one IndexedDB
// transaction, acknowledged when the browser reports it complete.
var HerdWeb = {
  dbName: 'herdrush',
  dbVersion: 1,
  db: null,
  // Filled before main(): [key, isInt, value] of every saved entry.
  loaded: [],
  // 'ok', 'memory' (no database: the profile lives in memory only) or 'fresh-aside' (a damaged
  // profile was kept aside and the game starts empty).
  storeState: 'ok',
  // What the database has acknowledged, key by key: the profile as read, then every write whose
  // transaction completed, in order. A reload must find exactly this.
  acknowledged: {},
  writesSent: 0,
  writesAcknowledged: 0,
  writesLost: 0,
  eventsLogged: 0,
  firstFrameMs: -1,
  frames: 0,
  // Milliseconds spent inside the game's frames, all of them together.
  frameMsTotal: 0,

  openDatabase: function () {
    return new Promise(function (resolve, reject) {
      if (typeof indexedDB === 'undefined') {
        reject(new Error('this browser has no IndexedDB'));
        return;
      }
      var request;
      try {
        request = indexedDB.open(HerdWeb.dbName, HerdWeb.dbVersion);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains('profile')) db.createObjectStore('profile');
        if (!db.objectStoreNames.contains('events')) db.createObjectStore('events', {autoIncrement: true});
        if (!db.objectStoreNames.contains('aside')) db.createObjectStore('aside', {autoIncrement: true});
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error || new Error('the database did not open')); };
      request.onblocked = function () { reject(new Error('another page holds an older version of the database')); };
    });
  },

  isRecord: function (value) {
    if (value === null || typeof value !== 'object') return false;
    if (value.t === 'i') return typeof value.v === 'number' && (value.v | 0) === value.v;
    if (value.t === 's') return typeof value.v === 'string';
    return false;
  },

  // Reads every record of the profile. A record that is not one of ours makes the whole profile
  // damaged: it is copied, as it stands, into "aside" and the profile is emptied, in one
  // transaction, so nothing is lost and the game starts from an empty profile.
  readProfile: function (db) {
    return new Promise(function (resolve, reject) {
      var tx;
      try {
        tx = db.transaction(['profile', 'aside'], 'readwrite');
      } catch (e) {
        reject(e);
        return;
      }
      var store = tx.objectStore('profile');
      var keys = [], values = [];
      var cursor = store.openCursor();
      var problem = null;
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (c) {
          keys.push(c.key);
          values.push(c.value);
          if (!problem && typeof c.key !== 'string') problem = 'a key that is not text';
          if (!problem && !HerdWeb.isRecord(c.value)) problem = 'an unreadable value under "' + String(c.key) + '"';
          c.continue();
          return;
        }
        if (problem) {
          tx.objectStore('aside').add({when: new Date().toISOString(), reason: problem, keys: keys, values: values});
          store.clear();
          HerdWeb.storeState = 'fresh-aside';
          HerdWeb.loaded = [];
          HerdWeb.asideReason = problem + ' (' + keys.length + ' entries)';
        } else {
          HerdWeb.loaded = keys.map(function (k, i) { return [k, values[i].t === 'i', values[i].v]; });
          HerdWeb.loaded.forEach(function (e) { HerdWeb.acknowledged[e[0]] = e[2]; });
        }
      };
      tx.oncomplete = function () { resolve(); };
      tx.onerror = function () { reject(tx.error || new Error('the profile could not be read')); };
      tx.onabort = function () { reject(tx.error || new Error('reading the profile was aborted')); };
    });
  },

  // One tab at a time plays on the profile, as one program at a time does on the desktop: two
  // tabs writing the same profile from their own copies would undo each other's changes. The
  // lock is held for the page's life; without the Web Locks API the page plays unguarded.
  holdProfile: function () {
    if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('herdrush-profile', {ifAvailable: true}, function (lock) {
        resolve(!!lock);
        if (lock) return new Promise(function () {});  // never released: the page holds it
      }).catch(function () { resolve(true); });
    });
  },

  // Runs before main(): holds the start until the profile is read (or known to be unreadable, or
  // held by another tab).
  startStore: function () {
    return HerdWeb.holdProfile().then(function (held) {
      if (!held) {
        HerdWeb.storeState = 'in-use';
        console.warn('STORE: the profile is in use by another tab of the game; this one plays nothing');
        return;
      }
      return HerdWeb.openProfile();
    });
  },

  openProfile: function () {
    return HerdWeb.openDatabase()
      .then(function (db) {
        HerdWeb.db = db;
        db.onversionchange = function () { db.close(); };
        return HerdWeb.readProfile(db);
      })
      .then(function () {
        if (HerdWeb.storeState === 'fresh-aside')
          console.error('STORE: the saved profile is damaged (' + HerdWeb.asideReason + '); it was kept ' +
                        'aside in the "aside" store of the "' + HerdWeb.dbName + '" database and an empty ' +
                        'profile starts');
      })
      .catch(function (e) {
        // The database stays as it is (nothing is deleted); this visit plays from memory.
        HerdWeb.db = null;
        HerdWeb.storeState = 'memory';
        HerdWeb.loaded = [];
        console.error('STORE: the saved profile cannot be opened (' + (e && e.message ? e.message : e) +
                      '); it is left as it is, and this visit\'s profile is kept in memory only');
      });
  },

  // A line on the page where the game would be, for a game that does not start.
  showStatus: function (text) {
    var status = document.getElementById('status') || document.body.appendChild(document.createElement('div'));
    status.id = 'status';
    status.textContent = text;
  },

  // One batch of writes, [[key, isInt, value], ...], as one transaction.
  writeBatch: function (batch) {
    if (!HerdWeb.db) return;
    HerdWeb.writesSent++;
    var tx;
    try {
      tx = HerdWeb.db.transaction('profile', 'readwrite', {durability: 'strict'});
      var store = tx.objectStore('profile');
      batch.forEach(function (w) { store.put({t: w[1] ? 'i' : 's', v: w[2]}, w[0]); });
    } catch (e) {
      HerdWeb.writeFailed(e);
      return;
    }
    tx.oncomplete = function () {
      HerdWeb.writesAcknowledged++;
      batch.forEach(function (w) { HerdWeb.acknowledged[w[0]] = w[2]; });
    };
    tx.onabort = function () { HerdWeb.writeFailed(tx.error); };
  },

  writeFailed: function (e) {
    HerdWeb.writesLost++;
    console.error('STORE: a change to the profile could not be saved (' + (e && e.message ? e.message : e) + ')');
  },

  // One analytics event: a line on the console and a record in the "events" store.
  logEvent: function (line) {
    console.log('ANALYTICS: ' + line);
    HerdWeb.eventsLogged++;
    if (!HerdWeb.db) return;
    try {
      var tx = HerdWeb.db.transaction('events', 'readwrite');
      tx.objectStore('events').add(line);
    } catch (e) {
      // The console line is the event's record then; the game goes on.
    }
  },

  // The sound output: a ScriptProcessor that asks the game's mixer for each block. Browsers start
  // the context suspended until the first touch, click or key; resumeAudio() runs on those.
  audio: null,
  // Blocks the game has mixed, and the loudest sample of them: how a test hears the game.
  audioBlocks: 0,
  audioPeak: 0,
  startAudio: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      var ctx = new Context({latencyHint: 'interactive'});
      var node = ctx.createScriptProcessor(2048, 0, 2);
      node.onaudioprocess = function (e) {
        var out = e.outputBuffer;
        var frames = out.length;
        var ptr = Module['_herd_audio_mix'](frames);
        var left = out.getChannelData(0), right = out.getChannelData(1);
        var base = ptr >> 2;
        var peak = 0;
        for (var i = 0; i < frames; i++) {
          left[i] = HEAPF32[base + 2 * i];
          right[i] = HEAPF32[base + 2 * i + 1];
          peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
        }
        HerdWeb.audioBlocks++;
        HerdWeb.audioPeak = Math.max(HerdWeb.audioPeak, peak);
      };
      node.connect(ctx.destination);
      HerdWeb.audio = {ctx: ctx, node: node, paused: false};
      var resume = function () { if (!HerdWeb.audio.paused && ctx.state !== 'running') ctx.resume(); };
      ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
        window.addEventListener(type, resume, {capture: true, passive: true});
      });
      return ctx.sampleRate;
    } catch (e) {
      console.warn('AUDIO: no Web Audio (' + e + '); playing silent');
      return 0;
    }
  },
  pauseAudio: function (paused) {
    if (!HerdWeb.audio) return;
    HerdWeb.audio.paused = paused;
    if (paused) HerdWeb.audio.ctx.suspend();
    else HerdWeb.audio.ctx.resume();
  },

  // HTTP GETs for the game's HTTP client, answered through _herd_http_done; each answer is also
  // noted in `fetches` ({url, completed, status}), the last few of them.
  fetches: [],
  fetchUrl: function (id, url, maxBytes, timeoutMs) {
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = controller ? setTimeout(function () { controller.abort(); }, timeoutMs) : null;
    var answer = function (completed, status, text) {
      if (timer) clearTimeout(timer);
      HerdWeb.fetches.push({url: url, completed: completed, status: status});
      if (HerdWeb.fetches.length > 20) HerdWeb.fetches.shift();
      var bytes = lengthBytesUTF8(text) + 1;
      var ptr = Module['_herd_http_buffer'](bytes);
      stringToUTF8(text, ptr, bytes);
      Module['_herd_http_done'](id, completed ? 1 : 0, status, ptr);
    };
    fetch(url, {cache: 'no-store', signal: controller ? controller.signal : undefined})
      .then(function (response) {
        return response.text().then(function (text) {
          answer(true, response.status, text.length > maxBytes ? text.substring(0, maxBytes) : text);
        });
      })
      .catch(function () { answer(false, 0, ''); });
  },

  // Only web addresses leave the page; anything else (javascript:, data:) is refused.
  openUrl: function (address) {
    if (!/^https?:\/\//i.test(address)) {
      console.error('BROWSER: not opening "' + address + '": not a web address');
      return;
    }
    window.open(address, '_blank', 'noopener');
  },

  // The game's text fields take their typing through one hidden input element: focused on the
  // tap that focuses a field (a phone shows its keyboard only for an input focused while the page
  // handles a touch), it reports its whole value after each change, a key, a word the keyboard
  // completed, a paste or an input method's composition, and shows what the field then holds.
  // Enter (the keyboard's "done") or the keyboard closing lets the field go.
  textInput: null,
  textQuiet: false,  // while the page itself moves the focus: its blur ends no typing
  textElement: function () {
    if (HerdWeb.textInput) return HerdWeb.textInput;
    var input = document.createElement('input');
    input.id = 'herd-text';
    input.type = 'text';
    ['autocomplete', 'autocorrect', 'autocapitalize'].forEach(function (a) { input.setAttribute(a, 'off'); });
    input.setAttribute('spellcheck', 'false');
    input.setAttribute('enterkeyhint', 'done');
    input.setAttribute('aria-label', 'Your name');
    // Out of sight but focusable (never display:none); 16px, or iOS zooms the page onto it.
    input.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;padding:0;border:0;margin:0;' +
                          'opacity:0;font-size:16px;caret-color:transparent;pointer-events:none;z-index:-1;' +
                          '-webkit-user-select:text;user-select:text';  // iOS edits no unselectable input
    input.addEventListener('input', function (e) { HerdWeb.textChanged(!e.isComposing); });
    input.addEventListener('compositionend', function () { HerdWeb.textChanged(true); });
    input.addEventListener('keydown', function (e) {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      input.blur();
    });
    input.addEventListener('blur', function () {
      // A window that loses the focus keeps its element focused, and gives it back on return.
      if (HerdWeb.textQuiet || document.activeElement === input) return;
      Module['_herd_text_done']();
    });
    document.body.appendChild(input);
    HerdWeb.textInput = input;
    return input;
  },
  textChanged: function (showBack) {
    var input = HerdWeb.textInput;
    var ptr = Module.ccall('herd_text_changed', 'number', ['string'], [input.value]);
    if (!ptr || !showBack) return;
    // The field may have kept less (its length limit, no control characters).
    var kept = UTF8ToString(ptr);
    if (kept !== input.value) {
      input.value = kept;
      input.setSelectionRange(kept.length, kept.length);
    }
  },
  // `reopen`: on a tap, an input already focused is focused again, since a phone whose keyboard
  // was put away (Android's back key) shows it only for a new focus.
  focusText: function (text, reopen) {
    var input = HerdWeb.textElement();
    input.value = text;
    HerdWeb.textQuiet = true;
    if (reopen && document.activeElement === input) input.blur();
    input.focus({preventScroll: true});
    HerdWeb.textQuiet = false;
    input.setSelectionRange(text.length, text.length);
  },
  blurText: function () {
    if (!HerdWeb.textActive()) return;
    HerdWeb.textQuiet = true;
    HerdWeb.textInput.blur();
    HerdWeb.textQuiet = false;
  },
  textActive: function () {
    return HerdWeb.textInput !== null && document.activeElement === HerdWeb.textInput;
  },

  firstFrame: function () {
    HerdWeb.firstFrameMs = performance.now();
    console.log('WEB: first frame after ' + Math.round(HerdWeb.firstFrameMs) + ' ms');
  }
};

// The game starts only when the profile has been read.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('herdrush-profile');
  HerdWeb.startStore().then(function () { removeRunDependency('herdrush-profile'); });
});
Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) { console.warn(text); };
