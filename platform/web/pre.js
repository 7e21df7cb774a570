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
