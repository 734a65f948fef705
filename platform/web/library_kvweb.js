// library_kvweb -- the few things the game asks of the page that Emscripten's
// own interfaces do not give.
mergeInto(LibraryManager.library, {
  // The page has the keyboard: focused and not hidden behind another tab.
  kvweb_page_focused: function () {
    return document.hasFocus() && document.visibilityState === 'visible' ? 1 : 0;
  },

  // The game has closed its window: the window goes, and the page says so
  // in one line, which offers another game: Enter, or a click or tap
  // anywhere but on another of the page's links and buttons, starts the
  // program again in place, with no splash screen.
  // A game recorded (?record) is offered in that line as a download.
  $KvEnded: { OnKey: null, OnClick: null },
  kvweb_game_ended__deps: ['$KvEnded', '$FS'],
  kvweb_game_ended: function () {
    if (Module['canvas']) Module['canvas'].hidden = true;
    var Line = document.getElementById('ended');
    if (Line) Line.hidden = false;
    var Name = Module['kvRecording'];
    if (Name && Line) {
      Module['kvRecording'] = null;  // a game played again is not recorded
      var Bytes = null;
      try {
        Bytes = FS.readFile('/' + Name);
      } catch (e) {
      }
      if (Bytes) {
        var Link = document.createElement('a');
        Link.id = 'recording';
        Link.download = Name;
        Link.href = URL.createObjectURL(new Blob([Bytes], { type: 'text/plain' }));
        Link.textContent = 'Download the recording (' + Name + ').';
        Line.appendChild(document.createTextNode(' '));
        Line.appendChild(Link);
      }
    }
    document.title = document.title + ' (ended)';
    var Again = function () {
      removeEventListener('keydown', KvEnded.OnKey, true);
      removeEventListener('click', KvEnded.OnClick, true);
      KvEnded.OnKey = KvEnded.OnClick = null;
      if (Line) Line.hidden = true;
      _kvweb_new_application();
      // As the page ran it first: with the program's name as its argument.
      callMain([]);
    };
    KvEnded.OnKey = function (E) {
      if (E.key !== 'Enter' || E.repeat || E.altKey || E.ctrlKey || E.metaKey) return;
      E.preventDefault();
      Again();
    };
    KvEnded.OnClick = function (E) {
      var On = E.target && E.target.closest ? E.target : null;
      if (On && On.closest('a, button, input, select, textarea, label')) return;
      Again();
    };
    addEventListener('keydown', KvEnded.OnKey, true);
    addEventListener('click', KvEnded.OnClick, true);
  },

  // The main window appears, with the keyboard.
  kvweb_canvas_show: function () {
    var Canvas = Module['canvas'];
    if (!Canvas) return;
    Canvas.hidden = false;
    if (Canvas.focus) Canvas.focus();
  },

  // The page over the whole screen (the canvas fills it as it fills the
  // viewport, the touch controls stay over it), or back. The browser allows
  // it within a moment of a key, a click or a touch that has lifted, and
  // may still say no. A touch control holds its key from the moment the
  // finger lands, too early: the request then waits for the finger to lift.
  $KvFullScreen: { OnLift: null },
  kvweb_fullscreen__deps: ['$KvFullScreen'],
  kvweb_fullscreen: function (On) {
    if (typeof document === 'undefined') return;
    var Page = document.documentElement;
    var Quiet = function (Promise) { if (Promise && Promise.catch) Promise.catch(function () {}); };
    if (KvFullScreen.OnLift) {
      removeEventListener('touchend', KvFullScreen.OnLift, true);
      KvFullScreen.OnLift = null;
    }
    if (On) {
      if (document.fullscreenElement || !Page.requestFullscreen) return;
      var Ask = function () { Quiet(Page.requestFullscreen({ navigationUI: 'hide' })); };
      var Allowed = typeof navigator === 'undefined' || !navigator.userActivation ||
                    navigator.userActivation.isActive;
      if (Allowed) return Ask();
      KvFullScreen.OnLift = function () {
        removeEventListener('touchend', KvFullScreen.OnLift, true);
        KvFullScreen.OnLift = null;
        if (!document.fullscreenElement) Ask();
      };
      addEventListener('touchend', KvFullScreen.OnLift, true);
    } else if (document.fullscreenElement && document.exitFullscreen) {
      Quiet(document.exitFullscreen());
    }
  },

  kvweb_is_fullscreen: function () {
    return typeof document !== 'undefined' && document.fullscreenElement ? 1 : 0;
  },

  // The page's gamepads in their standard mapping, as one: the buttons in
  // the game's order (south, east, west, north, back, guide, start, up,
  // down, left, right) as bits, the first pad's left stick into Axes.
  kvweb_gamepad: function (Axes) {
    HEAPF64[Axes >> 3] = 0;
    HEAPF64[(Axes >> 3) + 1] = 0;
    if (typeof navigator === 'undefined' || !navigator.getGamepads) return 0;
    var Pads = navigator.getGamepads() || [];
    var Order = [0, 1, 2, 3, 8, 16, 9, 12, 13, 14, 15];
    var Bits = 0, Stick = false;
    for (var I = 0; I < Pads.length; ++I) {
      var Pad = Pads[I];
      if (!Pad || !Pad.connected || Pad.mapping !== 'standard') continue;
      for (var B = 0; B < Order.length; ++B) {
        var Button = Pad.buttons[Order[B]];
        if (Button && Button.pressed) Bits |= 1 << B;
      }
      if (!Stick && Pad.axes.length >= 2) {
        HEAPF64[Axes >> 3] = Pad.axes[0];
        HEAPF64[(Axes >> 3) + 1] = Pad.axes[1];
        Stick = true;
      }
    }
    return Bits;
  },

  kvweb_set_title: function (Title) {
    if (typeof document !== 'undefined') document.title = UTF8ToString(Title);
  },

  // The program icon as the page's favicon.
  kvweb_set_icon: function (Rgba, Width, Height) {
    if (typeof document === 'undefined' || !document.head) return;
    var Canvas = document.createElement('canvas');
    Canvas.width = Width;
    Canvas.height = Height;
    var Context = Canvas.getContext('2d');
    if (!Context) return;
    Context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.slice(Rgba, Rgba + Width * Height * 4).buffer), Width, Height), 0, 0);
    var Link = document.querySelector('link[rel="icon"]');
    if (!Link) {
      Link = document.createElement('link');
      Link.rel = 'icon';
      document.head.appendChild(Link);
    }
    Link.href = Canvas.toDataURL('image/png');
  },

  // PNG decoding by the browser, waited for (the program is built with
  // Asyncify for it). The pixels go into memory of the module's own, which
  // the caller frees.
  kvweb_png_decode__deps: ['malloc'],
  kvweb_png_decode: function (Data, Size, Width, Height, Error, ErrorSize) {
    var Fail = function (Message) {
      stringToUTF8(Message, Error, ErrorSize);
      return 0;
    };
    if (typeof Asyncify === 'undefined') return Fail('pictures are decoded only in the page');
    if (typeof createImageBitmap !== 'function' || typeof document === 'undefined') {
      return Fail('this page has no picture decoder');
    }
    var Bytes = HEAPU8.slice(Data, Data + Size);
    return Asyncify.handleSleep(function (WakeUp) {
      createImageBitmap(new Blob([Bytes], { type: 'image/png' }),
                        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
        .then(function (Bitmap) {
          var Canvas = document.createElement('canvas');
          Canvas.width = Bitmap.width;
          Canvas.height = Bitmap.height;
          var Context = Canvas.getContext('2d');
          Context.drawImage(Bitmap, 0, 0);
          var Pixels = Context.getImageData(0, 0, Canvas.width, Canvas.height).data;
          var To = _malloc(Pixels.length);
          if (!To) {
            WakeUp(Fail('no memory for the picture'));
            return;
          }
          HEAPU8.set(Pixels, To);
          HEAP32[Width >> 2] = Canvas.width;
          HEAP32[Height >> 2] = Canvas.height;
          WakeUp(To);
        }, function (Reason) {
          WakeUp(Fail('the browser cannot read it (' + Reason + ')'));
        });
    });
  },

  // The splash screen: a box of the window's size in CSS pixels, or as much
  // of it as the viewport holds with its shape kept, centred, drawn in
  // device pixels, and the queue of its keys and clicks (at the window's
  // own coordinates).
  $KvSplash: { Box: null, Events: [], OnKey: null, OnResize: null },

  kvweb_splash_show__deps: ['$KvSplash'],
  kvweb_splash_show: function (Width, Height, Color, Rgba, PictureWidth, PictureHeight, PlaceLeft,
                               PlaceTop, PlaceWidth, PlaceHeight, Text, Font, Size, Bold,
                               TextColor, Alignment, Left, Top, BoxWidth, BoxHeight) {
    var Css = function (C) { return 'rgb(' + (C & 255) + ',' + ((C >> 8) & 255) + ',' + ((C >> 16) & 255) + ')'; };
    var Ratio = typeof devicePixelRatio === 'number' && devicePixelRatio > 0 ? devicePixelRatio : 1;
    var Box = document.createElement('canvas');
    Box.id = 'splash';
    var Fit = function () {
      var Scale = Math.min(1, innerWidth / Width, innerHeight / Height);
      Box.style.width = Width * Scale + 'px';
      Box.style.height = Height * Scale + 'px';
      return Scale;
    };
    var Scale = Fit();
    Box.width = Math.max(1, Math.round(Width * Scale * Ratio));
    Box.height = Math.max(1, Math.round(Height * Scale * Ratio));
    var G = Box.getContext('2d');
    G.fillStyle = Css(Color);
    G.fillRect(0, 0, Box.width, Box.height);
    G.scale(Box.width / Width, Box.height / Height);
    if (Rgba && PictureWidth > 0 && PictureHeight > 0) {
      var Picture = document.createElement('canvas');
      Picture.width = PictureWidth;
      Picture.height = PictureHeight;
      Picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(
        HEAPU8.slice(Rgba, Rgba + PictureWidth * PictureHeight * 4).buffer), PictureWidth,
        PictureHeight), 0, 0);
      G.imageSmoothingEnabled = true;
      G.imageSmoothingQuality = 'high';
      G.drawImage(Picture, PlaceLeft, PlaceTop, PlaceWidth, PlaceHeight);
    }
    var Line = UTF8ToString(Text);
    if (Line) {
      G.save();
      G.beginPath();
      G.rect(Left, Top, BoxWidth, BoxHeight);
      G.clip();
      // Points at 96 pixels an inch; the browser's nearest sans-serif where
      // the family is not installed.
      G.font = (Bold ? 'bold ' : '') + (Size * 96 / 72) + 'px "' + UTF8ToString(Font) +
               '", "Open Sans", "DejaVu Sans", Arial, sans-serif';
      G.fillStyle = Css(TextColor);
      G.textBaseline = 'top';
      G.textAlign = ['left', 'right', 'center'][Alignment] || 'left';
      var X = Alignment === 2 ? Left + BoxWidth / 2 : Alignment === 1 ? Left + BoxWidth : Left;
      G.fillText(Line, X, Top);
      G.restore();
    }
    KvSplash.Events = [];
    Box.addEventListener('click', function (E) {
      var Shown = Box.getBoundingClientRect();
      KvSplash.Events.push({ Type: 2, X: Math.floor(E.offsetX * Width / Shown.width),
                             Y: Math.floor(E.offsetY * Height / Shown.height) });
    });
    KvSplash.OnResize = Fit;
    addEventListener('resize', Fit);
    // Every key the window sees; those a page would act on stay here.
    KvSplash.OnKey = function (E) {
      KvSplash.Events.push({ Type: 1, Key: E.key, Code: E.code });
      if (!E.altKey && !E.metaKey) E.preventDefault();
    };
    addEventListener('keydown', KvSplash.OnKey, true);
    document.body.appendChild(Box);
    KvSplash.Box = Box;
  },

  kvweb_splash_event__deps: ['$KvSplash'],
  kvweb_splash_event: function (Key, Code, Size, X, Y) {
    var E = KvSplash.Events.shift();
    if (!E) return 0;
    if (E.Type === 1) {
      stringToUTF8(E.Key || '', Key, Size);
      stringToUTF8(E.Code || '', Code, Size);
    } else {
      HEAP32[X >> 2] = E.X;
      HEAP32[Y >> 2] = E.Y;
    }
    return E.Type;
  },

  kvweb_splash_hide__deps: ['$KvSplash'],
  kvweb_splash_hide: function () {
    if (KvSplash.OnKey) removeEventListener('keydown', KvSplash.OnKey, true);
    if (KvSplash.OnResize) removeEventListener('resize', KvSplash.OnResize);
    if (KvSplash.Box) KvSplash.Box.remove();
    KvSplash.Box = null;
    KvSplash.OnKey = null;
    KvSplash.OnResize = null;
    KvSplash.Events = [];
  },

  // The audio output: one AudioContext per open device, with a script node
  // that pulls the device's samples, 512 at a time, on the page's thread.
  // A hidden page gets no frames, and goes quiet as well: its context is
  // suspended while it is hidden and resumed when it shows again.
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
    var Entry = { Context: Context, Node: Node, Start: Start, Hushed: false, OnVisibility: null };
    if (typeof document !== 'undefined' && document.addEventListener) {
      Entry.OnVisibility = function () {
        if (document.visibilityState === 'hidden') {
          if (Context.state === 'running') {
            Entry.Hushed = true;
            Context.suspend();
          }
        } else if (Entry.Hushed) {
          Entry.Hushed = false;
          Context.resume();
        }
      };
      document.addEventListener('visibilitychange', Entry.OnVisibility);
    }
    var Id = KvAudio.Next++;
    KvAudio.Contexts[Id] = Entry;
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
    if (Entry.OnVisibility) document.removeEventListener('visibilitychange', Entry.OnVisibility);
    Entry.Node.onaudioprocess = null;
    Entry.Node.disconnect();
    Entry.Context.close();
  },

  // The touch controls: the page's elements with a data-key (the code of
  // the key they stand for, as a keyboard event names it) and the
  // direction pad (data-pad), whose keys follow the finger's direction from
  // its centre: within 60 degrees of an axis, so that between two axes both
  // hold, and none in the middle. Every finger on the page counts, so two
  // controls can be held at once, and a finger that slides off a control
  // lets it go. Only touches on a control are kept from the page (no
  // mouse events, clicks or menus follow them); the rest, on the splash
  // screen or the closing line, tap as they would.
  $KvTouch: { Host: 0, Held: {}, Lit: [], Codes: {}, Listener: null },

  $KvTouchAt__deps: ['$KvTouch'],
  $KvTouchAt: function (X, Y, Keys, Lit) {
    var At = document.elementFromPoint(X, Y);
    var Control = At && At.closest ? At.closest('[data-key], [data-pad]') : null;
    if (!Control) return false;
    if (Control.hasAttribute('data-key')) {
      Keys[Control.getAttribute('data-key')] = true;
      Lit.push(Control);
      return true;
    }
    var Box = Control.getBoundingClientRect();
    var Radius = Box.width / 2;
    var Dx = (X - Box.left - Radius) / Radius, Dy = (Y - Box.top - Box.height / 2) / Radius;
    var Distance = Math.sqrt(Dx * Dx + Dy * Dy);
    if (Distance > 1) return false;  // a corner of the box, off the round pad
    if (Distance < 0.25) return true;
    var Hold = function (Code) {
      Keys[Code] = true;
      var Arm = Control.querySelector('[data-dir="' + Code + '"]');
      if (Arm) Lit.push(Arm);
    };
    if (Dx <= -0.5 * Distance) Hold('ArrowLeft');
    if (Dx >= 0.5 * Distance) Hold('ArrowRight');
    if (Dy <= -0.5 * Distance) Hold('ArrowUp');
    if (Dy >= 0.5 * Distance) Hold('ArrowDown');
    return true;
  },

  // Tells the host every key a finger holds and every one let go since the
  // last event, each time: the host may have let go of them all meanwhile
  // (the page lost the focus). The controls under a finger light up. The
  // codes are handed over in memory of the module's, made once for each
  // (there are a handful).
  $KvTouchSet__deps: ['$KvTouch', 'malloc'],
  $KvTouchSet: function (Keys, Lit) {
    var Say = function (Code, Down) {
      if (!KvTouch.Host) return;
      if (!KvTouch.Codes[Code]) {
        var Size = lengthBytesUTF8(Code) + 1;
        KvTouch.Codes[Code] = _malloc(Size);
        stringToUTF8(Code, KvTouch.Codes[Code], Size);
      }
      _kvweb_touch(KvTouch.Host, KvTouch.Codes[Code], Down);
    };
    var Code;
    for (Code in KvTouch.Held) {
      if (!Keys[Code]) Say(Code, 0);
    }
    for (Code in Keys) Say(Code, 1);
    KvTouch.Held = Keys;
    KvTouch.Lit.forEach(function (E) { if (Lit.indexOf(E) < 0) E.classList.remove('held'); });
    Lit.forEach(function (E) { E.classList.add('held'); });
    KvTouch.Lit = Lit;
  },

  kvweb_touch_listen__deps: ['$KvTouch', '$KvTouchAt', '$KvTouchSet'],
  kvweb_touch_listen: function (Host) {
    if (typeof document === 'undefined') return;
    var Root = document.documentElement;
    if (KvTouch.Listener) {
      ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (Type) {
        removeEventListener(Type, KvTouch.Listener, { capture: true });
      });
      removeEventListener('contextmenu', KvTouch.Listener, true);
      KvTouch.Listener = null;
    }
    KvTouchSet({}, []);
    KvTouch.Host = Host;
    var Controls = document.getElementById('touch');
    if (Controls) Controls.classList.remove('start');
    Root.classList.toggle('playing', !!Host);
    if (!Host) return;
    KvTouch.Listener = function (E) {
      if (E.type === 'contextmenu') {
        if (E.target && E.target.closest && E.target.closest('#touch')) E.preventDefault();
        return;
      }
      var Keys = {}, Lit = [], Scratch = [], OnControl = false, I;
      for (I = 0; I < E.touches.length; ++I) {
        KvTouchAt(E.touches[I].clientX, E.touches[I].clientY, Keys, Lit);
      }
      for (I = 0; I < E.changedTouches.length; ++I) {
        if (KvTouchAt(E.changedTouches[I].clientX, E.changedTouches[I].clientY, {}, Scratch)) {
          OnControl = true;
        }
      }
      if (OnControl && E.cancelable) E.preventDefault();
      KvTouchSet(Keys, Lit);
    };
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (Type) {
      addEventListener(Type, KvTouch.Listener, { capture: true, passive: false });
    });
    addEventListener('contextmenu', KvTouch.Listener, true);
  },

  kvweb_touch_start: function (Shown) {
    var Controls = typeof document !== 'undefined' ? document.getElementById('touch') : null;
    if (Controls) Controls.classList.toggle('start', !!Shown);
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
  kvweb_canvas_put: function (Rgba, Width, Height, Top, Bottom) {
    var Canvas = KvScreenCanvas();
    if (!Canvas) return 0;
    // A canvas given a size starts blank: all its rows go then.
    if (Canvas.width !== Width || Canvas.height !== Height) Top = 0, Bottom = Height;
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
    if (Bottom > Top) KvScreen.Context.putImageData(Image, 0, 0, 0, Top, Width, Bottom - Top);
    return 1;
  },
});
