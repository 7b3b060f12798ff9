// The browser front end's page side: the canvas, the events the program takes
// when it halts, Web Audio, downloads and the file buttons. The program's
// script (NAME.js, built with platform/web/page.cpp) calls in here.
'use strict';

const VistrelWeb = (function () {
  // The modifier bits and event kinds as platform/web/page.h numbers them.
  const MODIFIER = { Shift: 1, Control: 2, Alt: 4, AltGraph: 8, NumLock: 16, CapsLock: 32 };
  const EVENT = {
    keyDown: 0, keyUp: 1, move: 2, buttonDown: 3, buttonUp: 4, wheel: 5, hidden: 6, shown: 7,
  };
  // The browser's mouse buttons as the driver's button bits.
  const BUTTON_BITS = [1, 4, 2];
  // Web Audio plays this far behind the program, so that blocks arrive in time.
  const AUDIO_LATENCY = 0.1;

  let canvas = null;
  let context = null;
  let wake = null;
  let audio = null;
  let audioStart = null;  // context time of emulated time 0
  // A context left running costs the browser CPU even in silence: it is
  // suspended once the last block has played for AUDIO_REST_MS, and resumed
  // by the next one.
  const AUDIO_REST_MS = 2000;
  let audioResting = false;
  let audioRest = null;
  let running = false;
  const events = [];

  function push(event) {
    events.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // Keys typed into the page's own controls stay theirs.
  function forControls(e) {
    return e.metaKey || (e.target instanceof Element && e.target.closest('.controls') !== null);
  }

  function modifiers(e) {
    let bits = 0;
    for (const name in MODIFIER) {
      if (e.getModifierState && e.getModifierState(name)) bits |= MODIFIER[name];
    }
    return bits;
  }

  function restAudioAfter(ms) {
    clearTimeout(audioRest);
    audioRest = setTimeout(function () {
      audioResting = true;
      audio.suspend();
    }, Math.max(0, ms) + AUDIO_REST_MS);
  }

  function unlockAudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      restAudioAfter(0);
    }
    // A context at rest is woken by the next sound, not by every key.
    if (audio.state === 'suspended' && !audioResting) {
      audio.resume();
      restAudioAfter(0);
    }
  }

  function pointerAt(e) {
    const box = canvas.getBoundingClientRect();
    return { x: (e.clientX - box.left) / box.width, y: (e.clientY - box.top) / box.height };
  }

  function listen() {
    window.addEventListener('keydown', function (e) {
      if (!running || forControls(e)) return;
      unlockAudio();
      e.preventDefault();
      push({ kind: EVENT.keyDown, code: e.code, key: e.key, modifiers: modifiers(e) });
    });
    window.addEventListener('keyup', function (e) {
      if (!running || forControls(e)) return;
      e.preventDefault();
      push({ kind: EVENT.keyUp, code: e.code, key: e.key, modifiers: modifiers(e) });
    });
    canvas.addEventListener('mousemove', function (e) {
      push(Object.assign({ kind: EVENT.move }, pointerAt(e)));
    });
    canvas.addEventListener('mousedown', function (e) {
      unlockAudio();
      canvas.focus();
      e.preventDefault();
      push(Object.assign({ kind: EVENT.move }, pointerAt(e)));
      push({ kind: EVENT.buttonDown, button: BUTTON_BITS[e.button] || 0 });
    });
    window.addEventListener('mouseup', function (e) {
      push({ kind: EVENT.buttonUp, button: BUTTON_BITS[e.button] || 0 });
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    canvas.addEventListener('wheel', function (e) {
      e.preventDefault();
      if (e.deltaY !== 0) push({ kind: EVENT.wheel, notches: e.deltaY > 0 ? 1 : -1 });
    }, { passive: false });
  }

  // The program's own switches from the page's address (zandole.html?/C),
  // as they were given on DOS; nothing else of the address reaches it.
  function programSwitches() {
    return location.search.slice(1).split('&').map(function (part) {
      try {
        return decodeURIComponent(part.replace(/\+/g, ' '));
      } catch (e) {
        return '';
      }
    }).filter(function (part) { return part.startsWith('/'); });
  }

  function showNote(text) {
    const note = document.getElementById('ended');
    note.textContent = text;
    note.hidden = false;
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes]));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // The program's directory in the storage, for the file buttons.
  function directory() { return '/home/web/' + VistrelWeb.program; }

  function listFiles() {
    const select = document.getElementById('files');
    if (!select || !window.Module || !Module.FS) return;
    let names = [];
    try {
      names = Module.FS.readdir(directory()).filter(function (name) {
        return Module.FS.isFile(Module.FS.stat(directory() + '/' + name).mode);
      });
    } catch (e) {
      names = [];
    }
    const chosen = select.value;
    select.textContent = '';
    for (const name of names.sort()) {
      const option = document.createElement('option');
      option.value = option.textContent = name;
      select.appendChild(option);
    }
    if (names.includes(chosen)) select.value = chosen;
  }

  function fileButtons() {
    const upload = document.getElementById('upload');
    if (!upload) return;
    const input = document.getElementById('upload-file');
    upload.addEventListener('click', function () { input.click(); });
    input.addEventListener('change', async function () {
      for (const file of input.files) {
        // A plain name in the program's directory, in capitals as DOS gave
        // them; a file there of that name is replaced only when the user says so.
        const name = file.name.replace(/[\/\\\x00-\x1f]/g, '_').toUpperCase();
        if (name === '' || name === '.' || name === '..') continue;
        const path = directory() + '/' + name;
        if (Module.FS.analyzePath(path).exists && !window.confirm('Replace ' + name + '?')) continue;
        Module.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      }
      input.value = '';
      Module.vistrelSaveStorage();
      listFiles();
    });
    const select = document.getElementById('files');
    select.addEventListener('focus', listFiles);
    select.addEventListener('mousedown', listFiles);
    document.getElementById('download').addEventListener('click', function () {
      listFiles();
      if (!select.value) return;
      download(select.value, Module.FS.readFile(directory() + '/' + select.value));
    });
    setInterval(listFiles, 2000);
  }

  // Files the program writes for the user (the calculator's report files)
  // come as downloads once they have stayed unchanged for a moment, so that
  // one still being written is not given out.
  function watchWrittenFiles(suffix) {
    const seen = {};
    let first = true;
    setInterval(function () {
      if (!Module.FS) return;
      let names = [];
      try {
        names = Module.FS.readdir(directory());
      } catch (e) {
        return;
      }
      for (const name of names) {
        if (!name.toUpperCase().endsWith(suffix)) continue;
        const path = directory() + '/' + name;
        const stat = Module.FS.stat(path);
        const stamp = stat.mtime.getTime() + ':' + stat.size;
        const known = seen[name];
        if (first || known === undefined && !running) {
          seen[name] = { stamp: stamp, given: true };
        } else if (known === undefined || known.stamp !== stamp) {
          seen[name] = { stamp: stamp, given: false };
        } else if (!known.given) {
          known.given = true;
          download(name, Module.FS.readFile(path));
        }
      }
      if (running) first = false;
    }, 700);
  }

  return {
    program: '',
    events: events,
    // Loads the program NAME.js onto the page's canvas; files it writes that
    // end in options.downloads are handed to the user.
    start: function (program, options) {
      VistrelWeb.program = program;
      canvas = document.getElementById('screen');
      context = canvas.getContext('2d');
      listen();
      fileButtons();
      if (options && options.downloads) watchWrittenFiles(options.downloads.toUpperCase());
      window.Module = {
        arguments: programSwitches(),
        print: function (text) { console.log(text); },
        printErr: function (text) { console.error(text); },
        onRuntimeInitialized: function () {
          running = true;
          document.getElementById('ended').hidden = true;
          canvas.focus();
        },
        onAbort: function (what) {
          running = false;
          showNote(program + ' stopped: ' + what + '. Reload the page to start it again.');
        },
      };
      // A page put aside holds the program, as a window without the focus does.
      document.addEventListener('visibilitychange', function () {
        const hidden = document.visibilityState === 'hidden';
        if (hidden && Module.vistrelSaveStorage) Module.vistrelSaveStorage();
        if (running) push({ kind: hidden ? EVENT.hidden : EVENT.shown });
      });
      showNote('Loading ' + program + '\u2026');
      const script = document.createElement('script');
      script.src = program + '.js';
      script.onerror = function () { showNote(program + '.js could not be loaded.'); };
      document.body.appendChild(script);
    },
    present: function (rgba, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      canvas.dataset.frames = String(Number(canvas.dataset.frames || 0) + 1);
    },
    showPointer: function (shown) { canvas.style.cursor = shown ? 'default' : 'none'; },
    wait: function (ms) {
      if (events.length > 0) return Promise.resolve();
      return new Promise(function (resolve) {
        const timer = setTimeout(function () {
          wake = null;
          resolve();
        }, ms);
        wake = function () {
          clearTimeout(timer);
          resolve();
        };
      });
    },
    audioReady: function () {
      return audio !== null && (audio.state === 'running' || audioResting);
    },
    play: function (samples, rate, at) {
      const buffer = audio.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
      const now = audio.currentTime;
      // A late block, or one far ahead after a pause, starts the stream anew.
      if (audioStart === null || audioStart + at < now || audioStart + at > now + 1) {
        audioStart = now + AUDIO_LATENCY - at;
      }
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.start(audioStart + at);
      if (audioResting) {
        audioResting = false;
        audio.resume();
      }
      restAudioAfter((audioStart + at + buffer.duration - now) * 1000);
    },
    download: download,
    ended: function (status) {
      running = false;
      showNote(VistrelWeb.program + ' ended' + (status !== 0 ? ' (status ' + status + ')' : '') +
               '. Reload the page to start it again.');
      document.body.dataset.ended = String(status);
    },
  };
})();
