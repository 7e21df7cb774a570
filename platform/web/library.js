// The page side of the web backend (platform/core/web_backend.cpp): one canvas
// per top-level window inside a frame with the classic caption and close box,
// the page's pointer, key and visibility events kept in a queue the program
// takes them from, the sleep of a waiting message loop, and the saves to
// IndexedDB.
//
// The module is suspended (ASYNCIFY) whenever the program waits: nothing here
// ever calls into it. An event only wakes the sleeping wait, which resumes the
// program inside the event's own handler, so that a new tab opened in answer
// to a click or key still counts as the user's doing.

var LibraryPixelsifterWeb = {
  $PX: {
    windows: {},     // id -> {frame, caption, title, close, view, canvas, context, x, y, width, height}
    events: [],      // [kind, id, x, y, button, keys, vk, mods, text], see web_backend.cpp
    wake: null,      // resumes the sleeping wait
    timer: null,
    scale: 1,        // device pixels per program pixel
    dpr: 1,
    captionHeight: 18,
    zTop: 1,
    touch: null,     // the touch being told apart (tap, hold, drag)
    desktop: null,

    KIND: {MOVE: 1, DOWN: 2, UP: 3, KEYDOWN: 4, KEYUP: 5, TEXT: 6, CLOSE: 7, HIDDEN: 8,
           DESKTOPDOWN: 9, BLUR: 10, MOVED: 11},
    MK_SHIFT: 4, MK_CONTROL: 8,
    FSHIFT: 4, FCONTROL: 8, FALT: 16,
    HOLD_MS: 400,    // a touch held this long flags
    DRAG_SLOP: 8,    // CSS pixels a touch may wander and still be a tap or a hold

    push: function(record) {
      PX.events.push(record);
      PX.wakeUp();
    },

    wakeUp: function() {
      if (!PX.wake) return;
      var wake = PX.wake;
      PX.wake = null;
      if (PX.timer !== null) clearTimeout(PX.timer);
      PX.timer = null;
      PX.resumedAt = performance.now();
      PX.clockReads = 0;
      wake(0);
    },

    // The program gives the page back: the longest it kept it is noted for the
    // benchmarks (Module.longestRun, milliseconds).
    givesBack: function() {
      if (PX.resumedAt === null) return;
      var held = performance.now() - PX.resumedAt;
      if (!(Module['longestRun'] >= held)) Module['longestRun'] = held;
      PX.resumedAt = null;
    },
    resumedAt: null,
    clockReads: 0,   // readings left that may repeat clockNow
    clockNow: 0,

    // A sleeping import is called a second time when the program resumes, to
    // hand over what the sleep returned: then it must go straight back into
    // Asyncify.handleSleep, and nothing before that may run again.
    rewinding: function() {
      return typeof Asyncify !== 'undefined' && Asyncify.state === Asyncify.State.Rewinding;
    },

    // The program coordinate of a CSS offset: device pixels, then down to program pixels.
    toProgram: function(css) {
      return Math.floor(css * PX.dpr / PX.scale);
    },

    deviceInCanvas: function(win, e) {
      var r = win.canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * PX.dpr), Math.floor((e.clientY - r.top) * PX.dpr)];
    },

    modKeys: function(e) {
      return (e.shiftKey ? PX.MK_SHIFT : 0) | (e.ctrlKey ? PX.MK_CONTROL : 0);
    },

    coreButton: function(domButton) {
      return domButton === 2 ? 1 : domButton === 1 ? 2 : 0;
    },

    pushMouse: function(kind, id, win, e, button) {
      var at = PX.deviceInCanvas(win, e);
      PX.push([kind, id, at[0], at[1], button, PX.modKeys(e), 0, 0, 0]);
    },

    // Virtual keys of the layer for the page's keys; 0 for keys it has none for.
    virtualKey: function(e) {
      var key = e.key || '';
      if (key.length === 1) {
        var upper = key.toUpperCase();
        if (upper >= 'A' && upper <= 'Z') return upper.charCodeAt(0);
        if (key >= '0' && key <= '9') return key.charCodeAt(0);
        if (key === ' ') return 32;
      }
      var code = e.code || '';
      if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
      if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
      var f = /^F([0-9]+)$/.exec(key);
      if (f && +f[1] >= 1 && +f[1] <= 12) return 111 + +f[1];
      var named = {Backspace: 8, Tab: 9, Enter: 13, Escape: 27, PageUp: 33, PageDown: 34, End: 35, Home: 36,
                   ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46,
                   Shift: 16, Control: 17, Alt: 18, AltGraph: 18};
      return named[key] || 0;
    },

    keyMods: function(e) {
      return (e.shiftKey ? PX.FSHIFT : 0) | (e.ctrlKey ? PX.FCONTROL : 0) | (e.altKey ? PX.FALT : 0);
    },

    // The browser keeps the keys it would act on itself (help, find, reload,
    // scrolling, the menu bar's Alt) only while the game has the page's focus;
    // its own shortcuts with Ctrl stay the browser's, apart from the arrows.
    takesKey: function(e, vk) {
      if (vk === 0) return false;
      if (e.ctrlKey || e.metaKey) return vk >= 33 && vk <= 40;
      return true;
    },

    onKey: function(e, down) {
      var vk = PX.virtualKey(e);
      if (!PX.takesKey(e, vk)) return;
      e.preventDefault();
      var text = 0;
      if (down && e.key && e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
        var c = e.key.charCodeAt(0);
        if (c >= 32 && c < 256) text = c;
      }
      PX.push([down ? PX.KIND.KEYDOWN : PX.KIND.KEYUP, 0, 0, 0, 0, 0, vk,
               PX.keyMods(e) | (down && e.repeat ? 256 : 0), text]);
    },

    // A touch is a tap (a click), a hold (a right click: a flag) or, once it
    // moves, a drag with the left button.
    onTouchDown: function(id, win, e) {
      PX.endTouch();
      var t = {id: id, win: win, pointer: e.pointerId, x: e.clientX, y: e.clientY, start: e, dragging: false};
      t.timer = setTimeout(function() {
        if (PX.touch !== t) return;
        PX.touch = null;
        PX.pushMouse(PX.KIND.DOWN, id, win, t.start, 1);
        PX.pushMouse(PX.KIND.UP, id, win, t.start, 1);
      }, PX.HOLD_MS);
      PX.touch = t;
    },

    onTouchMove: function(e) {
      var t = PX.touch;
      if (!t || t.pointer !== e.pointerId) return;
      if (!t.dragging) {
        if (Math.abs(e.clientX - t.x) < PX.DRAG_SLOP && Math.abs(e.clientY - t.y) < PX.DRAG_SLOP) return;
        clearTimeout(t.timer);
        t.dragging = true;
        PX.pushMouse(PX.KIND.DOWN, t.id, t.win, t.start, 0);
      }
      PX.pushMouse(PX.KIND.MOVE, t.id, t.win, e, 0);
    },

    onTouchUp: function(e, cancelled) {
      var t = PX.touch;
      if (!t || t.pointer !== e.pointerId) return;
      PX.touch = null;
      clearTimeout(t.timer);
      if (cancelled && !t.dragging) return;
      if (!t.dragging) PX.pushMouse(PX.KIND.DOWN, t.id, t.win, t.start, 0);
      PX.pushMouse(PX.KIND.UP, t.id, t.win, t.dragging ? e : t.start, 0);
    },

    endTouch: function() {
      if (PX.touch) clearTimeout(PX.touch.timer);
      PX.touch = null;
    },

    listen: function(id, win) {
      var canvas = win.canvas;
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        e.stopPropagation();
        if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
        if (e.pointerType === 'touch' || e.pointerType === 'pen') {
          PX.onTouchDown(id, win, e);
          return;
        }
        // The canvas keeps the pointer while a button is held, wherever it goes.
        try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
        PX.pushMouse(PX.KIND.DOWN, id, win, e, PX.coreButton(e.button));
      });
      canvas.addEventListener('pointermove', function(e) {
        if (e.pointerType === 'touch' || e.pointerType === 'pen') {
          PX.onTouchMove(e);
          return;
        }
        // A second button pressed or released while another is held comes as a move.
        if (e.button >= 0) {
          var bit = e.button === 0 ? 1 : e.button === 1 ? 4 : e.button === 2 ? 2 : 0;
          if (bit !== 0) {
            PX.pushMouse((e.buttons & bit) ? PX.KIND.DOWN : PX.KIND.UP, id, win, e, PX.coreButton(e.button));
            return;
          }
        }
        PX.pushMouse(PX.KIND.MOVE, id, win, e, 0);
      });
      canvas.addEventListener('pointerup', function(e) {
        if (e.pointerType === 'touch' || e.pointerType === 'pen') {
          PX.onTouchUp(e, false);
          return;
        }
        PX.pushMouse(PX.KIND.UP, id, win, e, PX.coreButton(e.button));
      });
      canvas.addEventListener('pointercancel', function(e) {
        if (e.pointerType === 'touch' || e.pointerType === 'pen') PX.onTouchUp(e, true);
      });
      win.close.addEventListener('pointerdown', function(e) { e.stopPropagation(); e.preventDefault(); });
      win.close.addEventListener('click', function(e) {
        e.stopPropagation();
        PX.push([PX.KIND.CLOSE, id, 0, 0, 0, 0, 0, 0, 0]);
      });
      win.frame.addEventListener('pointerdown', function(e) { e.stopPropagation(); });
      PX.draggable(id, win);
    },

    // The caption moves its window, as a desktop's does: the page moves the
    // frame at once and tells the program where it went.
    draggable: function(id, win) {
      var drag = null;
      win.caption.addEventListener('pointerdown', function(e) {
        if (e.button !== 0 || e.target === win.close) return;
        e.preventDefault();
        drag = {pointer: e.pointerId, x: e.clientX, y: e.clientY, left: win.x, top: win.y};
        try { win.caption.setPointerCapture(e.pointerId); } catch (ignored) {}
      });
      win.caption.addEventListener('pointermove', function(e) {
        if (!drag || e.pointerId !== drag.pointer) return;
        var x = drag.left + Math.round((e.clientX - drag.x) * PX.dpr / PX.scale);
        var y = Math.max(PX.captionHeight, drag.top + Math.round((e.clientY - drag.y) * PX.dpr / PX.scale));
        if (x === win.x && y === win.y) return;
        win.x = x;
        win.y = y;
        PX.place(win);
        PX.push([PX.KIND.MOVED, id, x, y, 0, 0, 0, 0, 0]);
      });
      var end = function(e) { if (drag && e.pointerId === drag.pointer) drag = null; };
      win.caption.addEventListener('pointerup', end);
      win.caption.addEventListener('pointercancel', end);
    },

    // The page around the windows: a press there closes an open menu, as a
    // click beside a desktop's menu does.
    startPage: function() {
      PX.desktop = document.getElementById('desktop') || document.body;
      PX.dpr = window.devicePixelRatio || 1;
      document.addEventListener('keydown', function(e) { PX.onKey(e, true); });
      document.addEventListener('keyup', function(e) { PX.onKey(e, false); });
      document.addEventListener('pointerdown', function(e) {
        var r = PX.desktop.getBoundingClientRect();
        PX.push([PX.KIND.DESKTOPDOWN, 0, PX.toProgram(e.clientX - r.left), PX.toProgram(e.clientY - r.top),
                 PX.coreButton(e.button), PX.modKeys(e), 0, 0, 0]);
      });
      window.addEventListener('resize', function() { PX.screen = null; });
      window.addEventListener('blur', function() { PX.push([PX.KIND.BLUR, 0, 0, 0, 0, 0, 0, 0, 0]); });
      // A closed tab sends no close message: the settings are saved whenever the
      // page is hidden, and stored before the handler returns (see storeNow).
      var hidden = function() {
        PX.leaving = true;
        PX.push([PX.KIND.HIDDEN, 0, 0, 0, 0, 0, 0, 0, 0]);
        PX.leaving = false;
      };
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') hidden();
      });
      window.addEventListener('pagehide', hidden);
    },

    leaving: false,  // the page is being hidden or left: saves are stored at once

    // Puts every file of the data directory into IndexedDB in one transaction
    // asked to commit now, all within the current event: a page that is being
    // left may not live to see the callbacks of FS.syncfs, which reads the
    // database first. False when there is no open database to write to.
    storeNow: function() {
      var dir = FS.cwd();
      var db = typeof IDBFS !== 'undefined' ? IDBFS.dbs[dir] : null;
      if (!db) return false;
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        FS.readdir(dir).forEach(function(name) {
          var path = dir + '/' + name;
          var stat = FS.stat(path);
          if (!FS.isFile(stat.mode)) return;
          store.put({'timestamp': stat.mtime, 'mode': stat.mode, 'contents': FS.readFile(path)}, path);
        });
        if (transaction.commit) transaction.commit();
        return true;
      } catch (e) {
        console.warn('pixelsifter: the files could not be stored', e);
        return false;
      }
    },

    screen: null,

    measureScreen: function() {
      var w = PX.desktop.clientWidth || window.innerWidth;
      var h = Math.max(PX.desktop.clientHeight, window.innerHeight - PX.desktop.getBoundingClientRect().top);
      PX.screen = [PX.toProgram(w), PX.toProgram(h)];
    },

    // Where a window's frame stands on the page, in CSS pixels: the program's
    // screen is the page's desktop element, device pixel for device pixel.
    // Only what changed is written: each write makes the browser work out the
    // page's styles again.
    place: function(win) {
      var s = PX.scale / PX.dpr;
      var caption = win.captioned ? PX.captionHeight : 0;
      win.frame.style.left = (win.x * s) + 'px';
      win.frame.style.top = ((win.y - caption) * s) + 'px';
      if (win.styledAt !== s) {
        win.styledAt = s;
        win.caption.style.display = win.captioned ? 'flex' : 'none';
        win.caption.style.height = (caption * s) + 'px';
        win.caption.style.fontSize = (11 * s) + 'px';
        win.close.style.display = win.closeBox ? 'block' : 'none';
        win.close.style.width = win.close.style.height = ((caption - 4) * s) + 'px';
        win.close.style.fontSize = (10 * s) + 'px';
      }
      // The view shows the window's part of its canvas, which only ever grows:
      // a new game that changes the window's size costs no new canvas.
      var view = win.width + 'x' + win.height;
      if (win.viewed !== view) {
        win.viewed = view;
        win.view.style.width = (win.width / PX.dpr) + 'px';
        win.view.style.height = (win.height / PX.dpr) + 'px';
      }
      var canvas = win.canvas.width + 'x' + win.canvas.height;
      if (win.sized !== canvas) {
        win.sized = canvas;
        win.canvas.style.width = (win.canvas.width / PX.dpr) + 'px';
        win.canvas.style.height = (win.canvas.height / PX.dpr) + 'px';
      }
    },
  },

  px_web_start__deps: ['$PX'],
  px_web_start: function() {
    PX.startPage();
    // Whole device pixels per program pixel: crisp at any ratio.
    PX.scale = Math.max(1, Math.round(PX.dpr));
    return PX.scale;
  },

  // The largest whole scale, not above `wanted`, at which `width` program pixels
  // fit across the page.
  px_web_fitting_scale__deps: ['$PX'],
  px_web_fitting_scale: function(wanted, width) {
    var across = Math.floor((PX.desktop.clientWidth || window.innerWidth) * PX.dpr);
    var scale = wanted;
    while (scale > 1 && width * scale > across) scale--;
    PX.scale = scale;
    return scale;
  },

  // The 3x glyph table pre.js fetched (the page needs it only at that scale).
  px_web_glyphs3_size: function() {
    var table = Module['pixelsifterGlyphs3'];
    return table ? table.length : 0;
  },

  px_web_glyphs3_copy: function(to) {
    HEAPU8.set(Module['pixelsifterGlyphs3'], to);
    delete Module['pixelsifterGlyphs3'];
  },

  // The page's size in program pixels, measured when the page starts and when it
  // is resized (measuring makes the browser lay the page out).
  px_web_screen__deps: ['$PX'],
  px_web_screen: function(size) {
    if (!PX.screen) PX.measureScreen();
    HEAP32[size >> 2] = PX.screen[0];
    HEAP32[(size >> 2) + 1] = PX.screen[1];
  },

  px_web_create__deps: ['$PX'],
  px_web_create: function(id, captioned, closeBox, title) {
    var frame = document.createElement('div');
    frame.className = 'window';
    frame.style.display = 'none';
    var caption = document.createElement('div');
    caption.className = 'caption';
    var text = document.createElement('span');
    text.className = 'title';
    text.textContent = UTF8ToString(title);
    var close = document.createElement('button');
    close.className = 'close';
    close.setAttribute('aria-label', 'Close');
    close.tabIndex = -1;
    caption.appendChild(text);
    caption.appendChild(close);
    var view = document.createElement('div');
    view.className = 'view';
    var canvas = document.createElement('canvas');
    canvas.width = canvas.height = 1;
    view.appendChild(canvas);
    frame.appendChild(caption);
    frame.appendChild(view);
    PX.desktop.appendChild(frame);
    var win = {frame: frame, caption: caption, title: text, close: close, view: view, canvas: canvas,
               context: canvas.getContext('2d', {alpha: false}), captioned: !!captioned, closeBox: !!closeBox,
               x: 0, y: 0, width: 1, height: 1};
    frame.dataset.window = String(id);
    // A window without a caption (a menu) draws its own border.
    if (!captioned) frame.classList.add('bare');
    PX.windows[id] = win;
    PX.listen(id, win);
  },

  px_web_destroy__deps: ['$PX'],
  px_web_destroy: function(id) {
    var win = PX.windows[id];
    if (!win) return;
    if (PX.touch && PX.touch.win === win) PX.endTouch();
    win.frame.remove();
    delete PX.windows[id];
  },

  px_web_show__deps: ['$PX'],
  px_web_show: function(id, shown) {
    var win = PX.windows[id];
    if (win) win.frame.style.display = shown ? 'block' : 'none';
  },

  px_web_place__deps: ['$PX'],
  px_web_place: function(id, x, y, deviceWidth, deviceHeight) {
    var win = PX.windows[id];
    if (!win) return;
    if (win.x === x && win.y === y && win.width === deviceWidth && win.height === deviceHeight &&
        win.placedAt === PX.scale) {
      return;
    }
    win.placedAt = PX.scale;
    win.x = x;
    win.y = y;
    win.width = deviceWidth;
    win.height = deviceHeight;
    win.frame.dataset.width = String(deviceWidth);
    win.frame.dataset.height = String(deviceHeight);
    if (win.canvas.width < deviceWidth || win.canvas.height < deviceHeight) {
      win.canvas.width = Math.max(win.canvas.width, deviceWidth);
      win.canvas.height = Math.max(win.canvas.height, deviceHeight);
    }
    PX.place(win);
  },

  px_web_title__deps: ['$PX'],
  px_web_title: function(id, title) {
    var win = PX.windows[id];
    if (win) win.title.textContent = UTF8ToString(title);
  },

  // Puts a window over the others; `active`: it is also the active window (its
  // caption lit, every other one's dimmed).
  px_web_raise__deps: ['$PX'],
  px_web_raise: function(id, active) {
    var win = PX.windows[id];
    if (!win) return;
    win.frame.style.zIndex = String(++PX.zTop);
    if (!active) return;
    for (var other in PX.windows) PX.windows[other].frame.classList.toggle('active', +other === id);
  },

  // Puts a rectangle of R, G, B, A bytes (made by the backend) on the window's canvas.
  px_web_present__deps: ['$PX'],
  px_web_present: function(id, rgba, x, y, width, height) {
    var win = PX.windows[id];
    if (!win || width <= 0 || height <= 0) return;
    // When the page first showed the game, and last showed a change (for the benchmarks).
    var now = performance.now();
    if (!Module['firstFrameAt']) Module['firstFrameAt'] = now;
    Module['lastPresentAt'] = now;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    win.context.putImageData(new ImageData(bytes, width, height), x, y);
  },

  // The program has ended (its main window closed): the page says so.
  px_web_ended__deps: ['$PX'],
  px_web_ended: function() {
    var note = document.createElement('div');
    note.id = 'status';
    note.textContent = 'Pixelsifter has ended. ';
    var again = document.createElement('a');
    again.href = window.location.href;
    again.textContent = 'Play again';
    note.appendChild(again);
    PX.desktop.appendChild(note);
  },

  px_web_pending__deps: ['$PX'],
  px_web_pending: function() {
    return PX.events.length;
  },

  // Moves up to `most` queued events into `records` (9 ints each); returns how many.
  px_web_take__deps: ['$PX'],
  px_web_take: function(records, most) {
    var n = Math.min(most, PX.events.length);
    for (var i = 0; i < n; i++) {
      var record = PX.events[i];
      for (var k = 0; k < 9; k++) HEAP32[(records >> 2) + i * 9 + k] = record[k];
    }
    PX.events.splice(0, n);
    return n;
  },

  // Sleeps until the next event, or `timeoutMs` (-1: no limit).
  px_web_wait__deps: ['$PX'],
  px_web_wait: function(timeoutMs) {
    if (!PX.rewinding()) PX.givesBack();
    return Asyncify.handleSleep(function(wakeUp) {
      if (PX.events.length > 0) {
        PX.resumedAt = performance.now();
        PX.clockReads = 0;
        wakeUp(0);
        return;
      }
      PX.wake = wakeUp;
      if (timeoutMs >= 0) PX.timer = setTimeout(function() { PX.timer = null; PX.wakeUp(); }, timeoutMs);
    });
  },

  // Gives the browser a turn (input, painting) in the middle of a long
  // computation and comes back at once: a message to ourselves, without the
  // few milliseconds a timer of 0 would wait.
  px_web_yield__deps: ['$PX'],
  px_web_yield: function() {
    if (!PX.rewinding()) PX.givesBack();
    return Asyncify.handleSleep(function(wakeUp) {
      if (!PX.turn) PX.turn = new MessageChannel();
      PX.turn.port1.onmessage = function() {
        PX.resumedAt = performance.now();
        PX.clockReads = 0;
        wakeUp(0);
      };
      PX.turn.port2.postMessage(0);
    });
  },

  // Opens an address in a new tab; false when the browser refused (a popup blocker).
  px_web_open__deps: ['$PX'],
  px_web_open: function(url) {
    var opened = window.open(UTF8ToString(url), '_blank');
    if (opened) {
      try { opened.opener = null; } catch (ignored) {}
    }
    return opened ? 1 : 0;
  },

  px_web_origin: function(buffer, size) {
    stringToUTF8(window.location.origin, buffer, size);
  },

  px_web_page_base: function(buffer, size) {
    stringToUTF8(new URL('.', window.location.href).href, buffer, size);
  },

  // Writes the data directory to IndexedDB and waits until it is stored. 0 when
  // it was, or when the directory is not kept there (node's own files, or a
  // browser that refused IndexedDB at start: the page said so then); 1 when the
  // browser refused the write.
  px_web_sync_files__deps: ['$FS', '$PX'],
  px_web_sync_files: function() {
    var mount = null;
    if (!PX.rewinding()) {
      if (typeof IDBFS === 'undefined' || !Module['pixelsifterStorage']) return 0;
      mount = FS.lookupPath(FS.cwd()).node.mount;
      if (!mount || mount.type !== IDBFS) return 0;
      if (PX.leaving) return PX.storeNow() ? 0 : 1;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      IDBFS.syncfs(mount, false, function(error) { wakeUp(error ? 1 : 0); });
    });
  },
};

// An fsync. Emscripten's own stores the whole mounted directory in IndexedDB at
// every fsync and sleeps until it is done: twice per save, the first time with
// the temporary file, and fatal in a page that is being left (the sleep never
// ends). The saves store the directory once, after the rename, through
// px_web_sync_files, which counts as their fsync.
LibraryPixelsifterWeb['fd_sync__sig'] = 'ii';
LibraryPixelsifterWeb['fd_sync'] = function(fd) {
  return 0;
};

// The clock (clock_gettime, so GetTickCount). The window layer reads it at
// every look at the message queue, and a new game looks thousands of times:
// each reading is a call out to the page. Readings within a stretch of 32 give
// the same time, a few microseconds apart at most; the first after the program
// resumes is always fresh (see PX.wakeUp).
LibraryPixelsifterWeb['emscripten_get_now__deps'] = ['$PX'];
LibraryPixelsifterWeb['emscripten_get_now'] = function() {
  if (PX.clockReads-- > 0) return PX.clockNow;
  PX.clockReads = 31;
  PX.clockNow = performance.now();
  return PX.clockNow;
};

autoAddDeps(LibraryPixelsifterWeb, '$PX');
mergeInto(LibraryManager.library, LibraryPixelsifterWeb);
