// The headless game under Node (the browser build's skipwagon-sim.js): the host's environment
// reaches getenv() as it does natively, and files are the host's own (NODERAWFS). The data
// folder cannot be found beside the executable (that is node itself), so it defaults to the
// build tree's unless @SW_DATA_ENV@ names another. ES5 only: Emscripten's JS optimiser parses
// this file.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.keys(process.env).forEach(function (k) { ENV[k] = process.env[k]; });
  if (!ENV['@SW_DATA_ENV@']) ENV['@SW_DATA_ENV@'] = '@SW_BUILD_DATA_DIR@';
});
