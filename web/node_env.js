// The command line's environment under node: GLYPHRUN_* and the rest reach getenv() as on the desktop.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof process === 'object' && process.env) {
    for (var name in process.env) ENV[name] = process.env[name];
  }
});
