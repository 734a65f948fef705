// library_kvweb -- the few things the game asks of the page that Emscripten's
// own interfaces do not give.
mergeInto(LibraryManager.library, {
  // The page has the keyboard: focused and not hidden behind another tab.
  kvweb_page_focused: function () {
    return document.hasFocus() && document.visibilityState === 'visible' ? 1 : 0;
  },

  // The game has closed its window: the page says so in one line.
  kvweb_game_ended: function () {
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
});
