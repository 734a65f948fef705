// kvserve -- serves a folder of static files on this machine only, with the
// types a browser wants (the wasm as application/wasm), and prints its
// address. Any web server will do for the page; this one needs nothing but
// Node, which the browser build has anyway. It serves regular files inside
// the folder to GET and HEAD, and lives on whatever it is asked.
//   node kvserve.js FOLDER [PORT] [--host ADDRESS]
// PORT 0 takes any free one. ADDRESS is 127.0.0.1 unless told otherwise:
// 0.0.0.0 (or ::) serves every network this machine is on, so that a phone
// on the same one can open the page. The end-to-end test starts it
// in-process through serve().
'use strict';

const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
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

// The policy the page runs under (no inline script or style, nothing from
// elsewhere), as the README asks of whoever hosts it; sent with every answer.
const Policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
               "img-src 'self' data:; object-src 'none'; base-uri 'none'; form-action 'none'; " +
               "frame-ancestors 'none'";

const Common = {
  'X-Content-Type-Options': 'nosniff',
  'Content-Security-Policy': Policy,
  'Cache-Control': 'no-cache',
};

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

// The command line: { folder, port, host }, or { error } in one line.
function parseArgs(args) {
  const plain = [];
  let host = '127.0.0.1';
  for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    if (arg === '--host' || arg.startsWith('--host=')) {
      host = arg === '--host' ? args[++i] : arg.slice('--host='.length);
      if (!host) {
        return { error: '--host needs an address: 127.0.0.1 (this machine only), 0.0.0.0 ' +
                        '(every network it is on), or one of its own' };
      }
    } else if (arg.startsWith('-') && arg.length > 1) {
      return { error: `unknown option ${JSON.stringify(arg)}` };
    } else {
      plain.push(arg);
    }
  }
  const [folder, port = '8000', ...extra] = plain;
  if (!folder || extra.length > 0) return { error: '' };
  if (!/^[0-9]{1,5}$/.test(port) || Number(port) > 65535) {
    return { error: `the port is a number from 0 to 65535 (0: any free one), not ` +
                    JSON.stringify(port) };
  }
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    return { error: `${JSON.stringify(folder)} holds no index.html` };
  }
  return { folder, port: Number(port), host };
}

// Why the server could not listen, and what to do, in one line.
function listenError(err, host, port) {
  switch (err.code) {
    case 'EADDRINUSE':
      return `port ${port} is taken on ${host} (another server is using it): stop that one, ` +
             `or give another port (./dev.sh serve ${port === 65535 ? 8000 : port + 1}; 0 for ` +
             'any free one)';
    case 'EACCES':
      return `port ${port} is not open to this user (ports below 1024 need rights): give one ` +
             'from 1024 up';
    case 'EADDRNOTAVAIL':
    case 'ENOTFOUND':
    case 'EAI_AGAIN':
      return `${host} is not an address of this machine: give one of its own, or 0.0.0.0 for ` +
             'all of them';
    default:
      return `cannot serve on ${host} port ${port}: ${err.message}`;
  }
}

// The addresses to open the page at: on every network, this machine's own.
function addresses(host, port) {
  const url = (address) => `http://${net.isIPv6(address) ? `[${address}]` : address}:${port}/`;
  if (host !== '0.0.0.0' && host !== '::') return [url(host)];
  const found = [];
  for (const list of Object.values(os.networkInterfaces())) {
    for (const a of list || []) {
      if (!a.internal && (a.family === 'IPv4' || a.family === 4)) found.push(url(a.address));
    }
  }
  return found.length > 0 ? found : [url('127.0.0.1')];
}

module.exports = { serve, parseArgs, Policy };

if (require.main === module) {
  const args = parseArgs(process.argv.slice(2));
  if (args.error !== undefined) {
    if (args.error) console.error(`kvserve: ${args.error}`);
    console.error('usage: node kvserve.js FOLDER [PORT] [--host ADDRESS]   (FOLDER holds ' +
                  'index.html; PORT 8000 unless given; ADDRESS 127.0.0.1 unless given)');
    process.exit(2);
  }
  const { folder, port, host } = args;
  serve(folder, port, host).then(
      (server) => {
        const where = addresses(host, server.address().port).join(' and ');
        const shared = host === '0.0.0.0' || host === '::';
        console.log(`Serving ${folder} at ${where}` +
                    (shared ? ', for a phone on the same network too' : '') +
                    '; Ctrl+C stops it.');
      },
      (err) => {
        console.error(`kvserve: ${listenError(err, host, port)}`);
        process.exit(1);
      });
}
