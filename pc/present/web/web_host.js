// The page's half of the emulated PC's web host: the canvas, the pauses and
// the console.  Module.canvas is the page's canvas, Module.console the
// element that shows console output; Module.wake, while the PC pauses,
// ends the pause (the page's key handler calls it).
mergeInto(LibraryManager.library, {
  ravik_page_show: function(rgba, width, height, first, rows) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      if (Module['onResize']) Module['onResize']();
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba + first * width * 4, rows * width * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, rows), 0, first);
  },

  ravik_page_sleep__deps: ['$Asyncify'],
  ravik_page_sleep: function(milliseconds) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      function wake() {
        if (timer !== null) clearTimeout(timer);
        document.removeEventListener('visibilitychange', shown);
        Module['wake'] = null;
        wakeUp();
      }
      function shown() {
        if (!document.hidden) wake();
      }
      // Hidden, the page sets no timer at all and the pause lasts until it
      // is shown again: a hidden sign takes no steps and no time of a core.
      if (!document.hidden) timer = setTimeout(wake, milliseconds);
      document.addEventListener('visibilitychange', shown);
      Module['wake'] = wake;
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
    Module['canvas'].dataset.steps = steps;
  },

  ravik_page_print: function(utf8, length) {
    Module['console'].textContent += UTF8ToString(utf8, length).replace(/\r\n/g, '\n');
  },
});
