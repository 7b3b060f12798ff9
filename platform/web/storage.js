// The program's files in the browser's storage (IndexedDB): loaded into
// /home/web before the program starts, written back while it runs and when
// it ends. One write at a time; a request during one is done after it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Module.FS = FS;
  // Every call that changes a file marks the storage for the next write, so
  // a page that only waits never touches IndexedDB.
  for (const name of ['write', 'mknod', 'rename', 'unlink', 'truncate', 'ftruncate', 'mkdir',
                      'rmdir']) {
    const change = FS[name];
    FS[name] = function () {
      Module.vistrelStorage.changed = true;
      return change.apply(this, arguments);
    };
  }
  FS.mkdirTree('/home/web');
  FS.mount(IDBFS, {}, '/home/web');
  addRunDependency('storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('reading the browser storage failed:', error);
    removeRunDependency('storage');
  });
});

Module.vistrelStorage = { busy: false, again: false, changed: false, saved: 0 };
Module.vistrelSaveStorage = function () {
  const storage = Module.vistrelStorage;
  if (!storage.changed && !storage.busy) return;
  if (storage.busy) {
    storage.again = true;
    return;
  }
  storage.busy = true;
  storage.changed = false;
  FS.syncfs(false, function (error) {
    if (error) console.error('writing the browser storage failed:', error);
    storage.busy = false;
    storage.saved++;
    if (storage.again) {
      storage.again = false;
      Module.vistrelSaveStorage();
    }
  });
};
