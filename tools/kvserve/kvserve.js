// kvserve -- serves a folder of static files on this machine only, with the
// types a browser wants (the wasm as application/wasm), and prints its
// address. Any web server will do for the page; this one needs nothing but
// Node, which the browser build has anyway. It serves regular files inside
// the folder to GET and HEAD, and lives on whatever it is asked.
//   node kvserve.js FOLDER [PORT]        (PORT 0: any free one)
// The end-to-end test starts it in-process through serve().
'use strict';

const fs = require('fs');
const http = require('http');
const net = require('net');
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

const Common = { 'X-Content-Type-Options': 'nosniff', 'Cache-Control': 'no-cache' };

function isLoopback(host) {
  return host === 'localhost' || host === '::1' || (net.isIPv4(host) && host.startsWith('127.'));
}

// The name in a Host header, lower case, without its port; '' if malformed.
function hostName(header) {
  const m = /^(\[[0-9a-f:.]+\]|[^\[\]:]+)(?::\d*)?$/.exec((header || '').toLowerCase());
  return m ? m[1] : '';
}

// The file a request names: { status } when there is none to serve. Only a
// regular file whose real path lies in the folder is served, so a link out
// of it leads nowhere.
async function findFile(root, target) {
  let name;
  try {
    name = decodeURIComponent(new URL(target, 'http://localhost').pathname);
  } catch {
    return { status: 400 };
  }
  if (name.includes('\0')) return { status: 400 };
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, name);
  if (!file.startsWith(root + path.sep)) return { status: 403 };
  try {
    const realRoot = await fs.promises.realpath(root);
    const real = await fs.promises.realpath(file);
    if (!real.startsWith(realRoot + path.sep)) return { status: 404 };
    const stat = await fs.promises.stat(real);
    if (!stat.isFile()) return { status: 404 };
    return { status: 200, file: real, type: Types[path.extname(file)] || 'application/octet-stream' };
  } catch {
    return { status: 404 };
  }
}

function refuse(res, status, headers = {}) {
  const text = `${status} ${http.STATUS_CODES[status]}\n`;
  res.writeHead(status, { ...Common, ...headers, 'Content-Type': 'text/plain; charset=utf-8',
                          'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

// Resolves with the listening server; its address() gives the port. On a
// loopback address it answers only to its own address and localhost, so a
// page elsewhere cannot rename it (DNS rebinding) and read what it serves.
function serve(folder, port = 0, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const names = host === 'localhost' ? ['localhost', '127.0.0.1', '[::1]']
                                     : ['localhost', net.isIPv6(host) ? `[${host}]` : host];
  const checkHost = isLoopback(host);
  async function answer(req, res) {
    if (checkHost && !names.includes(hostName(req.headers.host))) return refuse(res, 403);
    if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(res, 405, { Allow: 'GET, HEAD' });
    const found = await findFile(root, req.url);
    if (found.status !== 200) return refuse(res, found.status);
    const data = await fs.promises.readFile(found.file);
    res.writeHead(200, { ...Common, 'Content-Type': found.type, 'Content-Length': data.length });
    res.end(req.method === 'HEAD' ? undefined : data);
  }
  const server = http.createServer((req, res) => {
    answer(req, res).catch(() => {
      if (!res.headersSent) refuse(res, 500);
      else res.destroy();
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
