// Before the packaged content is read: stb_image (in the program) decodes
// 8-bit PNGs when a picture is first drawn, so only the 16-bit ones it
// cannot read are decoded by the page as they load, off the main thread.
// Sounds are decoded by the audio context when the level loads them.
Module.noAudioDecoding = true;
Module.preloadPlugins = Module.preloadPlugins || [];
Module.preloadPlugins.unshift({
  canHandle: function (name) { return /\.png$/i.test(name); },
  handle: function (bytes, name, onload, onerror) {
    // The bit depth, in the IHDR chunk that opens every PNG.
    if (bytes.length < 25 || bytes[24] !== 16 || typeof createImageBitmap !== 'function') return onload(bytes);
    createImageBitmap(new Blob([bytes], {type: 'image/png'}), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
      .then(function (bitmap) {
        var canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        // Read back once when first drawn: kept in memory, not on the GPU.
        canvas.getContext('2d', {willReadFrequently: true}).drawImage(bitmap, 0, 0);
        bitmap.close();
        (Module.preloadedImages = Module.preloadedImages || {})[name] = canvas;
        onload(bytes);
      }, function (e) {
        console.error('[error] picture ' + name + ' could not be decoded: ' + e);
        onload(bytes);
      });
  },
});

// The save folder lives in IndexedDB: it is read while the program and its
// content load, and the page hears of it (onGameReady) once main() has run.
Module.erSaveFolder = '/data';
Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir(Module.erSaveFolder);
  FS.mount(IDBFS, {}, Module.erSaveFolder);
  addRunDependency('er save folder');
  FS.syncfs(true, function (err) {
    if (err) console.error('[error] save folder not read from the browser: ' + err);
    removeRunDependency('er save folder');
  });
});
