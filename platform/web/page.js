// page.js -- the page's own script: the module's canvas, the lines the page
// shows when the game cannot start, whether this is a touch device (learnt
// from the first touch) or the keyboard is in use, and then the game.
// A file of its own, so that the page runs under a policy that allows no
// inline script or style.
'use strict';

var Module = {
  canvas: document.getElementById('screen'),
  // The game could not start (no WebAssembly, the wasm refused): one line
  // in the page rather than a black one.
  onAbort: function (What) {
    KvPageSays('KORVANDEL could not start in this browser (' + What + ').');
  },
};

function KvPageSays(Text) {
  var Line = document.getElementById('message');
  Line.textContent = Text;
  Line.hidden = false;
  if (Module.canvas) Module.canvas.hidden = true;
}

(function () {
  var Root = document.documentElement;
  // The controls show from the first touch on; a key pressed fades them.
  addEventListener('touchstart', function () {
    Root.classList.add('touch');
    Root.classList.remove('keys');
  }, { capture: true, passive: true });
  addEventListener('keydown', function () { Root.classList.add('keys'); }, true);
  // A touch control for full screen only where the browser can give it.
  if (document.fullscreenEnabled) Root.classList.add('can-full-screen');

  // Browsers load no wasm into a page opened from a file.
  if (location.protocol === 'file:') {
    KvPageSays('This page must be served by a web server to run: ./dev.sh serve, ' +
               'or any static web server over its folder.');
    return;
  }
  // ?record: the game played is written down, and offered for download
  // when it ends. ?play=URL: a recording from this site played back.
  var Query = new URLSearchParams(location.search);
  if (Query.has('record')) {
    var Two = function (N) { return (N < 10 ? '0' : '') + N; };
    var Now = new Date();
    var Name = 'korvandel-' + Now.getFullYear() + Two(Now.getMonth() + 1) + Two(Now.getDate()) +
               '-' + Two(Now.getHours()) + Two(Now.getMinutes()) + Two(Now.getSeconds()) + '.kvr';
    Module.arguments = ['--record', '/' + Name];
    Module.kvRecording = Name;
  } else if (Query.has('play')) {
    var From = new URL(Query.get('play'), location.href);
    if (From.origin !== location.origin) {
      KvPageSays('KORVANDEL plays recordings from this site only, not from ' + From.origin + '.');
      return;
    }
    Module.arguments = ['--play', '/play.kvr'];
    // The program starts once the recording is in its files.
    Module.preRun = [function () {
      addRunDependency('kvplay');
      fetch(From.href).then(function (Answer) {
        if (!Answer.ok) throw new Error(Answer.status + ' ' + Answer.statusText);
        return Answer.arrayBuffer();
      }).then(function (Bytes) {
        FS.writeFile('/play.kvr', new Uint8Array(Bytes));
        removeRunDependency('kvplay');
      }).catch(function (Why) {
        KvPageSays('KORVANDEL could not load the recording ' + From.pathname + ' (' + Why.message + ').');
      });
    }];
  }
  var Game = document.createElement('script');
  Game.src = 'korvandel.js';
  Game.onerror = function () { KvPageSays('KORVANDEL could not load its script (korvandel.js).'); };
  document.body.appendChild(Game);
})();
