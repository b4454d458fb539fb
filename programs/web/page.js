// The page around the emulated PC: it starts the sign for the address,
// lays the canvas out, passes keys on, and offers the form, full screen and
// another run.  It runs before the module's own start-up (emcc --pre-js).
(function() {
  var monitor = document.getElementById('monitor');
  var canvas = document.getElementById('screen');
  var output = document.getElementById('console');
  var controls = document.getElementById('controls');
  var again = document.getElementById('again');
  var running = false;

  // How a run left the page (programs/web/startup.cpp).
  var PRINTED = 0, HELD = 2;
  // ravik_key's flags.
  var SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8, REPEAT = 16, TAKEN = 1, TOGGLES_FULLSCREEN = 2;
  // A monitor shows every mode on the same 4:3 tube.
  var ASPECT = 3 / 4;

  Module['canvas'] = canvas;
  Module['console'] = output;

  // The largest whole multiple of the picture that the page holds, in
  // device pixels, so that every VGA pixel is the same block of screen
  // pixels; below one, the largest 4:3 that fits.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var roomWidth = monitor.clientWidth * ratio, roomHeight = monitor.clientHeight * ratio;
    var width = canvas.width, height = canvas.width * ASPECT;
    var scale = Math.floor(Math.min(roomWidth / width, roomHeight / height));
    if (scale < 1) {
      scale = Math.min(roomWidth / width, roomHeight / height);
    }
    canvas.style.width = (width * scale / ratio) + 'px';
    canvas.style.height = (height * scale / ratio) + 'px';
  }
  Module['onResize'] = function() {
    canvas.hidden = false;
    layout();
  };
  // The room changes with the window and as the form comes and goes.
  new ResizeObserver(layout).observe(monitor);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (monitor.requestFullscreen) {
      monitor.requestFullscreen();
    }
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  monitor.addEventListener('dblclick', toggleFullscreen);

  // The PC is paused in the middle of the sign when a key comes: the key is
  // handed over by a plain call, with its strings on the PC's stack below
  // the paused frames, for ccall would take the pause for its own.
  function pressKey(key, code, flags) {
    var stack = stackSave();
    try {
      var strings = [key, code].map(function(text) {
        var size = lengthBytesUTF8(text) + 1;
        var at = stackAlloc(size);
        stringToUTF8(text, at, size);
        return at;
      });
      return Module['_ravik_key'](strings[0], strings[1], flags);
    } finally {
      stackRestore(stack);
    }
  }

  document.addEventListener('keydown', function(event) {
    var flags = (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) | (event.altKey ? ALT : 0) |
        (event.getModifierState && event.getModifierState('AltGraph') ? ALT_GRAPH : 0) | (event.repeat ? REPEAT : 0);
    if (event.key === 'Enter' && event.altKey) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    // Keys typed into the form are the form's.
    if (!running || event.isComposing || event.target.closest && event.target.closest('form')) {
      return;
    }
    var result = pressKey(event.key, event.code, flags);
    if (result & TOGGLES_FULLSCREEN) {
      toggleFullscreen();
    }
    if (result & TAKEN) {
      event.preventDefault();
      if (Module['wake']) Module['wake']();
    }
  });

  // The form: the text and the pause go into the address, which the page
  // runs; an empty pause leaves the sign its own.
  controls.addEventListener('submit', function(event) {
    event.preventDefault();
    var query = new URLSearchParams();
    query.set('text', controls.elements['text'].value);
    if (controls.elements['w'].value !== '') query.set('w', controls.elements['w'].value);
    location.search = query.toString();
  });

  // While the sign runs the form stands aside, and comes back while the
  // pointer moves over the page.
  var hideTimer = null;
  function showControlsAWhile() {
    controls.classList.remove('away');
    clearTimeout(hideTimer);
    if (running) hideTimer = setTimeout(function() { controls.classList.add('away'); }, 3000);
  }
  document.addEventListener('mousemove', showControlsAWhile);

  function fillForm() {
    var query = new URLSearchParams(location.search);
    if (query.has('text')) controls.elements['text'].value = query.get('text');
    if (query.has('w')) controls.elements['w'].value = query.get('w');
  }

  // The address reaches the module on its heap: ccall would copy a string
  // onto the module's stack, which a long address overflows.  A query the
  // heap cannot hold goes as null, for the module to say so.
  function runSign() {
    var size = lengthBytesUTF8(location.search) + 1;
    var query = _malloc(size);
    if (query) stringToUTF8(location.search, query, size);
    return Module.ccall('ravik_run', 'number', ['number'], [query], {async: true}).finally(function() {
      _free(query);
    });
  }

  function run() {
    again.hidden = true;
    output.textContent = '';
    output.hidden = true;
    running = true;
    controls.classList.add('away');
    runSign().then(function(outcome) {
      running = false;
      controls.classList.remove('away');
      output.hidden = output.textContent === '';
      if (outcome === PRINTED) {
        canvas.hidden = true;
      } else if (outcome !== HELD) {
        again.hidden = false;
      }
    });
  }
  again.addEventListener('click', run);

  Module['onRuntimeInitialized'] = function() {
    fillForm();
    run();
  };
})();
