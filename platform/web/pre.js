// Runs before the game's module: the browser keeps audio suspended until the player touches the
// page, so every audio context made on the page is resumed on a touch, click or key, and suspended
// while the tab is hidden (a hidden tab draws no frames, and its sounds would play on unattended).
(function () {
  var Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  var contexts = [];
  var touched = false;
  function Tracked(options) {
    var context = new Base(options);
    contexts.push(context);
    // The game opens its sound device after its first frame: a touch may have come before.
    if (touched && !document.hidden && context.state === 'suspended') context.resume();
    return context;
  }
  Tracked.prototype = Base.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  function resume() {
    touched = true;
    if (document.hidden) return;
    contexts.forEach(function (c) { if (c.state === 'suspended') c.resume(); });
  }
  ['touchend', 'mousedown', 'pointerup', 'keydown'].forEach(function (name) {
    window.addEventListener(name, resume, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      contexts.forEach(function (c) { if (c.state === 'running') c.suspend(); });
    } else if (touched) {
      resume();
    }
  });
})();
