// The page around the game: checks for WebGL 2, shows the loading bar while the program and
// the packed assets download, starts the game, goes full screen on the first tap where the
// browser offers it, and hands the game's state to whoever drives the page:
//   window.beatskate.ready     true once the first frame is drawn
//   window.beatskate.state()   the game's state (frames, screen, level, runSeconds, songSeconds,
//                              score, x, sway)
//   window.beatskate.pixels()  a promise of a summary of the next frame's pixels
//                              ({width, height, colours, centre: [r, g, b]})
//   window.beatskate.startMs   milliseconds from the page's start to the first frame
// It registers the service worker that keeps the page for playing offline (service-worker.js).
// On the song list it shows a song picker, "+ ADD YOUR SONG" and then the difficulty the song is
// laid at (Easy, Normal or Hard, each opening the file choice; Normal until one is
// tapped): the chosen file is
// decoded by the browser (so the page carries no codec), mixed to one channel a few milliseconds
// a frame and handed to the game, which imports it a slice a frame; the stage, and then the new level or the refusal's one sentence, show in a
// line at the foot of the screen (window.beatskate.importLine() reads it).
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');

  function say(text) {
    loading.classList.add('done');
    message.textContent = text;
    message.hidden = false;
  }

  var probe = document.createElement('canvas');
  if (!window.WebAssembly || !probe.getContext('webgl2')) {
    say('Beatskate needs WebGL 2, which this browser does not offer. Try a current Chrome, Firefox or Safari.');
    return;
  }

  window.beatskate = {
    ready: false,
    startMs: null,
    state: function () {
      if (!window.Module || !Module._beatskate_state) return {};
      return JSON.parse(Module.UTF8ToString(Module._beatskate_state()));
    },
    pixels: function () {
      return new Promise(function (resolve) { Module.pixelRequest = resolve; });
    }
  };

  var picker = document.getElementById('picker');
  var pickInput = document.getElementById('songfile');
  var pickLine = document.getElementById('pickline');
  var pickText = document.getElementById('picktext');
  var pickBar = document.getElementById('pickbar');
  var pickFill = document.getElementById('pickfill');
  var importing = false;
  // "+ ADD YOUR SONG" gives way to the three difficulties; the one tapped opens the file
  // choice, and the song picked is laid at it (its word, as the game reads it).
  var pickButton = document.getElementById('pick');
  var choice = document.getElementById('difficulty');
  var difficulty = 'normal';
  function offerChoice(on) {
    pickButton.hidden = on;
    choice.hidden = !on;
  }
  pickButton.addEventListener('click', function () {
    if (!importing) offerChoice(true);
  });
  choice.querySelectorAll('label').forEach(function (label) {
    label.addEventListener('click', function () { difficulty = label.dataset.difficulty; });
  });

  // Places the picker in the interface's own units (a 540 x 960 reference, scaled to fit the
  // canvas): the button (or the difficulties) below the song list's title, the line below its
  // close button.
  function placePicker() {
    var box = Module.canvas.getBoundingClientRect();
    var scale = Math.min(box.width / 540, box.height / 960);
    function place(el, top, height, fontSize) {
      el.style.left = box.left + 'px';
      el.style.width = box.width + 'px';
      el.style.top = (box.top + top * scale) + 'px';
      el.style.height = (height * scale) + 'px';
      el.style.fontSize = (fontSize * scale) + 'px';
    }
    place(picker, 168, 64, 30);
    place(pickLine, 884, 76, 22);
  }

  function tell(text, fraction) {
    pickText.textContent = text;
    pickBar.hidden = fraction === null;
    if (fraction !== null) pickFill.style.width = Math.round(fraction * 100) + '%';
    pickLine.hidden = false;
  }

  function finishPick(text) {
    importing = false;
    picker.classList.remove('busy');
    pickInput.value = '';
    tell(text, null);
  }

  // "My Song (live).mp3" -> "My Song (live)".
  function songName(file) {
    return file.name.replace(/\.[^.]*$/, '') || 'My song';
  }

  function decode(bytes) {
    var Context = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    var context = new Context(1, 1, 44100);
    return new Promise(function (resolve, reject) {
      var p = context.decodeAudioData(bytes, resolve, reject);
      if (p && p.catch) p.catch(reject);
    });
  }

  // Mixes the decoded channels into the room the game makes for them, a few milliseconds of
  // work a frame (a long song's mixdown would otherwise hold the page for tens of them), and
  // then starts the import.
  function handOver(buffer, name, chosen) {
    var count = buffer.length;
    var at = Module._beatskate_import_samples(count);
    if (!at) {
      finishPick('The song is too long to add in this browser.');
      return;
    }
    var channels = [], share = 1 / buffer.numberOfChannels;
    for (var c = 0; c < buffer.numberOfChannels; ++c) channels.push(buffer.getChannelData(c));
    var done = 0;
    var kSlice = 1 << 16, kMsPerFrame = 6;
    function mixSome() {
      var until = performance.now() + kMsPerFrame;
      var room = new Float32Array(Module.HEAPF32.buffer, at, count);  // the heap as it is now (it may grow between frames)
      while (done < count && performance.now() < until) {
        var end = Math.min(count, done + kSlice);
        for (var c = 0; c < channels.length; ++c) {
          var channel = channels[c];
          for (var i = done; i < end; ++i) room[i] += channel[i] * share;
        }
        done = end;
      }
      if (done < count) requestAnimationFrame(mixSome);
      else begin(buffer.sampleRate, name, chosen);
    }
    mixSome();
  }

  function begin(sampleRate, name, chosen) {
    var nameBytes = Module.lengthBytesUTF8(name) + 1;
    var text = Module._malloc(nameBytes);
    Module.stringToUTF8(name, text, nameBytes);
    var word = Module._malloc(Module.lengthBytesUTF8(chosen) + 1);
    Module.stringToUTF8(chosen, word, Module.lengthBytesUTF8(chosen) + 1);
    Module._beatskate_import(sampleRate, text, word);
    Module._free(word);
    Module._free(text);
  }

  pickInput.addEventListener('change', function () {
    var file = pickInput.files && pickInput.files[0];
    if (!file || importing) return;
    importing = true;
    var chosen = difficulty;  // as it was when the file was picked
    offerChoice(false);
    picker.classList.add('busy');
    tell('Reading ' + file.name + '...', 0);
    file.arrayBuffer().then(function (bytes) {
      tell('Decoding ' + file.name + '...', 0);
      return decode(bytes);
    }).then(function (buffer) {
      handOver(buffer, songName(file), chosen);
    }, function () {
      finishPick('The file is not a sound file this browser can read.');
    });
  });

  function progress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }

  // The page's buttons (beatskate.css's "Beatskate Page") take the game's own font from its
  // packed assets, so they look like the game's buttons where the system has no DejaVu Sans,
  // without a second download. The buttons show only on the song list, after the first frame.
  function useGameFont() {
    try {
      var face = new FontFace('Beatskate Page', FS.readFile('/generated/Fonts/DejaVuSans.ttf'));
      document.fonts.add(face);
      face.load().catch(function (e) { console.warn('Beatskate: the buttons keep the system font (' + e + ')'); });
    } catch (e) {
      console.warn('Beatskate: the buttons keep the system font (' + e + ')');
    }
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    // The packed assets report "Downloading data... (done/total)" as they come.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress(Number(m[1]) / Number(m[2]));
    },
    onFirstFrame: function () {
      useGameFont();
      progress(1);
      loading.classList.add('done');
      window.beatskate.startMs = performance.now();
      window.beatskate.ready = true;
    },
    onAbort: function (what) {
      say('Beatskate stopped: ' + what);
    },
    onLoadError: function (why) {
      say('Beatskate could not start: ' + why);
    },
    // The import's stages, as the game runs them.
    onImportStage: function (index, count, name) {
      tell(name.charAt(0).toUpperCase() + name.slice(1) + '... (' + (index + 1) + '/' + count + ')', index / count);
    },
    onImportDone: function (installed, text) {
      finishPick(text);
    }
  };

  // The picker shows on the song list only; the line stays while an import runs.
  setInterval(function () {
    if (!window.beatskate.ready) return;
    var onList = window.beatskate.state().screen === 'GameMusicUI';
    if (onList) placePicker();
    if (!onList && picker.hidden === false) offerChoice(false);  // the list left: the add button again
    picker.hidden = !onList;
    if (!onList && !importing) pickLine.hidden = true;
  }, 200);
  window.beatskate.importLine = function () { return pickLine.hidden ? '' : pickText.textContent; };
  window.beatskate.importing = function () { return importing; };

  // Full screen on the first tap, where the browser offers it; else the page fills the
  // visible viewport as it is.
  function fullScreen() {
    document.removeEventListener('pointerup', fullScreen);
    var root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      var asked = root.requestFullscreen({ navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function () {});
    }
  }
  document.addEventListener('pointerup', fullScreen);

  // The packed assets first (their loader fetches beatskate.data), then the program.
  function load(src, next) {
    var s = document.createElement('script');
    s.src = src;
    s.onload = next || null;
    s.onerror = function () { say('Beatskate could not load ' + src + '.'); };
    document.body.appendChild(s);
  }
  function start() { load('beatskate.data.js', function () { load('beatskate.js'); }); }

  // Offline play: service-worker.js keeps each build whole in a cache of its own and answers
  // the page from it (browsers run it on https and on the local machine only). A newer build
  // it installs in the background takes over once no page of the old one is open, so this page
  // and its program always come from one build.
  if (navigator.serviceWorker && window.isSecureContext)
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  start();
})();
