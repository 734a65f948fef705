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

  // Browsers load no wasm into a page opened from a file.
  if (location.protocol === 'file:') {
    KvPageSays('This page must be served by a web server to run: ./dev.sh serve, ' +
               'or any static web server over its folder.');
    return;
  }
  var Game = document.createElement('script');
  Game.src = 'korvandel.js';
  Game.onerror = function () { KvPageSays('KORVANDEL could not load its script (korvandel.js).'); };
  document.body.appendChild(Game);
})();
