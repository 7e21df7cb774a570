// The browser tests' build only: the board the test gives in the page's
// address (?board=<the hand-over file's text>) replaces each new board of its
// size, and each board made is written to /e2e/solution.txt for the test.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/e2e');
  var board = new URLSearchParams(window.location.search).get('board');
  if (board) FS.writeFile('/e2e/board.txt', board);
});
