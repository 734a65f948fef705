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
});
