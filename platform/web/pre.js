// Before the program starts: its data directory, kept in the site's IndexedDB,
// becomes the working directory, filled with what earlier visits saved. Without
// IndexedDB (a private window that refuses it) the files live as long as the page.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var dir = '/pixelsifter';
  FS.mkdir(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn('pixelsifter: no IndexedDB, the files last only as long as this page', e);
  }
  FS.chdir(dir);
  addRunDependency('pixelsifter-files');
  FS.syncfs(true, function(error) {
    if (error) console.warn('pixelsifter: the saved files could not be read', error);
    Module['pixelsifterStorage'] = !error;
    removeRunDependency('pixelsifter-files');
  });
});

// The glyphs at 3x are not part of the module (most screens never need them): a
// screen of that density fetches them before the program starts. Without them
// the game is drawn at 2x.
if (typeof window !== 'undefined' && Math.round(window.devicePixelRatio || 1) >= 3) {
  Module['preRun'].push(function() {
    addRunDependency('pixelsifter-glyphs-3');
    fetch('glyphs-3.bin').then(function(answer) {
      if (!answer.ok) throw new Error('HTTP ' + answer.status);
      return answer.arrayBuffer();
    }).then(function(bytes) {
      Module['pixelsifterGlyphs3'] = new Uint8Array(bytes);
    }).catch(function(error) {
      console.warn('pixelsifter: no 3x glyphs, drawing at 2x', error);
    }).finally(function() {
      removeRunDependency('pixelsifter-glyphs-3');
    });
  });
}
