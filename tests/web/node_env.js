// Runs a test program under plain node: the wasm is read from disk (node's
// fetch takes no file paths), the shell's environment is handed in, and each
// run gets a temporary folder of its own (getpid() is the same in every
// program, and the tests name their folders after it).
Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  var fs = require('fs');
  for (var k in process.env) ENV[k] = process.env[k];
  var tmp = fs.mkdtempSync(require('path').join(require('os').tmpdir(), 'er_web_'));
  ENV['TMPDIR'] = tmp;
  process.on('exit', function () { fs.rmSync(tmp, {recursive: true, force: true}); });
}]);
