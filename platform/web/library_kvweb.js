// library_kvweb -- the few things the game asks of the page that Emscripten's
// own interfaces do not give.
mergeInto(LibraryManager.library, {
  // The page has the keyboard: focused and not hidden behind another tab.
  kvweb_page_focused: function () {
    return document.hasFocus() && document.visibilityState === 'visible' ? 1 : 0;
  },

  // The game has closed its window: the window goes, and the page says so
  // in one line.
  kvweb_game_ended: function () {
    if (Module['canvas']) Module['canvas'].hidden = true;
    var Line = document.getElementById('ended');
    if (Line) Line.hidden = false;
    document.title = document.title + ' (ended)';
  },

  // The audio output: one AudioContext per open device, with a script node
  // that pulls the device's samples, 512 at a time, on the page's thread.
  $KvAudio: {
    Contexts: {},
    Next: 1,
    // The events that count as the player using the page, which browsers
    // wait for before a context may sound.
    Gestures: ['keydown', 'mousedown', 'pointerdown', 'touchend', 'click'],
  },

  // The context's id, or 0 when the page has no Web Audio or not at this
  // rate (a browser that ignores the rate asked for counts as refusing it).
  kvweb_audio_open__deps: ['$KvAudio'],
  kvweb_audio_open: function (Rate, Device) {
    var Kind = typeof AudioContext !== 'undefined' ? AudioContext
             : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Kind) return 0;
    var Context;
    try {
      Context = new Kind({ sampleRate: Rate });
    } catch (E) {
      return 0;
    }
    var Node = null;
    try {
      if (Context.sampleRate === Rate) Node = Context.createScriptProcessor(512, 0, 1);
    } catch (E) {
      Node = null;
    }
    if (!Node) {
      Context.close();
      return 0;
    }
    Node.onaudioprocess = function (Event) {
      var Out = Event.outputBuffer.getChannelData(0);
      for (var Done = 0; Done < Out.length;) {
        var Count = Math.min(512, Out.length - Done);
        var From = _kvweb_audio_pull(Device, Count) >> 2;
        Out.set(HEAPF32.subarray(From, From + Count), Done);
        Done += Count;
      }
    };
    Node.connect(Context.destination);
    // Suspended until the player first presses a key or clicks; any later
    // gesture wakes a context the browser has stopped meanwhile.
    var Start = function () {
      if (Context.state !== 'running' && Context.state !== 'closed') Context.resume();
    };
    if (typeof addEventListener === 'function') {
      KvAudio.Gestures.forEach(function (Type) { addEventListener(Type, Start, true); });
    }
    var Id = KvAudio.Next++;
    KvAudio.Contexts[Id] = { Context: Context, Node: Node, Start: Start };
    return Id;
  },

  // No pull comes after this returns.
  kvweb_audio_close__deps: ['$KvAudio'],
  kvweb_audio_close: function (Id) {
    var Entry = KvAudio.Contexts[Id];
    if (!Entry) return;
    delete KvAudio.Contexts[Id];
    if (typeof removeEventListener === 'function') {
      KvAudio.Gestures.forEach(function (Type) { removeEventListener(Type, Entry.Start, true); });
    }
    Entry.Node.onaudioprocess = null;
    Entry.Node.disconnect();
    Entry.Context.close();
  },

  // The main window: the page's canvas (Module.canvas), laid over the
  // viewport by the page's style. Its box in device pixels comes exactly
  // from a ResizeObserver where the browser measures in device pixels, and
  // otherwise from the box in CSS pixels times the pixel ratio.
  $KvScreen: { Canvas: null, Observer: null, Width: -1, Height: -1, Context: null, Image: null },

  $KvScreenCanvas__deps: ['$KvScreen'],
  $KvScreenCanvas: function () {
    var Canvas = typeof Module !== 'undefined' ? Module['canvas'] : null;
    if (Canvas !== KvScreen.Canvas) {
      if (KvScreen.Observer) KvScreen.Observer.disconnect();
      KvScreen.Canvas = Canvas || null;
      KvScreen.Observer = null;
      KvScreen.Width = KvScreen.Height = -1;
      KvScreen.Context = null;
      KvScreen.Image = null;
      if (Canvas && typeof ResizeObserver !== 'undefined') {
        try {
          var Observer = new ResizeObserver(function (Entries) {
            var Box = Entries[Entries.length - 1].devicePixelContentBoxSize;
            if (!Box || !Box.length) return;
            KvScreen.Width = Box[0].inlineSize;
            KvScreen.Height = Box[0].blockSize;
          });
          Observer.observe(Canvas, { box: 'device-pixel-content-box' });
          KvScreen.Observer = Observer;
        } catch (E) {
          KvScreen.Observer = null;  // not measured in device pixels here
        }
      }
    }
    return KvScreen.Canvas;
  },

  kvweb_canvas_size__deps: ['$KvScreen', '$KvScreenCanvas'],
  kvweb_canvas_size: function (Width, Height) {
    var Canvas = KvScreenCanvas();
    var W = 0, H = 0;
    if (Canvas && KvScreen.Width >= 0) {
      W = KvScreen.Width;
      H = KvScreen.Height;
    } else if (Canvas) {
      var Ratio = typeof devicePixelRatio === 'number' && devicePixelRatio > 0 ? devicePixelRatio : 1;
      W = Math.round(Canvas.clientWidth * Ratio);
      H = Math.round(Canvas.clientHeight * Ratio);
    }
    HEAP32[Width >> 2] = W;
    HEAP32[Height >> 2] = H;
  },

  // One transfer of a picture of four bytes a pixel, held in the module's
  // memory, into the canvas, which takes its size. The page's view of the
  // picture is kept while it stays where it is (memory that grows moves it).
  kvweb_canvas_put__deps: ['$KvScreen', '$KvScreenCanvas'],
  kvweb_canvas_put: function (Rgba, Width, Height) {
    var Canvas = KvScreenCanvas();
    if (!Canvas) return 0;
    if (Canvas.width !== Width) Canvas.width = Width;
    if (Canvas.height !== Height) Canvas.height = Height;
    if (!KvScreen.Context) KvScreen.Context = Canvas.getContext('2d', { alpha: false });
    if (!KvScreen.Context) return 0;
    var Image = KvScreen.Image;
    if (!Image || Image.width !== Width || Image.height !== Height ||
        Image.data.buffer !== HEAPU8.buffer || Image.data.byteOffset !== Rgba) {
      Image = KvScreen.Image =
          new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Rgba, Width * Height * 4), Width, Height);
    }
    KvScreen.Context.putImageData(Image, 0, 0);
    return 1;
  },
});
