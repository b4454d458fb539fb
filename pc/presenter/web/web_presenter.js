// The page's half of the emulated PC's web presenter: the canvas, the pauses and
// the console.  Module.canvas is the page's canvas, Module.console the
// element that shows console output; Module.wake, while the PC pauses,
// ends the pause (the page's key handler calls it).
mergeInto(LibraryManager.library, {
  ravik_page_show: function(rgba, width, height, first, rows) {
    var canvas = Module['canvas'];
    var picture = canvas.ravikPicture;
    // The picture is the module's own memory, which never moves (it does
    // not grow): one ImageData over it serves every frame of a size.
    if (!picture || picture.data.byteOffset !== rgba || picture.width !== width || picture.height !== height) {
      canvas.width = width;
      canvas.height = height;
      // Opaque, and handed to the screen without waiting for the page's
      // next frame: half the browser's work for each picture.
      canvas.ravikContext = canvas.getContext('2d', {alpha: false, desynchronized: true});
      picture = canvas.ravikPicture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                                   width, height);
      if (Module['onResize']) Module['onResize']();
    }
    canvas.ravikContext.putImageData(picture, 0, 0, 0, first, width, rows);
  },

  ravik_page_sleep__deps: ['$Asyncify'],
  ravik_page_sleep: function(milliseconds) {
    if (!Module['wakesWhenShown']) {
      document.addEventListener('visibilitychange', function() {
        if (!document.hidden && Module['wake']) Module['wake']();
      });
      Module['wakesWhenShown'] = true;
    }
    Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      Module['wake'] = function() {
        if (timer !== null) clearTimeout(timer);
        Module['wake'] = null;
        wakeUp();
      };
      // Hidden, the page sets no timer at all and the pause lasts until it
      // is shown again: a hidden sign takes no steps and no time of a core.
      if (!document.hidden) timer = setTimeout(Module['wake'], milliseconds);
    });
  },

  ravik_page_yield__deps: ['$Asyncify'],
  ravik_page_yield: function() {
    Asyncify.handleSleep(function(wakeUp) {
      // A message comes back after the page's pending work, without the
      // clamping of nested timers.
      var channel = new MessageChannel();
      channel.port1.onmessage = function() { wakeUp(); };
      channel.port2.postMessage(0);
    });
  },

  ravik_page_steps: function(steps) {
    Module['canvas'].setAttribute('data-steps', steps);
  },

  ravik_page_print: function(utf8, length) {
    Module['console'].textContent += UTF8ToString(utf8, length).replace(/\r\n/g, '\n');
  },
});
