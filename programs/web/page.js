// The page around the emulated PC: it starts the sign for the address,
// lays the canvas out, passes keys on, and offers the form, full screen and
// another run.  It runs before the module's own start-up (emcc --pre-js).
(function() {
  var monitor = document.getElementById('monitor');
  var canvas = document.getElementById('screen');
  var output = document.getElementById('console');
  var controls = document.getElementById('controls');
  var ended = document.getElementById('ended');
  var again = document.getElementById('again');
  // Whether the sign takes keys, and whether it, or its still, is what
  // the page shows.
  var running = false, showing = false;

  // How a run left the page (programs/web/startup.cpp).
  var PRINTED = 0, HELD = 2;
  // ravik_key's flags.
  var SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8, REPEAT = 16, TAKEN = 1, TOGGLES_FULLSCREEN = 2;
  // A monitor shows every mode on the same 4:3 tube.
  var ASPECT = 3 / 4;
  // The sign's screen, and its panel's scanlines on it: the part of the
  // screen the view keeps in sight.
  var SIGN_WIDTH = 640, SIGN_HEIGHT = 480, PANEL_TOP = 160, PANEL_ROWS = 128;
  // A whole multiple of the device's pixels is kept while it is at least
  // this share of the largest scale that fits.
  var WHOLE_MULTIPLE_SHARE = 0.9;

  Module['canvas'] = canvas;
  Module['console'] = output;

  // The view: the picture as large as the room holds the part worth seeing
  // (the sign's panel on its screen, all of any other picture), centred;
  // where the whole picture is taller than the room, the room shows the
  // band around the panel.  The scale is a whole multiple of the device's
  // pixels, every VGA pixel the same block of them, when that comes close
  // to the largest; otherwise it is the largest, scaled smoothly, since
  // nearest pixels at a fractional scale would make some dots a device
  // pixel wider than others.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var roomWidth = monitor.clientWidth * ratio, roomHeight = monitor.clientHeight * ratio;
    var width = canvas.width, rowHeight = width * ASPECT / canvas.height;
    var sign = width === SIGN_WIDTH && canvas.height === SIGN_HEIGHT;
    var keptTop = sign ? PANEL_TOP : 0, keptRows = sign ? PANEL_ROWS : canvas.height;
    var largest = Math.min(roomWidth / width, roomHeight / (keptRows * rowHeight));
    var scale = Math.floor(largest);
    var whole = scale >= 1 && scale >= WHOLE_MULTIPLE_SHARE * largest;
    if (!whole) scale = largest;
    var shownWidth = width * scale, shownHeight = canvas.height * rowHeight * scale;
    var middle = shownHeight <= roomHeight ? shownHeight / 2 : (keptTop + keptRows / 2) * rowHeight * scale;
    // The corner on a whole CSS pixel, which is a whole device pixel at a
    // whole device pixel ratio, so that the blocks do not straddle them.
    canvas.style.left = Math.round((roomWidth - shownWidth) / 2 / ratio) + 'px';
    canvas.style.top = Math.round((roomHeight / 2 - middle) / ratio) + 'px';
    canvas.style.width = (shownWidth / ratio) + 'px';
    canvas.style.height = (shownHeight / ratio) + 'px';
    canvas.classList.toggle('smooth', !whole);
  }
  Module['onResize'] = function() {
    canvas.hidden = false;
    layout();
  };
  // The room changes with the window and with full screen; the form lies
  // over it and takes none of it, so that coming and going it moves nothing.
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

  // While the sign or its still is shown the form stands aside, and comes
  // back while the pointer moves over the page.
  var hideTimer = null;
  function showControlsAWhile() {
    controls.classList.remove('away');
    clearTimeout(hideTimer);
    if (showing) hideTimer = setTimeout(function() { controls.classList.add('away'); }, 3000);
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
    ended.hidden = true;
    output.textContent = '';
    output.hidden = true;
    running = showing = true;
    controls.classList.add('away');
    runSign().then(function(outcome) {
      running = false;
      output.hidden = output.textContent === '';
      if (outcome === HELD) return;
      showing = false;
      controls.classList.remove('away');
      if (outcome === PRINTED) {
        canvas.hidden = true;
      } else {
        ended.hidden = false;
      }
    });
  }
  again.addEventListener('click', run);

  Module['onRuntimeInitialized'] = function() {
    fillForm();
    run();
  };
})();
