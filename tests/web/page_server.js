// The page's folder served on 127.0.0.1 (a free port), with /embed.html an
// embedding page that keeps the messages it receives, and two scenes the
// game cannot load beside the content's.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ttf': 'font/ttf'};
const kEmbed = `<!doctype html><html><head><link rel="icon" href="data:,"></head><body style="margin:0">
<iframe id="game" src="index.html" width="1280" height="640" style="border:0"></iframe>
<script>window.received = []; window.addEventListener('message', e => window.received.push(e.data));</script>
</body></html>`;
const kBadScenes = {'/content/scenes/cut_short.json': '{"name": "cut_short", "objects": [{"name": "Canvas", "chi',
                    '/content/scenes/not_a_scene.json': '{"name": "not_a_scene", "objects": 5}'};

function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname === '/embed.html') {
      res.writeHead(200, {'Content-Type': 'text/html'});
      return res.end(kEmbed);
    }
    if (kBadScenes[url.pathname] !== undefined) {
      res.writeHead(200, {'Content-Type': 'application/json'});
      return res.end(kBadScenes[url.pathname]);
    }
    const file = path.join(dir, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        return res.end();
      }
      res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
      res.end(data);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's chromium with software WebGL, as the tests drive it (its sound
// starts only after the player's input, as in a desktop browser).
const kChromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

module.exports = {serve, kChromiumArgs};
