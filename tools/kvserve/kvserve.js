// kvserve -- serves a folder of static files on this machine only, with the
// types a browser wants (the wasm as application/wasm), and prints its
// address. Any web server will do for the page; this one needs nothing but
// Node, which the browser build has anyway.
//   node kvserve.js FOLDER [PORT]        (PORT 0: any free one)
// The end-to-end test starts it in-process through serve().
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
};

// Resolves with the listening server; its address() gives the port.
function serve(folder, port = 0, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(req.method === 'HEAD' ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port = '8000'] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node kvserve.js FOLDER [PORT]   (FOLDER holds index.html)');
    process.exit(2);
  }
  serve(folder, Number(port)).then(
      (server) => {
        console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/` +
                    ' (Ctrl+C stops it)');
      },
      (err) => {
        console.error(`kvserve: ${err.message}`);
        process.exit(1);
      });
}
