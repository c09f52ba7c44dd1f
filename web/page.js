// The page around the game: checks for WebGL 2, shows the loading bar while the program and
// the packed assets download, starts the game, goes full screen on the first tap where the
// browser offers it, and hands the game's state to whoever drives the page:
//   window.beatskate.ready     true once the first frame is drawn
//   window.beatskate.state()   the game's state (frames, screen, level, runSeconds, songSeconds,
//                              score, x, sway)
//   window.beatskate.pixels()  a promise of a summary of the next frame's pixels
//                              ({width, height, colours, centre: [r, g, b]})
//   window.beatskate.startMs   milliseconds from the page's start to the first frame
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

  function progress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    // The packed assets report "Downloading data... (done/total)" as they come.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress(Number(m[1]) / Number(m[2]));
    },
    onFirstFrame: function () {
      progress(1);
      loading.classList.add('done');
      window.beatskate.startMs = performance.now();
      window.beatskate.ready = true;
    },
    onAbort: function (what) {
      say('Beatskate stopped: ' + what);
    }
  };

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
  load('beatskate.data.js', function () { load('beatskate.js'); });
})();
