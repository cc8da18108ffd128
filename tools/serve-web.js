// Serves a folder on 127.0.0.1 (the browser build's page): node serve-web.js DIR PORT
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const [dir, port] = [process.argv[2], Number(process.argv[3] || 8080)];
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ttf': 'font/ttf'};
http.createServer((req, res) => {
  const rel = path.normalize(decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = path.join(dir, rel === '/' ? 'index.html' : rel);
  fs.readFile(file, (err, data) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'}).end(data);
  });
}).listen(port, '127.0.0.1', () => console.log(`the game is at http://127.0.0.1:${port}/ (Ctrl+C stops)`));
